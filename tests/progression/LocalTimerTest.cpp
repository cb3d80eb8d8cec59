/*
 * Runs the game's clock against a small local time server and checks which time it settles on, how
 * often it asks and what it stores. RunService does the common work: it loads a scene with the
 * timer, points it at an address, listens for ticks, starts the service and steps frames until
 * three ticks have come. The tests then judge the returned Outcome together with the timer's
 * static fields and the stored start date. The last two tests start no service and call the date
 * functions directly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Time.hpp"
#include "progression/LocalTimer.hpp"
#include "tests/foundation/GameFixture.hpp"
#include "tests/progression/TimeServer.hpp"

namespace {

using namespace std::chrono;
using Date = LocalTimer::DateTime;

// sys_days counts in UTC, so the result does not depend on the time zone of the machine running
// the test.
Date At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  return Date{sys_days{year{y} / month{mo} / day{d}}} + hours{h} + minutes{mi} + seconds{s};
}

// The ticks are the dates the clock announced, in order; requests is the timer's own count, which
// one test compares with the server's.
struct Outcome {
  int requests = 0;
  std::vector<Date> ticks;
};

// Starts the time service against url and steps frames (with a little real time for the
// transfers) until the clock has ticked a few times.
Outcome RunService(qvtest::GameFixture& f, const std::string& url, float timeScale = 1) {
  eng::World::RegisterScene("T", 0, [](eng::World& w) {
    w.CreateObject("Local Timer")->AddComponent<LocalTimer>()->IsDontDestroyOnLoad = true;
  });
  // The timer exists only once the scene is loaded, and its address and timeout must be set before
  // Setup() starts the service.
  f.world->LoadSceneNow("T");
  LocalTimer* timer = LocalTimer::Instance();
  timer->DATETIME_API_URL = url;
  timer->requestTimeoutSeconds = 2;
  Outcome out;
  // Listening starts before Setup(), so ticks[0] is the clock's first announcement.
  LocalTimer::OnTimerUpdate.AddListener(&out, [&out](Date d) { out.ticks.push_back(d); });
  eng::Time::SetTimeScale(timeScale);
  LocalTimer::Setup();
  // The cap of 6000 frames keeps a clock that does not start from hanging the test; the loop then
  // ends with fewer than three ticks and the callers' checks fail.
  for (int i = 0; i < 6000 && out.ticks.size() < 3; ++i) {
    f.Frames(1);
    // Transfers take real time while frames are stepped as fast as they run; without the pause the
    // frames could be used up before a reply arrives.
    std::this_thread::sleep_for(500us);
  }
  out.requests = timer->requestsSent();
  return out;
}

// Both bodies also carry a local time of 12:00 at +02:00; the clock must take 10:00 from the UTC
// field instead. In the plain form the values contain colons themselves, so a line may be split
// only at its first one.
TEST(LocalTimer, RepliesWithADateSetTheClock) {
  struct Case {
    const char* name;
    std::string body;
  };
  const Case cases[] = {
      {"json", R"({"datetime":"2024-05-01T12:00:00.5+02:00","day_of_week":"3","utc_datetime":"2024-05-01T10:00:00.123456+00:00"})"},
      {"plain lines, colons inside values", "abbreviation: CEST\ndatetime: 2024-05-01T12:00:00.5+02:00\n"
                                            "day_of_week: 3\nutc_datetime: 2024-05-01T10:00:00.123+00:00\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qvtest::GameFixture f;
    qvtest::TimeServer server;
    server.Set("/api/ip", {200, c.body});
    const Outcome out = RunService(f, server.Url("/api/ip"));
    EXPECT_EQ(out.requests, 1);
    ASSERT_GE(out.ticks.size(), 3u);
    EXPECT_EQ(out.ticks[0], At(2024, 5, 1, 10, 0, 1));  // the reply's UTC time, in whole seconds, plus a tick
    EXPECT_EQ(out.ticks[1] - out.ticks[0], seconds{1});
    EXPECT_EQ(LocalTimer::RequestResult.day_of_week, "3");
    EXPECT_EQ(LocalTimer::RequestResult.datetime, "2024-05-01T12:00:00.5+02:00");
    // The stored start is the reply's own time, without the tick that ticks[0] already includes,
    // written month first.
    EXPECT_EQ(eng::Storage::GetString(LocalTimer::applicationStartDateKey), "05/01/2024 10:00:00");
  }
}

// Every reply the game cannot use ends like no network: six requests one real second apart, then
// the clock runs on the device's time. The time scale is 0 throughout: neither the retries nor
// the clock wait on scaled time.
TEST(LocalTimer, UnusableRepliesFallBackToTheDeviceClock) {
  struct Case {
    const char* name;
    int status;
    std::string body;
  };
  // The last case carries a good date under status 503: the status alone makes a reply unusable.
  const Case cases[] = {
      {"empty body", 200, ""},
      {"blank body", 200, "  \n"},
      {"a page that is not the service", 200, "<html><body>Sign in to the network</body></html>"},
      {"json without a date", 200, R"({"datetime":"","day_of_week":"3"})"},
      {"error status", 503, R"({"utc_datetime":"2024-05-01T10:00:00+00:00"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qvtest::GameFixture f;
    qvtest::TimeServer server;
    server.Set("/api/ip", {c.status, c.body});
    const Date before = LocalTimer::DeviceUtcNow();
    const Outcome out = RunService(f, server.Url("/api/ip"), 0);
    EXPECT_EQ(out.requests, 6);
    // The server's count shows that the six requests really arrived and were not just counted by
    // the timer.
    EXPECT_EQ(server.requests(), 6);
    ASSERT_GE(out.ticks.size(), 3u);
    EXPECT_GE(out.ticks[0], before);
    // The margin covers the tick added to the first date and the frames, which run ahead of real
    // time.
    EXPECT_LE(out.ticks[0], LocalTimer::DeviceUtcNow() + seconds{5});
    EXPECT_TRUE(eng::Storage::HasKey(LocalTimer::applicationStartDateKey));
  }
}

TEST(LocalTimer, NoServerAtAllEndsOnTheDeviceClockToo) {
  qvtest::GameFixture f;
  std::string url;
  {
    // The server is gone at the end of this block, so its address is well formed but nobody
    // answers there.
    qvtest::TimeServer closed;
    url = closed.Url("/api/ip");
  }
  const Outcome out = RunService(f, url);
  EXPECT_EQ(out.requests, 6);
  EXPECT_GE(out.ticks.size(), 3u);
}

TEST(LocalTimer, NoAddressAsksNothingAndRunsOnTheDeviceClockAtOnce) {
  qvtest::GameFixture f;
  const Date before = LocalTimer::DeviceUtcNow();
  const Outcome out = RunService(f, "");
  EXPECT_EQ(out.requests, 0);
  ASSERT_GE(out.ticks.size(), 3u);
  EXPECT_GE(out.ticks[0], before);
  EXPECT_LE(out.ticks[0], LocalTimer::DeviceUtcNow() + seconds{5});
  // Three ticks take 180 frames at 60 a second, and 10 more are allowed. Six requests a second
  // apart would add five waits, about 300 frames.
  EXPECT_LE(f.world->time().frameCount, 3 * 60 + 10) << "no retries before the clock starts";
  EXPECT_TRUE(eng::Storage::HasKey(LocalTimer::applicationStartDateKey));
}

TEST(LocalTimer, DatesInStorageAndTheDayNumber) {
  qvtest::GameFixture f;
  const char* key = LocalTimer::applicationStartDateKey;
  EXPECT_FALSE(LocalTimer::GetDateTimeFromStorage(key).second);  // never written
  // The zero date is stored as the word "default", which reads back as no date, just like a key
  // that was not written.
  EXPECT_EQ(LocalTimer::SaveDateTimeToStorage(key, LocalTimer::ZeroDate()), "");
  EXPECT_EQ(eng::Storage::GetString(key), "default");
  EXPECT_FALSE(LocalTimer::GetDateTimeFromStorage(key).second);
  eng::Storage::SetString(key, "2024-05-01 10:00");
  EXPECT_FALSE(LocalTimer::GetDateTimeFromStorage(key).second);  // not the stored form
  EXPECT_TRUE(f.Logged("is not in the stored form"));

  const Date start = At(2024, 2, 28, 22, 30, 0);
  // The unreadable text from above is still under the key; it counts as no start date, and the day
  // is 1.
  LocalTimer::Current_DateTime = start;
  EXPECT_EQ(LocalTimer::GetDay(), 1);  // no start date stored
  EXPECT_EQ(LocalTimer::SaveDateTimeToStorage(key, start), "02/28/2024 22:30:00");
  EXPECT_EQ(LocalTimer::GetDateTimeFromStorage(key), std::make_pair(start, true));
  // Days are counted in full 24-hour spans from the start, not by midnights: 22:29 on 29 February
  // is still day 1, though the calendar date has changed, and 22:30 begins day 2.
  LocalTimer::Current_DateTime = start + hours{23} + minutes{59};
  EXPECT_EQ(LocalTimer::GetDay(), 1);
  LocalTimer::Current_DateTime = start + hours{24};
  EXPECT_EQ(LocalTimer::GetDay(), 2);
}

TEST(LocalTimer, ParsingTheReplysDate) {
  // The fraction is cut off, not rounded: 59.999 seconds give 59.
  EXPECT_EQ(LocalTimer::ParseDateTime("2024-05-01T10:00:59.999+00:00"), At(2024, 5, 1, 10, 0, 59));
  EXPECT_EQ(LocalTimer::ParseDateTime("Wed 2024-05-01T10:00:00"), std::nullopt);  // no date at the start
  EXPECT_EQ(LocalTimer::ParseDateTime("2024-05-01"), std::nullopt);               // no time of day
  EXPECT_EQ(LocalTimer::ParseDateTime("2024-13-01T10:00:00"), std::nullopt);
  EXPECT_EQ(LocalTimer::ParseDateTime("1970-01-01T00:00:00"), std::nullopt);      // not believed
  // The space before the colon makes the first key a different one, while blanks around a value
  // are trimmed.
  const LocalTimer::TimeData lines = LocalTimer::GetTimeDataFromString("utc_datetime : x\nday_of_week:  Friday \n");
  EXPECT_EQ(lines.utc_datetime, "");  // the key must be written exactly
  EXPECT_EQ(lines.day_of_week, "Friday");
}

}  // namespace
