#pragma once
// A countdown to a fixed UTC instant that its owner polls every frame, and the record that
// describes the instant: an offset from now, or a calendar date and time.
//
// Times are counted in 100-nanosecond ticks so a target keeps its milliseconds. The wall clock is
// the device's, read through Timer::UtcNow; tests put their own instant in Timer::UtcNowSource.
#include <chrono>
#include <functional>
#include <string>

#include "engine/core/Json.hpp"

namespace Vornik {

using TimeSpan = std::chrono::duration<long long, std::ratio<1, 10'000'000>>;
using DateTime = std::chrono::time_point<std::chrono::system_clock, TimeSpan>;

class TimerProperties {
 public:
  // The serialised record: designers set these, code reads them through the accessors below.
  bool HasData = false;
  int milliSec = 0;
  int second = 5;
  int minute = 0;
  int hour = 0;
  bool GetAutoDate = true;  // the date part comes from today's local date
  int day = 0;
  int month = 0;
  int year = 0;

  TimerProperties() = default;
  explicit TimerProperties(bool hasData) : HasData(hasData) {}

  int GetMilliSecond() const { return milliSec; }
  int GetSecond() const { return second; }
  int GetMinute() const { return minute; }
  int GetHour() const { return hour; }
  int GetDay() const { return day; }
  int GetMonth() const { return month; }
  int GetYear() const { return year; }
  void SetAutoDate(bool enable) { GetAutoDate = enable; }

  // The time of day from time; the date from today's local date with GetAutoDate, else from time.
  TimerProperties& SetTimer(DateTime time);
  TimerProperties& SetTimer(int year, int month, int day, int hour, int minute, int second, int millisecond);
  // Turns GetAutoDate on and takes the date from today's local date.
  TimerProperties& SetTimer(int hour, int minute, int second, int millisecond);

  // All seven parts equal (HasData and GetAutoDate are not parts of the instant).
  bool Compare(const TimerProperties& _target) const;

  // The seven parts as a UTC instant. Parts that name no real instant (a fresh record's day 0,
  // month 0, an hour of 24) are logged and give the zero date, which lies in the past.
  DateTime GetAsDateTime() const;
};
QV_FIELDS(TimerProperties, HasData, milliSec, second, minute, hour, GetAutoDate, day, month, year)

class Timer {
 public:
  using TextListener = std::function<void(const std::string&)>;
  using StopListener = std::function<void()>;
  using TimeListener = std::function<void(TimeSpan)>;

  // Empty: the device's clock. Set by tests; the game leaves it empty.
  static inline std::function<DateTime()> UtcNowSource;
  static DateTime UtcNow();

  // With isAddToNowTime the target is now plus the properties' hours, minutes, seconds and
  // milliseconds; otherwise it is the properties' date and time, read as UTC.
  Timer(const TimerProperties& properties, bool isAddToNowTime, TextListener onTimerUpdate = {},
        StopListener onTimerStoped = {}, TimeListener onTimerDateTime = {});

  DateTime GetWaitingTime() const { return waitingTime; }

  // One poll: reports the remaining time, and returns this timer while a whole second remains.
  // Otherwise it calls the stop listener and returns none. It does not stop itself, so a further
  // poll stops again; the stop listener may therefore drop or replace this timer, and Run touches
  // nothing of it after that call.
  Timer* Run();

  // The time from now to the target, zero once the target has passed; both in ticks.
  static TimeSpan CalculateTimePeriod(long long waitingTime, long long ticks);
  // Hours within the last day and minutes when above zero, then seconds, two digits each and
  // no separators: 1 h 2 min 3 s gives "010203", 1 h 5 s "0105", nothing left "00".
  static std::string GetTimerPeriodResult(TimeSpan timerPeriod);
  // At least two digits: 7 gives "07", 42 gives "42".
  static std::string GetFormat(int time);

 private:
  DateTime waitingTime;
  TextListener onTimerUpdate;
  TimeListener onTimerUpdateDateTime;
  StopListener onTimerStoped;
};

}  // namespace Vornik
