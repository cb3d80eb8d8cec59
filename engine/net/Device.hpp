#pragma once
// Facts about the device the game runs on, and its haptic feedback. The application's identifier,
// version and external links are in engine/core/Application.hpp.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

class Device {
 public:
  // On the desktop: the local network when some interface other than loopback is up with an
  // address, else not reachable. A desktop has no carrier network.
  static Reachability reachability();
  // Replaces the probe (tests, a simulated loss of network); none restores it.
  static void SetReachabilityOverride(std::optional<Reachability> value);

  // A random identifier made on first use and kept in the per-user storage, so it stays the same
  // for one data folder and says nothing about the machine. 32 hex digits.
  static std::string uniqueIdentifier();
};

// Preset haptic patterns, as phones offer them.
enum class HapticType { Light, Medium, Heavy, Soft, Rigid, Success, Failure, Warning, Selection };

const char* HapticName(HapticType type);

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  virtual void Play(HapticType type) = 0;
};

// The desktop's haptics: a log line per pulse and the latest pulses kept for tests.
class RecordingHaptics : public HapticsBackend {
 public:
  static constexpr size_t kKept = 256;
  void Play(HapticType type) override;
  const std::vector<HapticType>& played() const { return played_; }
  void Clear() { played_.clear(); }

 private:
  std::vector<HapticType> played_;
};

class Haptics {
 public:
  static void Play(HapticType type);
  // Returns the new backend; none restores a fresh RecordingHaptics (the default).
  static HapticsBackend& SetBackend(std::unique_ptr<HapticsBackend> backend);
  static HapticsBackend& backend();
};

}  // namespace eng
