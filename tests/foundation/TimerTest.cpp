/*
 * Checks the polled countdown timer, its target record and its text against a clock moved by hand.
 * The fixture points Timer::UtcNowSource at its own now, so a test changes now and calls Run again
 * to let time pass. Run returns the timer while it is counting and null once it has stopped, and
 * the callbacks given in Make collect what each poll reported.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "foundation/Timer.hpp"

namespace {

using namespace std::chrono;
using Vornik::DateTime;
using Vornik::Timer;
using Vornik::TimerProperties;
using Vornik::TimeSpan;

DateTime Utc(int y, unsigned mo, unsigned d, int h, int mi, int s, int ms = 0) {
  return DateTime{sys_days{year{y} / mo / d}} + hours{h} + minutes{mi} + seconds{s} + milliseconds{ms};
}

// A wall clock the test moves by hand, and what the timer reported.
class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The source is shared by every timer and the function refers to this fixture, so TearDown
    // must clear it before the fixture goes.
    Timer::UtcNowSource = [this] { return now; };
    logId = eng::Log::AddListener([this](eng::LogLevel, const std::string& line) { log.push_back(line); });
  }
  void TearDown() override {
    Timer::UtcNowSource = nullptr;
    eng::Log::RemoveListener(logId);
  }

  // With isAddToNowTime the properties are an offset from the current time; without it they name
  // the target itself.
  Timer Make(const TimerProperties& properties, bool isAddToNowTime) {
    return Timer(
        properties, isAddToNowTime, [this](const std::string& text) { texts.push_back(text); },
        [this] { ++stops; }, [this](TimeSpan left) { remaining.push_back(left); });
  }
  bool Logged(const std::string& part) const {
    for (const auto& line : log)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  // Mid-day UTC, so "today's local date" is this date in every zone from UTC-11 to UTC+11.
  DateTime now = Utc(2026, 6, 15, 12, 0, 0);
  std::vector<std::string> texts;
  std::vector<TimeSpan> remaining;
  int stops = 0;
  std::vector<std::string> log;
  int logId = 0;
};

TEST_F(TimerTest, ATargetInThePastReportsZeroAndStopsAtTheFirstPoll) {
  // A date gone by, and a fresh record's day 0 / month 0 / year 0, which names no instant.
  TimerProperties past(true);
  // One millisecond before the fixture's now, the closest a target can come to it in this record
  // and still be past.
  past.SetTimer(2026, 6, 15, 11, 59, 59, 999);
  for (const TimerProperties& properties : {past, TimerProperties(true)}) {
    texts.clear(), remaining.clear(), stops = 0;
    Timer timer = Make(properties, false);
    EXPECT_EQ(timer.Run(), nullptr);
    EXPECT_EQ(texts, std::vector<std::string>{"00"});
    EXPECT_EQ(remaining, std::vector<TimeSpan>{TimeSpan::zero()});
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(timer.Run(), nullptr);  // the owner drops it; until then every poll stops again
    EXPECT_EQ(stops, 2);
  }
  EXPECT_FALSE(Logged("2026-6-15"));
  // The 5 in this line is the seconds value a fresh record starts with, the same one that gives
  // the next test its five-second timer.
  EXPECT_TRUE(Logged("0-0-0 0:0:5.0 is no date and time"));
}

TEST_F(TimerTest, ANewFiveSecondTimerRunsUntilFiveSecondsHavePassed) {
  Timer timer = Make(TimerProperties(true), true);
  EXPECT_EQ(timer.GetWaitingTime(), Utc(2026, 6, 15, 12, 0, 5));
  for (int s = 0; s < 5; ++s) {
    now = Utc(2026, 6, 15, 12, 0, s);
    EXPECT_EQ(timer.Run(), &timer) << s;
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"05", "04", "03", "02", "01"}));
  EXPECT_EQ(stops, 0);
  now = Utc(2026, 6, 15, 12, 0, 5);
  EXPECT_EQ(timer.Run(), nullptr);
  EXPECT_EQ(stops, 1);
}

TEST_F(TimerTest, LessThanAWholeSecondLeftStops) {
  TimerProperties target(true);
  target.SetTimer(2026, 6, 15, 12, 0, 1, 0);
  Timer timer = Make(target, false);
  EXPECT_EQ(timer.Run(), &timer);  // exactly 1.0 s left
  EXPECT_EQ(texts.back(), "01");
  now += milliseconds{500};
  // Half a second shows as "00" and stops the timer, yet the remaining-time callback still gets
  // the exact 500 ms.
  EXPECT_EQ(timer.Run(), nullptr);
  EXPECT_EQ(texts.back(), "00");
  EXPECT_EQ(remaining.back(), milliseconds{500});
  EXPECT_EQ(stops, 1);
}

TEST_F(TimerTest, AnOffsetKeepsItsMillisecondsAndHours) {
  TimerProperties offset(true);
  offset.SetTimer(1, 2, 3, 250);
  EXPECT_EQ(Make(offset, true).GetWaitingTime(), Utc(2026, 6, 15, 13, 2, 3, 250));
  // The offset ignores the record's date; the absolute form uses it.
  offset.SetTimer(2026, 6, 16, 1, 2, 3, 250);
  EXPECT_EQ(Make(offset, false).GetWaitingTime(), Utc(2026, 6, 16, 1, 2, 3, 250));
}

TEST_F(TimerTest, TheStopListenerMayDropTheTimer) {
  std::unique_ptr<Timer> timer;
  int paid = 0;
  // The listener frees the timer in the middle of Run and then still uses its own captures. Run
  // must therefore keep the callable alive outside the timer, and touch no member after the call.
  timer = std::make_unique<Timer>(TimerProperties(true), false, nullptr, [&] {
    timer.reset();
    ++paid;
  });
  EXPECT_EQ(timer->Run(), nullptr);
  EXPECT_EQ(timer, nullptr);
  EXPECT_EQ(paid, 1);
}

TEST(TimerText, RemainingTimeText) {
  struct Case {
    TimeSpan left;
    const char* text;
  };
  // Hours and minutes that are zero are left out, while seconds always show, so one hour and five
  // seconds gives "0105". For 25 hours the day is dropped and one hour remains. A negative time
  // reads as "00".
  for (const Case& c : {Case{hours{1} + minutes{2} + seconds{3}, "010203"}, Case{minutes{2} + seconds{3}, "0203"},
                        Case{hours{1} + seconds{5}, "0105"}, Case{TimeSpan::zero(), "00"},
                        Case{hours{25} + seconds{3} + milliseconds{999}, "0103"},  // whole days are not shown
                        Case{hours{23} + minutes{59} + seconds{59}, "235959"}, Case{-seconds{3}, "00"}}) {
    EXPECT_EQ(Timer::GetTimerPeriodResult(c.left), c.text) << c.text;
  }
  EXPECT_EQ(Timer::GetFormat(7), "07");
  EXPECT_EQ(Timer::GetFormat(42), "42");
  EXPECT_EQ(Timer::GetFormat(123), "123");
  // The result is the first value minus the second, held at zero: 100 - 101 gives zero, and 101 -
  // 100 gives one tick.
  EXPECT_EQ(Timer::CalculateTimePeriod(100, 101), TimeSpan::zero());
  EXPECT_EQ(Timer::CalculateTimePeriod(101, 100), TimeSpan{1});
}

TEST_F(TimerTest, PropertiesCompareAllSevenPartsAndTakeTodayWhenAutoDated) {
  TimerProperties a(true), b(true);
  a.SetTimer(2026, 3, 4, 5, 6, 7, 8);
  // Only the milliseconds differ, 8 against 9, which is enough to make the records unequal.
  b.SetTimer(2026, 3, 4, 5, 6, 7, 9);
  EXPECT_FALSE(a.Compare(b));
  b.SetTimer(2026, 3, 4, 5, 6, 7, 8);
  // The auto-date flag now differs between the two records, and the comparison must ignore it.
  b.SetAutoDate(false);
  EXPECT_TRUE(a.Compare(b));
  EXPECT_EQ(a.GetAsDateTime(), Utc(2026, 3, 4, 5, 6, 7, 8));

  // From a date value: the time of day always, the date only without GetAutoDate.
  const DateTime other = Utc(2030, 1, 2, 3, 4, 5, 678);
  TimerProperties fromValue(true);
  fromValue.SetTimer(other);
  // The date comes from the fixture's now and the time of day from the value. Once the flag is
  // off, the same call takes the 2030 date as well.
  EXPECT_EQ(fromValue.GetAsDateTime(), Utc(2026, 6, 15, 3, 4, 5, 678));
  fromValue.SetAutoDate(false);
  fromValue.SetTimer(other);
  EXPECT_EQ(fromValue.GetAsDateTime(), other);

  TimerProperties timeOnly(true);
  timeOnly.SetAutoDate(false);
  timeOnly.SetTimer(23, 0, 0, 0);
  // Setting a time without a date turns the flag back on, so the record means that time today.
  EXPECT_TRUE(timeOnly.GetAutoDate);
  EXPECT_EQ(timeOnly.GetAsDateTime(), Utc(2026, 6, 15, 23, 0, 0));
}

}  // namespace
