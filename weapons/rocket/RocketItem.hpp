#pragma once
// The rocket launcher. Once enabled (a random 2 to 4 s after its part's set-up) and while the fight
// runs, it takes a rocket from its pool, grows it in the rack while tilting the rack up (2 s),
// launches it 0.5 s later, tilts back (0.5 s after the launch, over 0.5 s) and rests
// missileFire_Interval before the next cycle: a rocket leaves 2.5 s into a cycle, and a cycle
// starts every 6.5 s. Its part (class Rocket) hands it the damage and the switches of the fight.
//
// Its rockets are made once, on its first frame, and live in its pool between flights. What it
// sent into the world goes with it: a launcher destroyed takes every rocket it made along, flying
// or pooled, so no rocket is ever left with a launcher that is gone.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/IGUN.hpp"
#include "weapons/WeaponBehaviour.hpp"

class RocketMissile;

class RocketItem : public WeaponBehaviour, public IGUN {
 public:
  static constexpr float kEnableDelayMin = 2;  // seconds from the part's set-up to launching enabled
  static constexpr float kEnableDelayMax = 4;
  static constexpr float kRaisedTilt = -45;   // degrees about the rack's own z while a rocket leaves
  static constexpr float kLaunchPause = 0.5f;  // seconds between the tilt's end and the launch, and after it
  static constexpr float kTiltBackSeconds = 0.5f;

  float gunRecoilForce = 200;
  eng::Vector3 gunRecoilForceLimit{40000, 20000, 0};
  eng::Handle<GameItem> Item;                // found upwards on the first frame when unset
  eng::Handle<eng::Object> rotatable;        // the rack that tilts
  float rotatableRotateDuration = 2;         // s: the tilt up, and a new rocket's growth
  eng::Handle<eng::Object> missileInstancePoint;  // where rockets rest
  std::string prefab;                        // the rocket's object template
  int missilePoolLength = 2;
  float missileFire_Interval = 3;            // s of rest after a cycle
  float missileFireTime = 0;                 // time since scene load at which the next cycle may start
  bool isRocketEnable = false;
  bool isRotatableRun = false;               // a cycle runs
  std::deque<eng::Handle<RocketMissile>> MissilePool;  // first in, first out
  float DamageAmount = 0;                    // of one rocket
  bool CanIShoot = true;                     // the activation switch

  float Damage() const override { return DamageAmount; }
  // Every rocket this launcher made, in the order made.
  const std::vector<eng::Handle<RocketMissile>>& Rockets() const { return rockets_; }

  // Enables launching a random 2 to 4 s from now (a delayed call of EnableRocket).
  void PlayRocketEnableRoutine();
  // Launching enabled and switched on, if this object is active and its part still lives.
  void EnableRocket();
  // The rocket rests in the rack again, hidden and at rest, queued for a later cycle. A rocket
  // already queued is not queued twice; with the rack gone the rocket is destroyed.
  void ReturnMissileToPool(RocketMissile& missile);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void FillPool();
  void StartCycle();
  eng::Routine LaunchRoutine(eng::Handle<RocketMissile> rocket);

  std::vector<eng::Handle<RocketMissile>> rockets_;
};

namespace Vornik::QV::GameItems {

class Rocket : public GameItem {
 public:
  std::vector<eng::Handle<RocketItem>> rockets;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;
};

}  // namespace Vornik::QV::GameItems
