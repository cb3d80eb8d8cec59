/*
 * Turns each analytics event or user property into one JSON line, appends it to a file and then
 * keeps a copy in a bounded in-memory list. The write comes first but its outcome is not passed
 * on, so the list records calls whose line never reached the disk. The frame-rate meter is
 * separate: while measuring, it is a module of the current World and adds each frame's unscaled
 * time both to whole-measurement totals and to a short window that yields one sample when full.
 */
#include "engine/net/Analytics.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/core/Files.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace eng {

namespace {

constexpr const char* kFileName = "analytics.jsonl";

std::vector<Analytics::Record>& Kept() {
  static std::vector<Analytics::Record> kept;
  return kept;
}

void Keep(Analytics::Record r) {
  auto& kept = Kept();
  // At 1000 records the oldest goes before the new one enters, which keeps the list oldest first.
  if (kept.size() >= Analytics::kKept) kept.erase(kept.begin());
  kept.push_back(std::move(r));
}

std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// The sink is a log, not a save file: lines are appended, and a failed write costs only that line.
// A run of failures is reported once.
void Append(const std::string& line) {
  static bool failing = false;
  const std::string path = Analytics::FilePath();
  std::FILE* file = std::fopen(path.c_str(), "ab");
  bool ok = file && std::fputs((line + "\n").c_str(), file) >= 0;
  int error = errno;
  // Buffered text may reach the disk only on closing, so a full disk can first show here; this
  // later errno is then the one to report.
  if (file && std::fclose(file) != 0) {
    error = errno;
    ok = false;
  }
  if (!ok && !failing) Log::Warning("Cannot write analytics to " + path + ": " + std::strerror(error));
  // A successful write re-arms the warning for the next run of failures.
  failing = !ok;
}

}  // namespace

void Analytics::LogEvent(const std::string& name, const Params& params) {
  json_detail::Writer w;
  w.BeginObject();
  w.Key("time");
  w.String(UtcNow());
  w.Key("event");
  w.String(name);
  w.Key("params");
  w.BeginObject();
  for (const auto& [key, value] : params) {
    w.Key(key);
    if (const auto* text = std::get_if<std::string>(&value)) {
      w.String(*text);
    } else {
      w.Int(std::get<std::int64_t>(value));
    }
  }
  w.EndObject();
  w.EndObject();
  Append(w.Text());
  Keep(Record{false, name, params, {}});
}

void Analytics::SetUserProperty(const std::string& name, const std::string& value) {
  json_detail::Writer w;
  w.BeginObject();
  w.Key("time");
  w.String(UtcNow());
  w.Key("user_property");
  w.String(name);
  w.Key("value");
  w.String(value);
  w.EndObject();
  Append(w.Text());
  Keep(Record{true, name, {}, value});
}

const std::vector<Analytics::Record>& Analytics::recorded() { return Kept(); }

void Analytics::ClearRecorded() { Kept().clear(); }

std::string Analytics::FilePath() { return DataFolder::Path() + "/" + kFileName; }

// ---------------------------------------------------------------- frame rate

FrameRateMeter& FrameRateMeter::Instance() {
  static FrameRateMeter meter;
  return meter;
}

void FrameRateMeter::StartMeasurement(float sampleSeconds) {
  measuring_ = true;
  // Zero, negative and NaN lengths all fail the comparison and give one second.
  sampleSeconds_ = sampleSeconds > 0 ? sampleSeconds : 1.0f;
  report_ = {};
  windowFrames_ = 0;
  windowSeconds_ = 0;
  if (World* w = World::CurrentOrNull()) w->AddModule(this);
}

FrameRateReport FrameRateMeter::StopMeasurement() {
  if (!measuring_) return {};
  measuring_ = false;
  if (World* w = World::CurrentOrNull()) w->RemoveModule(this);
  // Moving the report out and resetting the member leaves samples() empty after a stop.
  FrameRateReport report = std::move(report_);
  report_ = {};
  if (report.seconds > 0) report.averageFps = static_cast<float>(report.frames) / report.seconds;
  return report;
}

void FrameRateMeter::OnUpdate() {
  if (!measuring_) return;
  const double dt = Time::unscaledDeltaTime();
  if (dt <= 0) return;
  report_.frames += 1;
  report_.seconds += static_cast<float>(dt);
  windowFrames_ += 1;
  windowSeconds_ += dt;
  // A small tolerance, so sixty frames of 1/60 s close a one-second window despite rounding.
  if (windowSeconds_ + 1e-6 < sampleSeconds_) return;
  // Divides by the time really elapsed, not the nominal length: with one-second samples, 50 frames
  // of 0.0201 s close the window at 1.005 s and give 49.75, rounded to 50.
  const int sample = static_cast<int>(std::lround(windowFrames_ / windowSeconds_));
  windowFrames_ = 0;
  windowSeconds_ = 0;
  // Stored before the event is raised, so a listener already finds the new sample in samples().
  report_.samples.push_back(sample);
  onSample.Invoke(sample);
}

}  // namespace eng
