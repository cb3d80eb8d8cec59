/*
 * Turns a timer record into a target instant and counts down to it. The SetTimer overloads all end
 * in the one that takes seven numbers, and GetAsDateTime checks those parts before it builds an
 * instant from them. A Timer fixes its target when constructed; each Run then measures what is
 * left, reports it to the listeners and decides whether the countdown goes on. Record and timer
 * both read the clock through Timer::UtcNow, so a replaced UtcNowSource moves them together.
 */
#include "foundation/Timer.hpp"

#include <ctime>

#include "engine/core/Log.hpp"

namespace Vornik {

namespace {

using namespace std::chrono;

// The device's time zone turns now into today's calendar date; the engine has no zone table.
year_month_day TodayLocal() {
  const std::time_t now = system_clock::to_time_t(time_point_cast<system_clock::duration>(Timer::UtcNow()));
  const std::tm* local = std::localtime(&now);
  if (!local) {
    eng::Log::Error("VORN| Timer: the local date is unknown; using the UTC date");
    return year_month_day{floor<days>(Timer::UtcNow())};
  }
  // std::tm counts years from 1900 and months from 0, so tm_year 125 with tm_mon 0 is January
  // 2025.
  return year_month_day{year{local->tm_year + 1900}, month{static_cast<unsigned>(local->tm_mon + 1)},
                        day{static_cast<unsigned>(local->tm_mday)}};
}

}  // namespace

// ---------------------------------------------------------------- TimerProperties

TimerProperties& TimerProperties::SetTimer(DateTime time) {
  // Rounding down, not toward zero, keeps the time of day non-negative even for an instant before
  // 1970.
  const auto dayPoint = floor<days>(time);
  const year_month_day date = GetAutoDate ? TodayLocal() : year_month_day{dayPoint};
  // Anything finer than a millisecond is dropped on the way into the record: 1.2345678 s is kept
  // as 1 s and 234 ms.
  const hh_mm_ss<TimeSpan> clock{time - dayPoint};
  return SetTimer(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                  static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()),
                  static_cast<int>(duration_cast<milliseconds>(clock.subseconds()).count()));
}

TimerProperties& TimerProperties::SetTimer(int year_, int month_, int day_, int hour_, int minute_, int second_,
                                           int millisecond) {
  year = year_;
  month = month_;
  day = day_;
  hour = hour_;
  minute = minute_;
  second = second_;
  milliSec = millisecond;
  return *this;
}

// Automatic dating stays on afterwards, so a later SetTimer with a DateTime also takes today's
// date.
TimerProperties& TimerProperties::SetTimer(int hour_, int minute_, int second_, int millisecond) {
  GetAutoDate = true;
  const year_month_day today = TodayLocal();
  return SetTimer(static_cast<int>(today.year()), static_cast<int>(static_cast<unsigned>(today.month())),
                  static_cast<int>(static_cast<unsigned>(today.day())), hour_, minute_, second_, millisecond);
}

bool TimerProperties::Compare(const TimerProperties& _target) const {
  return year == _target.year && month == _target.month && day == _target.day && hour == _target.hour &&
         minute == _target.minute && second == _target.second && milliSec == _target.milliSec;
}

DateTime TimerProperties::GetAsDateTime() const {
  const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                            std::chrono::day{static_cast<unsigned>(day)}};
  const bool timeOk = hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
                      milliSec >= 0 && milliSec < 1000;
  // Month and day are tested as ints because a negative number turned unsigned could pass for a
  // valid one; date.ok() refuses days the calendar lacks, such as 30 February.
  if (month < 1 || day < 1 || !date.ok() || !timeOk) {
    eng::Log::Error("VORN| TimerProperties: " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                    std::to_string(day) + " " + std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                    std::to_string(second) + "." + std::to_string(milliSec) +
                    " is no date and time; using the zero date");
    return DateTime{};
  }
  return DateTime{sys_days{date}} + hours{hour} + minutes{minute} + seconds{second} + milliseconds{milliSec};
}

// ---------------------------------------------------------------- Timer

DateTime Timer::UtcNow() {
  if (UtcNowSource) return UtcNowSource();
  return floor<TimeSpan>(system_clock::now());
}

// An offset is added without range checks, so 90 minutes moves the target by an hour and a half,
// and the record's date plays no part. No listener is called here; the first report comes with the
// first Run.
Timer::Timer(const TimerProperties& properties, bool isAddToNowTime, TextListener onTimerUpdate_,
             StopListener onTimerStoped_, TimeListener onTimerDateTime)
    : waitingTime(isAddToNowTime ? UtcNow() + hours{properties.GetHour()} + minutes{properties.GetMinute()} +
                                       seconds{properties.GetSecond()} + milliseconds{properties.GetMilliSecond()}
                                 : properties.GetAsDateTime()),
      onTimerUpdate(std::move(onTimerUpdate_)),
      onTimerUpdateDateTime(std::move(onTimerDateTime)),
      onTimerStoped(std::move(onTimerStoped_)) {}

Timer* Timer::Run() {
  const TimeSpan remaining =
      CalculateTimePeriod(waitingTime.time_since_epoch().count(), UtcNow().time_since_epoch().count());
  // The listeners hear of the last poll too: with 0.4 s left the text is "00", and the stop
  // listener follows in the same call.
  if (onTimerUpdate) onTimerUpdate(GetTimerPeriodResult(remaining));
  if (onTimerUpdateDateTime) onTimerUpdateDateTime(remaining);
  if (remaining >= seconds{1}) return this;
  // The listener may destroy this timer, itself included; it runs from a copy.
  if (StopListener stopped = onTimerStoped) stopped();
  return nullptr;
}

TimeSpan Timer::CalculateTimePeriod(long long waitingTime, long long ticks) {
  return waitingTime < ticks ? TimeSpan::zero() : TimeSpan{waitingTime - ticks};
}

std::string Timer::GetTimerPeriodResult(TimeSpan timerPeriod) {
  if (timerPeriod < TimeSpan::zero()) timerPeriod = TimeSpan::zero();
  // Whole days are cut off by the remainder, and a zero hour or minute is left out: 25 h 0 min 5 s
  // gives "0105".
  const int h = static_cast<int>(duration_cast<hours>(timerPeriod).count() % 24);
  const int m = static_cast<int>(duration_cast<minutes>(timerPeriod).count() % 60);
  const int s = static_cast<int>(duration_cast<seconds>(timerPeriod).count() % 60);
  std::string text;
  if (h > 0) text += GetFormat(h);
  if (m > 0) text += GetFormat(m);
  return text + GetFormat(s);
}

std::string Timer::GetFormat(int time) {
  std::string text = std::to_string(time);
  if (time < 10) text.insert(text.begin(), '0');
  return text;
}

}  // namespace Vornik
