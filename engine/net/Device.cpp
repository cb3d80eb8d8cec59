/*
 * Answers questions about the device and routes haptic pulses to a replaceable backend.
 * Reachability comes from an override if one is set, otherwise from a fresh scan of the network
 * interfaces on each call. The identifier is read from storage and checked for form, and is
 * generated and stored only when that check fails. The override and the backend live in
 * function-local statics, created on first use and shared by all callers.
 */
#include "engine/net/Device.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <random>

#include "engine/core/Log.hpp"
#include "engine/core/Storage.hpp"

namespace eng {

namespace {

constexpr const char* kIdentifierKey = "eng.device_unique_id";

std::optional<Reachability>& Override() {
  static std::optional<Reachability> value;
  return value;
}

bool LocalNetworkUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    // An interface may have no address at all, so the null test must come before the family is
    // read below.
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
    const int family = a->ifa_addr->sa_family;
    up = family == AF_INET || family == AF_INET6;
  }
  // The scan may stop early, but the whole list is freed from its head.
  freeifaddrs(list);
  return up;
}

// Accepts only lowercase digits, the same alphabet the generator writes; an uppercase identifier
// would be replaced.
bool IsIdentifier(const std::string& s) {
  if (s.size() != 32) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::unique_ptr<HapticsBackend>& HapticsSlot() {
  static std::unique_ptr<HapticsBackend> backend = std::make_unique<RecordingHaptics>();
  return backend;
}

}  // namespace

Reachability Device::reachability() {
  if (Override()) return *Override();
  return LocalNetworkUp() ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
}

void Device::SetReachabilityOverride(std::optional<Reachability> value) { Override() = value; }

std::string Device::uniqueIdentifier() {
  std::string id = Storage::GetString(kIdentifierKey);
  if (IsIdentifier(id)) return id;
  if (!id.empty()) Log::Warning("The stored device identifier is malformed; making a new one");
  std::random_device entropy;
  static constexpr char kHex[] = "0123456789abcdef";
  id.clear();
  for (int i = 0; i < 8; ++i) {
    const unsigned word = entropy();
    // Takes the low 16 bits of each word, lowest nibble first: a word ending in 0x1234 adds
    // "4321". Eight words of four digits make the 32 that IsIdentifier demands.
    for (int nibble = 0; nibble < 4; ++nibble) id.push_back(kHex[(word >> (nibble * 4)) & 0xF]);
  }
  Storage::SetString(kIdentifierKey, id);
  return id;
}

const char* HapticName(HapticType type) {
  switch (type) {
    case HapticType::Light: return "Light";
    case HapticType::Medium: return "Medium";
    case HapticType::Heavy: return "Heavy";
    case HapticType::Soft: return "Soft";
    case HapticType::Rigid: return "Rigid";
    case HapticType::Success: return "Success";
    case HapticType::Failure: return "Failure";
    case HapticType::Warning: return "Warning";
    case HapticType::Selection: return "Selection";
  }
  return "Unknown";
}

void RecordingHaptics::Play(HapticType type) {
  Log::Info(std::string("Haptic: ") + HapticName(type));
  if (played_.size() >= kKept) played_.erase(played_.begin());
  played_.push_back(type);
}

void Haptics::Play(HapticType type) { HapticsSlot()->Play(type); }

HapticsBackend& Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
  // The slot is never left empty, so Play needs no null check. The previous backend is destroyed
  // here, and references to it obtained earlier become invalid.
  HapticsSlot() = backend ? std::move(backend) : std::make_unique<RecordingHaptics>();
  return *HapticsSlot();
}

HapticsBackend& Haptics::backend() { return *HapticsSlot(); }

}  // namespace eng
