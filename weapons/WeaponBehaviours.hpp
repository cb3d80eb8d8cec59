#pragma once
// The weapon and helper behaviours as the part classes drive them: the damage they are handed,
// the switches that arm and stop them, and their set-up delays. Aiming, firing, hitting and pushing
// come with the weapons themselves; here each behaviour only keeps the state a part sets and
// reports when its delayed start has come. Every delayed start runs only while the behaviour's
// object is still active (the routine dies with the object's activation) and its part, if it has
// one, has not died meanwhile: a dead part's weapon never comes on.
#include <functional>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "truck/parts/GameItemTypes.hpp"

class GameItem;

// Shared by the behaviours: where they sit and what they may wait on.
class WeaponBehaviour : public eng::Component {
 public:
  // The part this behaviour belongs to (on its object or a parent), or none.
  GameItem* Part() const;
  bool IsPartAlive() const;
  static bool IsFightLive();

 protected:
  // Runs action after `seconds` of game time, unless this object is deactivated or destroyed, or
  // its part dies, first.
  void After(float seconds, std::function<void()> action);
};

class ArtilleryGunItem : public WeaponBehaviour {
 public:
  float damage = 0;       // per hit
  bool CanShoot = false;
  bool IsFireCycleRunning = false;
  eng::Handle<eng::Object> target;  // the opposing body it aims at
  eng::Handle<eng::Object> barrel;  // tilted back to z 0 when stopped

  ArtilleryGunItem* SetDamageValue(float damageValue);
  void SetupToFire();
  void Stop();
};

class BlazerItem : public WeaponBehaviour {
 public:
  std::vector<eng::Handle<eng::Object>> cutters;
  float cutterDamage = 0;  // per second
  float coolDown = 3;
  bool IsEnable = true;
  bool IsOpen = false;

  void Setup(float damage);
  void SetDamage(float damage) { cutterDamage = damage; }
  void ActivateBlazer();
  void OnBlazerRotateAnimationStoped();
};

class CircularSawItem : public WeaponBehaviour {
 public:
  float DamageAmount = 0;  // per second of contact
  bool CanDamage = false;
};

class FireGunItem : public WeaponBehaviour {
 public:
  int ItemLayer = 0;
  float DamageAmount = 0;  // per second
  bool IsFireActive = false;
  bool IsEnemyAnimation = false;
  bool IsFiring = false;
  eng::Handle<eng::Component> fireCollider;
  eng::Handle<eng::Object> flame;

  void SetFireActive(bool isActive) { IsFireActive = isActive; }
  void SetJointReverseAnimation() { IsEnemyAnimation = true; }
  void StartFire();
  void StopFire();
};

class HammerItem : public WeaponBehaviour {
 public:
  float damage = 0;  // per swing hit
  bool IsSwinging = false;
  void Setup(float damageValue);
};

class HarpoonItem : public WeaponBehaviour {
 public:
  float damage = 0;
  bool CanIShoot = false;
  bool IsLauncherRaised = false;
  void Setup(float damageValue);
};

class LaserBeam : public WeaponBehaviour {
 public:
  float DamageAmount = 0;  // per second
  int Layer = 0;
  bool IsActive = false;
  bool CanShoot = false;
  bool IsStopAnimationPlayed = false;
  void ActivateLaser();
  void DeactivateLaser();
};

class MiniGunItem : public WeaponBehaviour {
 public:
  float DamageAmount = 0;
  bool CanIShoot = false;
  bool IsFiring = false;
  float coolDownTime = 2;
  float coolDownEndTime = 0;  // time since level load
  void PlayShotEnableRoutine();
  void StopFiring();
};

class NosItem : public WeaponBehaviour {
 public:
  bool IsNosEnable = false;
  eng::Handle<eng::Object> body;  // its side's body part
  void PlayNosEnableRoutine();
};

class RocketItem : public WeaponBehaviour {
 public:
  float DamageAmount = 0;
  bool CanIShoot = false;
  void PlayRocketEnableRoutine();
};

class ShotgunItem : public WeaponBehaviour {
 public:
  float damage = 0;
  bool IsEnable = false;
  bool IsShotCycleRunning = false;
  void SetDamage(float damageValue) { damage = damageValue; }
  void PlayShotgunActivation();
};

class TeslaGunItem : public WeaponBehaviour {
 public:
  float damage = 0;
  PlayerType targetPlayerType = PlayerType::Enemy;
  bool CanIShoot = false;
  bool IsStrikeCycleRunning = false;
  TeslaGunItem* SetDamage(float damageValue) {
    damage = damageValue;
    return this;
  }
  TeslaGunItem* SetTargetType(PlayerType type) {
    targetPlayerType = type;
    return this;
  }
  void Setup();
};

// Listens to the shield part's set-up (bound in the part template).
class ShieldItem : public WeaponBehaviour {};

namespace Vornik::QV::Weapon {

// The spear's damage trigger and its shaft animation; both follow the spear part's events, bound
// in the part template.
class SpearDamager : public WeaponBehaviour {};
class SpearAnimation : public WeaponBehaviour {};

}  // namespace Vornik::QV::Weapon
