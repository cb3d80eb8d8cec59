#pragma once
// The shotgun. Its behaviour fires bursts of three shots: the base turns to its firing pose, each
// shot sends one pellet pack out in a fan, ejects a spent cartridge, kicks the barrels back and
// the part with them, then the base turns back and a smoking cooldown runs before the next burst.
// Packs and cartridges are pooled, made on the behaviour's first frame; with the pool empty a shot
// goes without them. Whatever the shotgun has sent into the world goes with it when it is
// destroyed. Its part (class Shotgun) hands it the damage and the switches of the fight.
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/ui/Ease.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/WeaponBehaviour.hpp"

namespace eng {
class Animator;
class ParticleSystem;
class Rigidbody;
}  // namespace eng
class ShotgunBullets;

class ShotgunItem : public WeaponBehaviour {
 public:
  static constexpr int kShotsPerBurst = 3;
  static constexpr float kActivationDelayMin = 1;    // seconds
  static constexpr float kActivationDelayMax = 2.5f;  // seconds
  static constexpr const char* kShotTrigger = "Shot";

  float gunRecoilForce = 200;
  eng::Vector3 gunRecoilForceLimit{40000, 20000, 0};
  eng::Handle<GameItem> Item;
  eng::Handle<eng::Animator> anim;
  eng::Handle<eng::Object> cartridgeInstanceSlot;
  std::string cartridgePrefab;
  eng::Handle<eng::Object> bulletInstancePoint;
  std::string bulletPrefab;
  eng::Handle<eng::Object> shotgun_base;
  eng::Handle<eng::ParticleSystem> sparkFX;
  float coolDown = 3;  // s
  eng::Handle<eng::ParticleSystem> coolDownFX;
  eng::Vector3 shotgun_base_startEulerRotation;  // degrees, local
  float shotgun_base_StartRotateDuration = 0.5f;  // s
  eng::Vector3 shotgun_base_endEulerRotation;    // degrees, local
  float shotgun_base_EndRotateDuration = 0.5f;    // s
  int cartridgePoolLength = 5;
  float cartridgeFlyForce = 20;  // N·s
  float cartridgeTorque = 15;    // rad/s
  float cartridgeReturnToPoolDurationInSec = 1;
  int cartridgeOneShotCount = 1;
  float cartridgeInstanceCreateDurationInSec = 0.1f;
  int bulletPoolLength = 5;
  float bulletForce = 30;  // N·s per unit of fan direction
  float bulletReturnToPoolDurationInSec = 1;
  float bulletFireRadius = 0.5f;
  float missileDistanceToExplosion = 7;  // units
  float shotDurationInSec = 0.3f;
  std::vector<eng::Handle<eng::Object>> pipes;
  eng::Vector3 pipeStartPoint;  // only x is used
  float pipeMoveToStartDuration = 0.8f;
  eng::Ease pipeStartEase = eng::Ease::Unset;
  int pipeMoveStartCounter = 0;
  eng::Vector3 pipeEndPoint;  // only x is used
  float pipeMoveToEndDuration = 0.3f;
  eng::Ease pipeEndEase = eng::Ease::Unset;
  int pipeMoveEndCounter = 0;
  float Damage = 0;  // of one shot, shared by its pellets
  std::vector<eng::Handle<eng::Rigidbody>> cartridgeInstances;  // the pool; the front is taken
  std::vector<eng::Handle<ShotgunBullets>> bulletInstances;     // the pool; the front is taken
  bool isShotgunFire = false;  // a burst cycle runs, from the turn to fire until the turn back ends
  // On from the start, so a switch-off that comes before the first frame holds.
  bool IsEnable = true;
  eng::RoutineHandle shotgunCoolDownCoroutine;

  float BulletForce() const { return bulletForce; }
  float BulletReturnToPoolDurInSec() const { return bulletReturnToPoolDurationInSec; }
  float BulletFireRadius() const { return bulletFireRadius; }
  float MissileDistanceToExplosion() const { return missileDistanceToExplosion; }
  // Shots taken since the first frame, with or without pellets.
  int ShotsFired() const { return shotsFired_; }

  void SetDamage(float _damage) { Damage = _damage; }
  // A burst cycle a random 1 to 2.5 s from now, if the shotgun is still switched on then.
  void PlayShotgunActivation();
  // Starts a burst cycle unless one runs, while switched on, active and on a living part.
  void ActivateShotgun();
  // A spent pack back into the pool.
  void ReturnBulletToPool(ShotgunBullets& _bullet);
  // The front pack of the pool out of the muzzle (each shot sends one); nothing when it is empty.
  void FirePack();

  // Faces the opposing truck: as built for the player's side, turned about the vertical for the
  // enemy's, whose truck is mirrored, not turned. Everything it fires, ejects and kicks turns with it.
  void FaceSide(PlayerType side);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void FillPools();
  void TurnToFire();
  eng::Routine BurstRoutine();
  void Shot();
  void TurnBack();
  eng::Routine CoolDownRoutine();
  eng::Routine CartridgeRoutine();
  void EjectCartridge();
  eng::Routine CartridgeReturnRoutine(eng::Handle<eng::Rigidbody> cartridge);
  void KickBarrels();
  // Every pipe's local x to x; arrived is called at each pipe's arrival.
  void MovePipes(float x, float duration, eng::Ease ease, void (ShotgunItem::*arrived)());
  void OnPipeKicked();
  void OnPipeReturned();

  // Every pack and cartridge made, wherever they are now, so none outlives the shotgun.
  std::vector<eng::Handle<eng::Object>> madeObjects_;
  eng::Quaternion builtFacing_;
  int shotsFired_ = 0;
};

namespace Vornik::QV::GameItems {

class Shotgun : public GameItem {
 public:
  std::vector<eng::Handle<ShotgunItem>> shotgunList;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;
};

}  // namespace Vornik::QV::GameItems
