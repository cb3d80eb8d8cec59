/*
 * Turns named moments into haptic pulses behind two gates, the stored per-user switch and a
 * cool-down kept on the manager instance. Vibrate passes both before it looks the moment up in a
 * table, so its callers share the one cool-down. Start separately ties the toggle to the stored
 * switch: the toggle is first set from the key and from then on writes it.
 */
#include "foundation/VornVibrationManager.hpp"

#include <optional>
#include <string>

#include "engine/core/Routine.hpp"
#include "engine/core/Storage.hpp"
#include "engine/core/Time.hpp"
#include "engine/net/Device.hpp"
#include "engine/ui/Selectable.hpp"
#include "foundation/DebugExtensions.hpp"

namespace Vornik {

namespace {

using VibrationType = VornVibrationManager::VibrationType;

// A null name marks an index that is no moment; an empty haptic means the moment is logged but
// gives no pulse.
struct Moment {
  const char* name;
  std::optional<eng::HapticType> haptic;
};

// Indexed by the moment's value; 15 is not a moment.
constexpr Moment kMoments[] = {
    {"none", std::nullopt},
    {"FireGun", eng::HapticType::Light},
    {"GridPut", eng::HapticType::Light},
    {"GridTrashBTN", eng::HapticType::Soft},
    {"GridReturnInventory", eng::HapticType::Light},
    {"GridTikTik", eng::HapticType::Rigid},
    {"CircularSaw", eng::HapticType::Light},
    {"MissileExplosion", eng::HapticType::Light},
    {"ThornKillColliderHit", eng::HapticType::Light},
    {"SpearHit", eng::HapticType::Light},
    {"ButtonClick", eng::HapticType::Light},
    {"Fight", eng::HapticType::Soft},
    {"Confetti", eng::HapticType::Success},
    {"GameOver", eng::HapticType::Failure},
    {"GameCompleted", eng::HapticType::Success},
    {nullptr, std::nullopt},
    {"GameItemDeath", eng::HapticType::Medium},
};

const Moment* MomentOf(VibrationType type) {
  const int value = static_cast<int>(type);
  if (value < 0 || value >= static_cast<int>(std::size(kMoments)) || !kMoments[value].name) return nullptr;
  return &kMoments[value];
}

}  // namespace

void VornVibrationManager::Vibrate(VibrationType type) {
  if (!IsVibrationEnabled()) return;
  VornVibrationManager* manager = Instance();
  if (!manager) return;
  const float now = eng::Time::time();
  // With a cool-down of 1, a pulse at 10.0 refuses calls up to and including 11.0.
  if (now <= manager->vibrationDelay) return;
  // The cool-down starts before the lookup, so a moment without a haptic uses it up as well.
  manager->vibrationDelay = now + manager->vibrationCoolDown;

  const Moment* moment = MomentOf(type);
  const std::string name = moment ? moment->name : std::to_string(static_cast<int>(type));
  DebugExtensions::LogError("Vibrate: " + name, eng::Color::white());
  if (moment && moment->haptic) eng::Haptics::Play(*moment->haptic);
}

void VornVibrationManager::VibrateButton() { Vibrate(VibrationType::ButtonClick); }

// An unset key reads as 0, so vibration is on until it is turned off.
bool VornVibrationManager::IsVibrationEnabled() { return eng::Storage::GetInt(vibration_DeActiveKey, 0) == 0; }

void VornVibrationManager::EnableVibration() {
  eng::Storage::SetInt(vibration_DeActiveKey, 0);
  DebugExtensions::LogError("Vibration ENABLED!");
}

void VornVibrationManager::DisableVibration() {
  eng::Storage::SetInt(vibration_DeActiveKey, 5);
  DebugExtensions::LogError("Vibration DISABLED!");
}

void VornVibrationManager::UpdateVibrationUI() {
  // Setting the toggle without notice keeps this from calling the listener that writes the key
  // back.
  if (eng::ui::Toggle* toggle = vibrationsToggle.Get()) toggle->SetIsOnWithoutNotify(IsVibrationEnabled());
}

namespace {

// The toggle shows its scene state for the first second; only then does it mirror and drive the key.
eng::Routine BindToggle(VornVibrationManager& manager) {
  co_await eng::WaitForSeconds(1);
  manager.UpdateVibrationUI();
  if (eng::ui::Toggle* toggle = manager.vibrationsToggle.Get())
    toggle->onValueChanged.AddListener(&manager, [](bool on) {
      if (on)
        VornVibrationManager::EnableVibration();
      else
        VornVibrationManager::DisableVibration();
    });
}

}  // namespace

void VornVibrationManager::Start() { StartCoroutine(BindToggle(*this)); }

}  // namespace Vornik
