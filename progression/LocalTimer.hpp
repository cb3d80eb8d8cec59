#pragma once
// The game's date: asked once of a public time service at start-up (falling back to the device's
// UTC clock), then advanced by its own one-second clock on real time, announced through
// OnTimerUpdate. It also keeps the date of the first start ("APP_START_DATE_DAY_KEY") and turns
// the distance to it into a day number. The loading scene starts it; its object is kept across
// scene loads.
//
// A reply the game cannot use (no reply, an error status, an empty body, a body without a date)
// counts as a failed request: up to five retries one real second apart, then the clock runs on
// the device's time, so the day timers always tick.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Event.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Routine.hpp"
#include "foundation/Singleton.hpp"

namespace eng {
struct HttpResponse;
}

class LocalTimer : public Vornik::Singleton<LocalTimer> {
 public:
  using DateTime = std::chrono::sys_seconds;  // UTC, whole seconds

  // The time service's reply, by field name.
  struct TimeData {
    std::string datetime;
    std::string day_of_week;
    std::string utc_datetime;

    std::string ToString() const;
    bool operator==(const TimeData&) const = default;
  };

  using TimerCallback = eng::Event<DateTime>;

  static constexpr const char* applicationStartDateKey = "APP_START_DATE_DAY_KEY";
  static constexpr const char* kNoDateText = "default";

  // ---- run-wide state (kept across scene loads)
  static inline DateTime Current_DateTime{};  // the zero date until the service starts
  static inline TimeData RequestResult;
  // Raised on every tick with the new Current_DateTime. Listeners add themselves under their own
  // key (AddListener(owner, fn)) after removing it, so adding again never doubles a listener.
  static inline TimerCallback OnTimerUpdate;

  // ---- settings
  // The time service every new LocalTimer asks (a public one by default; `--time-url` and tests
  // point it elsewhere). Empty: no request, the device's time at once.
  static inline std::string DefaultApiUrl = "https://worldtimeapi.org/api/ip";
  std::string DATETIME_API_URL = DefaultApiUrl;
  double requestTimeoutSeconds = 10;
  int maxConnectionAttemptsCount = 5;
  int connectionAttemptsCount = 0;

  // Asks for the date again and starts the clock once it is known. No effect without an instance.
  static void Setup();
  static bool HasRequestResult() { return !(RequestResult == TimeData{}); }
  // Days since the first start, counted in 24-hour steps: 1 during the first 24 hours.
  static int GetDay();

  // (date, found); "default", an absent key and a text not in the stored form give (zero date, false).
  static std::pair<DateTime, bool> GetDateTimeFromStorage(std::string_view key);
  // Stores "MM/dd/yyyy HH:mm:ss" and returns it; the zero date is stored as "default" (returns "").
  static std::string SaveDateTimeToStorage(std::string_view key, DateTime date);

  // Saves Current_DateTime as the first-start date unless one is stored.
  static void TrySaveApplicationStartDate();
  // (Re)starts the one-second clock.
  void PlayLocalTimer();

  // Plain reply lines "key: value"; only the three field names are read, values trimmed.
  static TimeData GetTimeDataFromString(std::string_view text);
  // The date at the very start of the text and the first time of day in it, as UTC wall time;
  // fractions and zone suffixes are dropped. None when either is missing or out of range.
  static std::optional<DateTime> ParseDateTime(std::string_view text);

  static DateTime ZeroDate() { return DateTime{}; }
  static std::string FormatStored(DateTime date);                        // "MM/dd/yyyy HH:mm:ss"
  static std::optional<DateTime> ParseStored(std::string_view text);     // the same form, exactly
  static DateTime DeviceUtcNow();

  // Requests sent since the last Setup (tests and the log).
  int requestsSent() const { return requestsSent_; }

  void OnDestroy() override;

 private:
  void StartRequest();
  eng::Routine RequestRoutine();
  eng::Routine RetryRoutine();
  eng::Routine ClockRoutine();
  void HandleReply(const eng::HttpResponse& response);
  void OnServerTimeConnectionError();
  void FillResultFromDevice();

  eng::Event<> onCurrentTimeLoaded_;
  eng::RoutineHandle requestRoutine_;
  eng::RoutineHandle retryRoutine_;
  eng::RoutineHandle clockRoutine_;
  unsigned long long httpRequest_ = 0;
  int requestsSent_ = 0;
};

QV_FIELDS(LocalTimer::TimeData, datetime, day_of_week, utc_datetime)
