#include "engine/net/Http.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace eng {

namespace {

constexpr size_t kMaxBody = 8u << 20;  // a reply larger than this is refused, not buffered
constexpr long kConnectTimeoutMs = 15000;

struct Transfer {
  CURL* easy = nullptr;
  std::string body;
  char error[CURL_ERROR_SIZE] = {};
  bool tooLarge = false;
};

size_t Append(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->body.size() + n > kMaxBody) {
    t->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

void EnsureCurl() {
  static const bool ready = [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) Log::Error("libcurl could not start");
    return true;
  }();
  (void)ready;
}

// One configuration for both forms, so they fetch the same way.
bool Prepare(Transfer& t, const std::string& url, double timeoutSeconds) {
  EnsureCurl();
  t.easy = curl_easy_init();
  if (!t.easy) return false;
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Append);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
  long connectMs = kConnectTimeoutMs;
  if (timeoutSeconds > 0) {
    // A day at most: longer (or infinite) values would not fit the library's millisecond count.
    const long totalMs = std::max(1L, static_cast<long>(std::min(timeoutSeconds, 86400.0) * 1000.0));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, totalMs);
    connectMs = std::min(connectMs, totalMs);
  }
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
  return true;
}

HttpResponse Finish(Transfer& t, CURLcode result) {
  HttpResponse r;
  if (result != CURLE_OK) {
    r.isNetworkError = true;
    r.error = t.tooLarge ? "reply larger than " + std::to_string(kMaxBody) + " bytes"
                         : (t.error[0] ? std::string(t.error) : std::string(curl_easy_strerror(result)));
    return r;
  }
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
  r.body = std::move(t.body);
  return r;
}

struct Request {
  Http::Callback callback;
  std::unique_ptr<Transfer> transfer;
  long long madeInFrame = 0;
};

// Drives libcurl's transfers without blocking, once per frame, and hands finished ones to their
// callbacks. Each World owns one, so requests end with the World that started them.
class Pump : public FrameModule {
 public:
  Pump() : multi(curl_multi_init()) {}
  ~Pump() override {
    for (auto& [id, r] : requests) Release(r);
    if (multi) curl_multi_cleanup(multi);
  }

  void OnUpdate() override {
    if (requests.empty()) return;
    Drive();
    const World* world = World::CurrentOrNull();
    const long long frame = world ? world->time().frameCount : 0;
    // A request that failed inside Get waits for a later frame than the one that asked.
    std::vector<unsigned long long> done;
    for (auto& [id, r] : requests)
      if (r.madeInFrame != frame && finished.count(r.transfer->easy)) done.push_back(id);
    // One at a time, looked up again: a callback may cancel a request that finished alongside it.
    for (unsigned long long id : done) {
      auto it = requests.find(id);
      if (it == requests.end()) continue;
      Http::Callback callback = std::move(it->second.callback);
      const HttpResponse response = Finish(*it->second.transfer, finished[it->second.transfer->easy]);
      Release(it->second);
      requests.erase(it);
      if (callback) callback(response);
    }
  }

  void Drive() {
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left))
      if (msg->msg == CURLMSG_DONE) finished[msg->easy_handle] = msg->data.result;
  }

  void Release(Request& r) {
    if (!r.transfer || !r.transfer->easy) return;
    finished.erase(r.transfer->easy);
    curl_multi_remove_handle(multi, r.transfer->easy);
    curl_easy_cleanup(r.transfer->easy);
    r.transfer->easy = nullptr;
  }

  CURLM* multi = nullptr;
  std::map<unsigned long long, Request> requests;
  std::map<CURL*, CURLcode> finished;
};

// Ids are unique across Worlds, so a stale id never cancels another World's request.
unsigned long long g_nextId = 0;

Pump* PumpOf(World* world, bool create) {
  if (!world) return nullptr;
  if (Pump* p = world->FindModule<Pump>()) return p;
  if (!create) return nullptr;
  EnsureCurl();
  return static_cast<Pump*>(world->AdoptModule(std::make_unique<Pump>()));
}

}  // namespace

unsigned long long Http::Get(const std::string& url, double timeoutSeconds, Callback callback) {
  Pump* p = PumpOf(World::CurrentOrNull(), true);
  if (!p) {
    Log::Error("HTTP GET needs a World to deliver its result; not sent: " + url);
    return 0;
  }
  Request r;
  r.callback = std::move(callback);
  r.transfer = std::make_unique<Transfer>();
  if (!p->multi || !Prepare(*r.transfer, url, timeoutSeconds) ||
      curl_multi_add_handle(p->multi, r.transfer->easy) != CURLM_OK) {
    Log::Error("HTTP GET could not be set up: " + url);
    if (r.transfer->easy) curl_easy_cleanup(r.transfer->easy);
    return 0;
  }
  const unsigned long long id = ++g_nextId;
  r.madeInFrame = World::Current().time().frameCount;
  p->requests.emplace(id, std::move(r));
  p->Drive();  // the connection starts now rather than next frame
  return id;
}

void Http::Cancel(unsigned long long id) {
  Pump* p = PumpOf(World::CurrentOrNull(), false);
  if (!p) return;
  auto it = p->requests.find(id);
  if (it == p->requests.end()) return;
  p->Release(it->second);
  p->requests.erase(it);
}

int Http::pendingCount() {
  const Pump* p = PumpOf(World::CurrentOrNull(), false);
  return p ? static_cast<int>(p->requests.size()) : 0;
}

HttpResponse Http::GetBlocking(const std::string& url, double timeoutSeconds) {
  Transfer t;
  if (!Prepare(t, url, timeoutSeconds)) {
    HttpResponse r;
    r.isNetworkError = true;
    r.error = "could not set up the request";
    return r;
  }
  const CURLcode result = curl_easy_perform(t.easy);
  HttpResponse r = Finish(t, result);
  curl_easy_cleanup(t.easy);
  return r;
}

}  // namespace eng
