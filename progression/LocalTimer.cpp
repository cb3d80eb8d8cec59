/*
 * Finds the current UTC time and keeps it ticking. Setup wires two listeners and sends a request;
 * a usable reply sets Current_DateTime and raises onCurrentTimeLoaded_, which stores the
 * first-start date and then starts the clock. A failed reply schedules a retry until
 * connectionAttemptsCount reaches its maximum, when the same event is raised on the device time
 * taken as that request began. The request, the retry and the clock run as separate routines, and
 * each one's handle is stopped before it is started again.
 */
#include "progression/LocalTimer.hpp"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <memory>
#include <regex>

#include "engine/core/Log.hpp"
#include "engine/core/Storage.hpp"
#include "engine/net/Http.hpp"

namespace {

using namespace std::chrono;

// A reply that names a year outside this range is not believed.
constexpr int kMinYear = 2000;
constexpr int kMaxYear = 2200;

// Sunday comes first because tm_wday counts from 0 for Sunday.
const char* const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::optional<LocalTimer::DateTime> MakeDate(int y, int mo, int d, int h, int mi, int s) {
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // ok() refuses days the month lacks, such as 30 February. A second of 60 is refused too.
  if (!ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
  return LocalTimer::DateTime{sys_days{ymd}} + hours{h} + minutes{mi} + seconds{s};
}

// The casts matter: std::isspace is undefined for negative values, which a plain char above 127
// can be.
std::string Trim(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  return std::string(text.substr(b, e - b));
}

bool IsBlank(std::string_view text) { return Trim(text).empty(); }

}  // namespace

std::string LocalTimer::TimeData::ToString() const {
  return "datetime: " + datetime + ", day_of_week: " + day_of_week + ", utc_datetime: " + utc_datetime;
}

// ---------------------------------------------------------------- dates

LocalTimer::DateTime LocalTimer::DeviceUtcNow() { return floor<seconds>(system_clock::now()); }

std::string LocalTimer::FormatStored(DateTime date) {
  // Flooring, unlike a cast that truncates, keeps the time of day from going negative for dates
  // before 1970.
  const sys_days dayPoint = floor<days>(date);
  const year_month_day ymd{dayPoint};
  const hh_mm_ss<seconds> tod{date - dayPoint};
  char text[32];
  std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()), static_cast<int>(tod.hours().count()),
                static_cast<int>(tod.minutes().count()), static_cast<int>(tod.seconds().count()));
  return text;
}

std::optional<LocalTimer::DateTime> LocalTimer::ParseStored(std::string_view text) {
  static const std::regex form(R"(^(\d{2})/(\d{2})/(\d{4}) (\d{2}):(\d{2}):(\d{2})$)");
  const std::string s(text);
  std::smatch m;
  if (!std::regex_match(s, m, form)) return std::nullopt;
  // The text puts the month first: "03/09/2024 07:05:01" is 9 March 2024. The pattern admits just
  // two or four digits a group, so stoi cannot throw.
  return MakeDate(std::stoi(m[3]), std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6]));
}

std::pair<LocalTimer::DateTime, bool> LocalTimer::GetDateTimeFromStorage(std::string_view key) {
  const std::string text = eng::Storage::GetString(key, kNoDateText);
  // The marker doubles as the default for an absent key, so both cases return without a warning;
  // malformed text gets one.
  if (text == kNoDateText) return {ZeroDate(), false};
  if (auto date = ParseStored(text)) return {*date, true};
  eng::Log::Warning("VORN| The date stored under " + std::string(key) + " (\"" + text +
                    "\") is not in the stored form; treating it as no date");
  return {ZeroDate(), false};
}

std::string LocalTimer::SaveDateTimeToStorage(std::string_view key, DateTime date) {
  // Storing the marker makes a later read report "not found" instead of 1 January 1970.
  if (date == ZeroDate()) {
    eng::Storage::SetString(key, kNoDateText);
    return "";
  }
  std::string text = FormatStored(date);
  eng::Storage::SetString(key, text);
  return text;
}

std::optional<LocalTimer::DateTime> LocalTimer::ParseDateTime(std::string_view text) {
  static const std::regex datePart(R"(^(\d{4})-(\d{2})-(\d{2}))");
  static const std::regex timePart(R"((\d{2}):(\d{2}):(\d{2}))");
  const std::string s(text);
  std::smatch d, t;
  // The time pattern is not anchored, so the first match wins: "2024-05-06T07:08:09.5+02:00" gives
  // 07:08:09, and the offset is not applied.
  if (!std::regex_search(s, d, datePart) || !std::regex_search(s, t, timePart)) return std::nullopt;
  const int y = std::stoi(d[1]);
  if (y < kMinYear || y > kMaxYear) return std::nullopt;
  return MakeDate(y, std::stoi(d[2]), std::stoi(d[3]), std::stoi(t[1]), std::stoi(t[2]), std::stoi(t[3]));
}

LocalTimer::TimeData LocalTimer::GetTimeDataFromString(std::string_view text) {
  TimeData data;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    // Splitting at the first colon keeps the colons of a time inside the value. Keys are not
    // trimmed, so an indented key is ignored.
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
      const std::string_view key = line.substr(0, colon);
      const std::string value = Trim(line.substr(colon + 1));
      if (key == "datetime") data.datetime = value;
      else if (key == "day_of_week") data.day_of_week = value;
      else if (key == "utc_datetime") data.utc_datetime = value;
    }
    // After the last line start becomes size + 1, which ends the loop.
    start = end + 1;
  }
  return data;
}

int LocalTimer::GetDay() {
  const auto [saved, found] = GetDateTimeFromStorage(applicationStartDateKey);
  const DateTime start = found ? saved : Current_DateTime;
  // The cast drops the part day: 23 hours after the start gives 1, 24 hours gives 2 and 50 hours
  // gives 3. With no stored start the distance is zero, so the day is 1.
  return static_cast<int>(duration_cast<days>(Current_DateTime - start).count()) + 1;
}

void LocalTimer::TrySaveApplicationStartDate() {
  if (eng::Storage::GetString(applicationStartDateKey, kNoDateText) == kNoDateText)
    SaveDateTimeToStorage(applicationStartDateKey, Current_DateTime);
}

// ---------------------------------------------------------------- the request

void LocalTimer::Setup() {
  LocalTimer* timer = Instance();
  if (!timer) {
    eng::Log::Error("VORN| LocalTimer::Setup: no time service in the scene; the date stays unset");
    return;
  }
  // Cleared first, or a second Setup would add both listeners again.
  timer->onCurrentTimeLoaded_.Clear();
  // Added before the clock's listener, so a first start is stored without the second that the
  // clock adds on its first pass.
  timer->onCurrentTimeLoaded_.AddListener([] { TrySaveApplicationStartDate(); });
  timer->onCurrentTimeLoaded_.AddListener([timer] { timer->PlayLocalTimer(); });
  // A retry left from an earlier Setup would otherwise replace the new request and add to its
  // count.
  timer->StopCoroutine(timer->retryRoutine_);
  timer->connectionAttemptsCount = 0;
  timer->requestsSent_ = 0;
  timer->StartRequest();
}

void LocalTimer::StartRequest() {
  // The old routine and its request end before new ones begin, which leaves one request in flight
  // at a time.
  StopCoroutine(requestRoutine_);
  if (httpRequest_) eng::Http::Cancel(httpRequest_);
  httpRequest_ = 0;
  requestRoutine_ = StartCoroutine(RequestRoutine());
}

eng::Routine LocalTimer::RequestRoutine() {
  // Puts the device's time in place before asking, so it is there if the last attempt fails; a
  // usable reply overwrites it.
  Current_DateTime = DeviceUtcNow();
  if (DATETIME_API_URL.empty()) {
    // A run told to ask no time service goes straight to the device's time, with no retries.
    eng::Log::Info("VORN| No time service address is set; the device's time is used");
    FillResultFromDevice();
    connectionAttemptsCount = maxConnectionAttemptsCount;
    onCurrentTimeLoaded_.Invoke();
    co_return;
  }
  // Shared with the callback, so a reply that arrives after this routine was stopped still writes
  // to live memory.
  auto reply = std::make_shared<std::optional<eng::HttpResponse>>();
  ++requestsSent_;
  httpRequest_ = eng::Http::Get(DATETIME_API_URL, requestTimeoutSeconds,
                                [reply](const eng::HttpResponse& r) { *reply = r; });
  // A zero handle becomes a failed reply, which ends the wait below and sends the failure down the
  // usual retry path.
  if (httpRequest_ == 0) {
    eng::HttpResponse none;
    none.isNetworkError = true;
    none.error = "no request was made";
    *reply = none;
  }
  auto arrived = eng::WaitUntil([reply] { return reply->has_value(); });
  co_await arrived;
  httpRequest_ = 0;
  HandleReply(**reply);
  // Reached with the count at its maximum when the last retry has failed: the event starts the
  // clock on the device's time.
  if (connectionAttemptsCount >= maxConnectionAttemptsCount) onCurrentTimeLoaded_.Invoke();
}

void LocalTimer::HandleReply(const eng::HttpResponse& response) {
  if (!response.succeeded()) {
    OnServerTimeConnectionError();
    return;
  }
  if (IsBlank(response.body)) {
    FillResultFromDevice();
    eng::Log::Warning("VORN| The time service sent an empty reply; asking again");
    OnServerTimeConnectionError();
    return;
  }
  TimeData data;
  if (eng::IsJson(response.body)) {
    eng::FromJson(response.body, data, "time service reply");
  } else {
    data = GetTimeDataFromString(response.body);
  }
  RequestResult = data;
  // The clock is set from utc_datetime alone; the other two fields are just kept in RequestResult.
  const std::optional<DateTime> date = ParseDateTime(RequestResult.utc_datetime);
  if (!date) {
    eng::Log::Warning("VORN| The time service's reply holds no usable utc_datetime; asking again");
    OnServerTimeConnectionError();
    return;
  }
  // Set before the event, because its listeners read Current_DateTime.
  Current_DateTime = *date;
  onCurrentTimeLoaded_.Invoke();
  // Resetting the count here keeps RequestRoutine's closing check from raising the event a second
  // time when the last retry succeeds.
  connectionAttemptsCount = 0;
}

void LocalTimer::FillResultFromDevice() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Local wall time is carried in a DateTime so that FormatStored can print it; it is not a UTC
  // instant. The cap covers a leap second, where tm_sec may be 60 and MakeDate would refuse it.
  const DateTime localWall =
      MakeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
               std::min(local.tm_sec, 59))
          .value_or(DeviceUtcNow());
  RequestResult.datetime = FormatStored(localWall);
  RequestResult.day_of_week = kWeekdays[local.tm_wday % 7];
  // Written in the stored form with slashes, which ParseDateTime does not accept; the clock takes
  // its device time from RequestRoutine instead.
  RequestResult.utc_datetime = FormatStored(DeviceUtcNow());
}

void LocalTimer::OnServerTimeConnectionError() {
  // With a maximum of 5, six requests can fail in a row: the first at count 0, then retries at
  // counts 1 to 5. At 5 nothing more is scheduled.
  if (connectionAttemptsCount < maxConnectionAttemptsCount) {
    StopCoroutine(retryRoutine_);
    retryRoutine_ = StartCoroutine(RetryRoutine());
  }
}

// The retry has a routine of its own because StartRequest stops requestRoutine_, and would stop a
// retry waiting inside it.
eng::Routine LocalTimer::RetryRoutine() {
  co_await eng::WaitForSecondsRealtime(1);
  StartRequest();
  connectionAttemptsCount += 1;
}

// ---------------------------------------------------------------- the clock

void LocalTimer::PlayLocalTimer() {
  // Two clocks running together would move the date two seconds for each real one.
  StopCoroutine(clockRoutine_);
  clockRoutine_ = StartCoroutine(ClockRoutine());
}

eng::Routine LocalTimer::ClockRoutine() {
  for (;;) {
    // The step comes before the wait, so after loading 12:00:00 the first time announced is
    // 12:00:01.
    Current_DateTime += seconds{1};
    OnTimerUpdate.Invoke(Current_DateTime);
    co_await eng::WaitForSecondsRealtime(1);
  }
}

void LocalTimer::OnDestroy() {
  if (httpRequest_) eng::Http::Cancel(httpRequest_);
  httpRequest_ = 0;
}
