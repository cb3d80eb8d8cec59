#pragma once
// The minigun fires a stream in bursts: firingTime of fire, cooldownTime of cooling, and again.
// The stream is a ray from the muzzle along its right axis, drawn as a two-point line with a
// scrolling texture that shoots out to where the ray ends when a burst starts and collapses
// towards the impact when it ends. Every hit tick of a burst damages the part the ray strikes by
// DamageAmount x the frame's length, so with ticks on every frame (missileInstance_Interval 0) the
// gun deals DamageAmount a second; it pushes the other truck's body at most every
// damageForceInterval of the game clock, without a limit, and kicks its own part back at most
// every recoilRate. The barrels glow from cold to hot over a burst and cool over the rest.
//
// Burst and tick timers count time since the scene loaded; the push and recoil throttles count
// the game clock. The gun arms a second after its part is set up and fires its first burst a
// random 2 to 4 s later; a switch of its part ends the burst running and starts the cooling, and
// its part's death collapses the stream and silences it for good.
//
// The line and the impact effect leave the gun's part while a stream collapses; they are the
// gun's own all the same and are destroyed with it.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Tween.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/IGUN.hpp"
#include "weapons/WeaponBehaviour.hpp"

namespace eng {
class Animator;
class LineRenderer;
class ParticleSystem;
}  // namespace eng
class MinigunGetHot;

class MiniGunItem : public WeaponBehaviour, public IGUN {
 public:
  // Where a ray test ended: the world point of the hit, or of the ray's end when nothing was struck.
  struct StreamEnd {
    eng::Vector3 point;
    bool struck = false;
  };

  float damageForceInterval = 0.5f;
  float damageForceTime = 0;  // game clock
  float gunRecoilForce = 100;
  float recoilRate = 0.1f;
  eng::Vector3 gunRecoilForceLimit{40000, 20000, 0};
  float recoilPauseDuration = 0;  // game clock
  eng::Handle<eng::Object> missileInstancePoint;
  eng::Handle<eng::LineRenderer> missileRenderer;
  eng::Handle<eng::Animator> anim;
  eng::Handle<eng::ParticleSystem> explosionFX;
  eng::Handle<GameItem> Item;
  bool IsMissileFireActive = false;
  bool CanIShoot = false;
  float missileInstance_Interval = 1;
  float missileTime = 0;
  float DamageAmount = 50;
  float maxDistance = 100;
  float missileStartDuration = 0.1f;
  float offsetSpeed = 5;
  bool isMissileInTheEnd = false;
  float offsetX = 0;
  float firingTime = 2;
  float fireTimer = 0;
  bool isFiring = false;
  bool isCooldown = false;
  float cooldownTime = 1;
  float cooldownTimer = 0;
  float missileStopMinDistance = 15;
  float missileStopMinDuration = 0.5f;
  eng::Vector3 missileEndPoint;  // muzzle space
  eng::Handle<eng::ParticleSystem> coolDownFX;
  eng::Handle<eng::ParticleSystem> minigunFiringFX;
  eng::Handle<MinigunGetHot> minigunGetHotGraphic;

  float Damage() const override { return DamageAmount; }
  // The push base of a hit: the tuning's minigun push.
  static float explosionForce();

  // Arms the gun a second from now (its part's set-up calls it).
  void PlayShotEnableRoutine();
  void ActivateRoutine();
  void ShotEnableRoutine();
  // Ends the burst running and starts the cooling (its part's switches call it).
  void StopFiring();

  // The ray test from the muzzle: a struck part takes the tick's damage and the other truck may
  // be pushed.
  StreamEnd GetHitPoint();
  // A hit tick: the ray test, and the stream and the impact effect moved to where it ended.
  void CreateRaycast();
  void StartFire();
  void StopFire();
  // The collapse time of a stream of that length.
  float CollapseDuration(float length) const;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static constexpr const char* kActivateRoutine = "ActivateRoutine";
  static constexpr const char* kShotEnableRoutine = "ShotEnableRoutine";

  void Fire();
  void Die();
  void Recoil();
  void PushAt(const GameItem& struck, eng::Vector3 point);
  // A world point in the muzzle's space, which is the line's while it streams.
  eng::Vector3 InMuzzleSpace(eng::Vector3 world) const;
  void PlaceLineAtMuzzle();
  void SetTiling(float x);
  void SetOffset(float x);
  void ShowImpactAt(eng::Vector3 world);
  // The stream's fade: alpha key 1's time runs to 0, key 1 taking the colour's alpha there.
  void FadeStream(float duration);
  void KillStreamTweens();
  eng::Transform* HomeParent() const;

  std::vector<eng::Tween> streamTweens_;
};

namespace Vornik::QV::GameItems {

class Minigun : public GameItem {
 public:
  std::vector<eng::Handle<MiniGunItem>> miniGuns;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;
};

}  // namespace Vornik::QV::GameItems
