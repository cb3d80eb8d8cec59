#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/Json.hpp"
#include "engine/net/Http.hpp"
#include "tests/engine/core/WorldFixture.hpp"

namespace eng::test {
namespace {

using namespace std::chrono_literals;

// A server of the test's own on 127.0.0.1, on a port the system picks. "/slow" answers only once
// the test lets it (or after five seconds), so a timeout can be seen without a long wait.
class LocalServer {
 public:
  LocalServer() {
    server_.Get("/time.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"datetime":"2024-05-01T12:00:00+02:00","day_of_week":"Wednesday"})", "application/json");
    });
    server_.Get("/time.txt", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("datetime: 2024-05-01T12:00:00\nutc_datetime: 2024-05-01T10:00:00.123+00:00\n", "text/plain");
    });
    server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/time.txt"); });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      released_.wait_for(lock, 5s, [this] { return release_; });
      res.set_content("late", "text/plain");
    });
    // One request per connection, so stopping never waits out a kept-alive connection.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~LocalServer() {
    {
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
};

// Frames of the main thread, with a little real time between them for the transfer.
class HttpFixture : public WorldFixture {
 public:
  bool FramesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frames(1);
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }
};

TEST(Http, RepliesReachTheCallbackOnTheMainThreadInALaterFrame) {
  LocalServer server;
  HttpFixture f;
  struct Case {
    std::string path;
    long status;
    bool json;
    std::string bodyStart;
  };
  const Case cases[] = {
      {"/time.json", 200, true, R"({"datetime")"},
      {"/time.txt", 200, false, "datetime: 2024"},  // not JSON: the text as it came
      {"/moved", 200, false, "datetime: 2024"},     // redirects are followed
      {"/missing", 404, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::optional<HttpResponse> got;
    std::thread::id deliveredOn;
    Http::Get(server.Url(c.path), 5, [&](const HttpResponse& r) {
      got = r;
      deliveredOn = std::this_thread::get_id();
    });
    EXPECT_FALSE(got.has_value());  // never from inside the call
    ASSERT_TRUE(f.FramesUntil([&] { return got.has_value(); }));
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    EXPECT_FALSE(got->isNetworkError);
    EXPECT_EQ(got->status, c.status);
    EXPECT_EQ(got->succeeded(), c.status == 200);
    EXPECT_EQ(got->isHttpError(), c.status == 404);
    EXPECT_EQ(got->body.rfind(c.bodyStart, 0), 0u) << got->body;
    EXPECT_EQ(IsJson(got->body), c.json);
    EXPECT_TRUE(got->error.empty());
  }
  EXPECT_EQ(Http::pendingCount(), 0);
}

TEST(Http, ATimeoutIsANetworkErrorWithoutAReply) {
  LocalServer server;
  HttpFixture f;
  std::optional<HttpResponse> got;
  const auto start = std::chrono::steady_clock::now();
  Http::Get(server.Url("/slow"), 0.3, [&](const HttpResponse& r) { got = r; });
  ASSERT_TRUE(f.FramesUntil([&] { return got.has_value(); }, 3000ms));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_TRUE(got->isNetworkError);
  EXPECT_FALSE(got->succeeded());
  EXPECT_FALSE(got->isHttpError());
  EXPECT_EQ(got->status, 0);
  EXPECT_TRUE(got->body.empty());
  EXPECT_NE(got->error.find("timed out"), std::string::npos) << got->error;
}

TEST(Http, RefusedAndUnreachableAddressesAreNetworkErrors) {
  HttpFixture f;
  int port;
  {
    LocalServer closed;  // a port that was just in use and is now shut
    port = std::stoi(closed.Url("").substr(std::string("http://127.0.0.1:").size()));
  }
  for (const std::string& url : {"http://127.0.0.1:" + std::to_string(port) + "/", std::string("file:///etc/hostname"),
                                std::string("not a url")}) {
    SCOPED_TRACE(url);
    std::optional<HttpResponse> got;
    Http::Get(url, 2, [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(f.FramesUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(got->isNetworkError);
    EXPECT_TRUE(got->body.empty());  // a file address is never read
    EXPECT_FALSE(got->error.empty());
  }
}

TEST(Http, ACancelledRequestOrOneOfAnEndedWorldNeverCallsBack) {
  LocalServer server;
  HttpFixture f;
  bool called = false;
  const auto id = Http::Get(server.Url("/slow"), 5, [&](const HttpResponse&) { called = true; });
  ASSERT_NE(id, 0u);
  f.Frames(3);
  Http::Cancel(id);
  EXPECT_EQ(Http::pendingCount(), 0);
  f.Frames(3);
  EXPECT_FALSE(called);

  // A request still pending when its World ends goes with it; the next World never hears of it.
  Http::Get(server.Url("/time.txt"), 5, [&](const HttpResponse&) { called = true; });
  f.world.reset();
  HttpFixture next;
  EXPECT_EQ(Http::pendingCount(), 0);
  next.Frames(10);
  EXPECT_FALSE(called);
}

TEST(Http, ACallbackMayStartTheNextRequest) {
  LocalServer server;
  HttpFixture f;
  std::vector<long> statuses;
  Http::Get(server.Url("/missing"), 5, [&](const HttpResponse& first) {
    statuses.push_back(first.status);
    Http::Get(server.Url("/time.txt"), 5, [&](const HttpResponse& second) { statuses.push_back(second.status); });
  });
  ASSERT_TRUE(f.FramesUntil([&] { return statuses.size() == 2; }));
  EXPECT_EQ(statuses, (std::vector<long>{404, 200}));
}

// Addresses refused before any connection fail inside the call that starts them, so both
// results wait in the same frame.
TEST(Http, ACallbackThatCancelsAnotherFinishedRequestSilencesIt) {
  HttpFixture f;
  std::vector<std::string> heard;
  unsigned long long second = 0;
  Http::Get("ftp://127.0.0.1/a", 2, [&](const HttpResponse&) {
    heard.push_back("first");
    Http::Cancel(second);
  });
  second = Http::Get("ftp://127.0.0.1/b", 2, [&](const HttpResponse&) { heard.push_back("second"); });
  ASSERT_TRUE(f.FramesUntil([&] { return !heard.empty(); }));
  f.Frames(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
}

// A request started by a component's Update that fails at once still answers in a later frame.
TEST(Http, AFailureAtOnceAnswersInALaterFrameThanTheUpdateThatAsked) {
  struct Asker : Component {
    long long askedIn = -1, heardIn = -1;
    void Update() override {
      if (askedIn >= 0) return;
      askedIn = World::Current().time().frameCount;
      Http::Get("ftp://127.0.0.1/a", 2, [this](const HttpResponse&) { heardIn = World::Current().time().frameCount; });
    }
  };
  HttpFixture f;
  Http::Get("ftp://127.0.0.1/earlier", 2, {});  // the World's transfers are already running
  auto* asker = f.world->CreateObject("asker")->AddComponent<Asker>();
  ASSERT_TRUE(f.FramesUntil([&] { return asker->heardIn >= 0; }));
  EXPECT_GT(asker->heardIn, asker->askedIn);
}

TEST(Http, TheBlockingFormFetchesTheSameWay) {
  LocalServer server;
  const HttpResponse ok = Http::GetBlocking(server.Url("/moved"), 5);
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body.rfind("datetime:", 0), 0u);
  const HttpResponse slow = Http::GetBlocking(server.Url("/slow"), 0.2);
  EXPECT_TRUE(slow.isNetworkError);
  EXPECT_EQ(Http::GetBlocking("file:///etc/hostname", 1).body, "");
}

}  // namespace
}  // namespace eng::test
