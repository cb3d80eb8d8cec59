#pragma once
// The local analytics sink and the frame-rate meter of the publisher stand-in.
//
// Analytics events and user properties go, one JSON object a line, to "analytics.jsonl" in the
// data folder, and the latest ones stay in memory for tests:
//   {"time":"2024-05-01T10:00:00Z","event":"level_start","params":{"level_id":"3","time":12}}
//   {"time":"2024-05-01T10:00:00Z","user_property":"pilot","value":"2"}
// Integer parameters are written as JSON numbers, text ones as strings, in the order given.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/World.hpp"

namespace eng {

class Analytics {
 public:
  using Value = std::variant<std::string, std::int64_t>;
  using Params = std::vector<std::pair<std::string, Value>>;
  struct Record {
    bool isUserProperty = false;
    std::string name;
    Params params;       // an event's parameters
    std::string value;   // a user property's value
  };
  static constexpr size_t kKept = 1000;

  static void LogEvent(const std::string& name, const Params& params = {});
  static void SetUserProperty(const std::string& name, const std::string& value);

  static const std::vector<Record>& recorded();  // oldest first, the latest kKept
  static void ClearRecorded();
  static std::string FilePath();
};

struct FrameRateReport {
  std::vector<int> samples;  // one per interval: the frames of that interval per second, rounded
  float averageFps = 0;      // over the whole measurement
  int frames = 0;
  float seconds = 0;
};

// Measures the frame rate on real (unscaled) frame time. Frames of no duration are not counted.
class FrameRateMeter : private FrameModule {
 public:
  static FrameRateMeter& Instance();

  // Starts afresh in the current World; a running measurement is dropped.
  void StartMeasurement(float sampleSeconds = 1.0f);
  // Ends the measurement; an empty report when none was running.
  FrameRateReport StopMeasurement();
  bool isMeasuring() const { return measuring_; }
  const std::vector<int>& samples() const { return report_.samples; }

  Event<int> onSample;

 private:
  FrameRateMeter() = default;
  void OnUpdate() override;

  bool measuring_ = false;
  float sampleSeconds_ = 1;
  FrameRateReport report_;
  int windowFrames_ = 0;
  double windowSeconds_ = 0;
};

}  // namespace eng
