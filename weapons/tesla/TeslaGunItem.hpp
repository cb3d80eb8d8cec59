#pragma once
// The tesla gun sends an electric ball to the other truck's body. On arrival the ball strikes:
// the body takes the strike's damage and a shove straight up, and the whole struck truck is
// stunned for thunderResetDurationInSec: every one of its parts is switched off (its weapons stop)
// and its driving input reads 0. Then the stun ends, everything is switched on again, the ball
// comes home and the next ball follows coolDown later.
//
// The strike sequence: armed a second after the part's set-up or switch, it waits 3 s (coolDown
// after a strike), shows the ball at the gun, and thunderBeginMoveToTargetInSec later lets it go.
// In flight the ball homes in on the body: every frame a new 0.5 s move starts towards where the
// body stands then, and whichever comes first strikes, once: a completed move, or the ball within
// 1 unit of the body. With the defaults a ball is shown 4 s after the set-up and sets off 1 s
// later; after each strike the next ball is shown 1.5 + 4 s later.
//
// The end of a stun is the game manager's, not the gun's: it comes whatever happens to the gun or
// its ball meanwhile, and a side that has no body is never switched off. Each stun ends by itself,
// so a second stun started during a first is cut short by the first's end. The ball hangs on the
// struck body through the stun; it is the gun's all the same and is destroyed with it.
//
// Every stun and its end are logged as a part's death is: "VORN| The Enemy truck is stunned by
// TeslaGun at 6.20 s", "VORN| The Enemy truck is released at 7.70 s".
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/ui/Tween.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/WeaponBehaviour.hpp"

namespace eng {
class ParticleSystem;
}

// The ball: its glow while it is at the gun and in flight, its discharge on the struck truck.
class TeslaGunThunder : public eng::Component {
 public:
  TeslaGunThunder() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }
  eng::Handle<eng::ParticleSystem> electricBallFX;
  eng::Handle<eng::ParticleSystem> electricFX;

  // On: shown and played with its children. Off: stopped, and out of sight once it has stopped.
  static void SetEnableFX(eng::ParticleSystem* fx, bool isEnable);
  void SetEnableElectricBallFX(bool isEnable) { SetEnableFX(electricBallFX.Get(), isEnable); }
  void SetEnableElectricFX(bool isEnable) { SetEnableFX(electricFX.Get(), isEnable); }
};

class TeslaGunItem : public WeaponBehaviour {
 public:
  eng::Handle<GameItem> item;  // found upwards on creation
  eng::Handle<TeslaGunThunder> thunder;
  float coolDown = 4;
  float thunderBeginMoveToTargetInSec = 1;
  float thunderResetDurationInSec = 1.5f;
  float damage = 0;
  PlayerType targetPlayerType = PlayerType::Player;
  eng::RoutineHandle workCoroutine;
  eng::RoutineHandle thunderResetCoroutine;  // hosted on the game manager
  eng::Handle<eng::Object> thunderTarget;
  bool isThunderMoveEnable = false;
  eng::Vector3 thunderBeginPos{0, 1, 0};
  bool CanIShoot = true;
  eng::Tween thunderTween;

  static constexpr float kStrikeReach = 1;     // units from the body at which the ball strikes
  static constexpr float kMoveDuration = 0.5f;  // seconds of each homing move

  // The push base of a strike: the tuning's tesla push.
  static float explosionForce();

  TeslaGunItem* SetDamage(float _damage) {
    damage = _damage;
    return this;
  }
  TeslaGunItem* SetTargetType(PlayerType _targetPlayerType) {
    targetPlayerType = _targetPlayerType;
    return this;
  }
  // Armed: a strike sequence starts a second from now.
  void Setup();
  void PlayGun();
  // The end of a stun this gun struck: the ball comes home out of sight and, while the fight runs
  // and the part lives, the next strike sequence starts with a wait of coolDown.
  void ReturnBall();
  // The ball is shown: at the gun, on its way or on a struck body.
  bool IsBallOut() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static constexpr const char* kPlayGun = "PlayGun";
  static constexpr float kFirstWait = 3;

  eng::Routine StrikeSequence(float firstWait);
  void RestartStrikeSequence(float firstWait);
  void MoveBall();
  void Strike();
  void HideBall();
};

namespace Vornik::QV::GameItems {

class Teslagun : public GameItem {
 public:
  std::vector<eng::Handle<TeslaGunItem>> teslaGunList;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;
};

}  // namespace Vornik::QV::GameItems
