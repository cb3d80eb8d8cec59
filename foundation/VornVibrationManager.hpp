#pragma once
// Every haptic pulse of the game goes through one static call with a named moment. At most one
// pulse passes per second of game time, and none while the per-user switch
// "Vibration_Active_key" holds anything but 0.
#include "engine/core/Handle.hpp"
#include "foundation/Singleton.hpp"

namespace eng::ui {
class Toggle;
}

namespace Vornik {

class VornVibrationManager : public Singleton<VornVibrationManager> {
 public:
  enum class VibrationType {
    none = 0,
    FireGun = 1,
    GridPut = 2,
    GridTrashBTN = 3,
    GridReturnInventory = 4,
    GridTikTik = 5,
    CircularSaw = 6,
    MissileExplosion = 7,
    ThornKillColliderHit = 8,
    SpearHit = 9,
    ButtonClick = 10,
    Fight = 11,
    Confetti = 12,
    GameOver = 13,
    GameCompleted = 14,
    GameItemDeath = 16,
  };

  static constexpr const char* vibration_DeActiveKey = "Vibration_Active_key";

  eng::Handle<eng::ui::Toggle> vibrationsToggle;
  float vibrationCoolDown = 1;  // seconds of game time between two accepted pulses
  float vibrationDelay = 0;     // game time before which further pulses are refused

  static void Vibrate(VibrationType type);
  void VibrateButton();
  static bool IsVibrationEnabled();
  static void EnableVibration();
  static void DisableVibration();
  void UpdateVibrationUI();

 protected:
  void Start() override;
};

}  // namespace Vornik
