#pragma once
// The cannon. Its behaviour keeps its barrel turned towards the opposing truck's body and fires
// one missile every missileInstance_Interval while the fight runs, kicking its part back at each
// shot. Its missiles are made once, on its first frame, and come back to the muzzle after each
// launch; with all of them in flight a shot is skipped. Its part (class Gun) hands it the damage
// and the switches of the fight.
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/IGUN.hpp"

class Missile;

class GunItem : public eng::Component, public IGUN {
 public:
  static constexpr int PlayerMissileLayer = 13;
  static constexpr int EnemyMissileLayer = 14;
  static constexpr float kFirstFrameMissileForce = 15;
  static constexpr float kShootDelay = 1;  // seconds from the first frame to CanIShoot

  float gunRecoilForce = 250;
  eng::Vector3 gunRecoilForceLimit{40000, 20000, 0};
  eng::Handle<eng::Object> missileInstancePoint;
  std::string missilePrefab;
  eng::Handle<eng::Object> gunRotatablePiece;
  eng::Handle<GameItem> Item;
  bool IsMissileFireActive = false;
  bool CanIShoot = false;
  float missileInstance_Interval = 1;
  float MissileForce = 500;
  float fireTime = 0;
  float DamageAmount = 50;
  float limitRotMinX = -90;
  float limitRotMaxX = -80;
  eng::Handle<eng::Object> target;
  eng::Vector3 offsetRotation{0, 270, 0};
  int missilePoolLength = 5;

  float Damage() const override { return DamageAmount; }
  const std::vector<eng::Handle<Missile>>& Pool() const { return pool_; }

  // Launches one missile from the pool (the fire clock calls it); false when none was free.
  bool CreateNewMissile();
  // Turns the barrel at the target, within the barrel's pitch range (the fire clock calls it).
  void Aim();
  // Kept for the barrel set-ups that clamp a full turn; nothing calls it.
  static float ClampAngle(float angle, float min, float max);

  void Start() override;
  void Update() override;

 private:
  void FindTarget();
  void FillPool();
  Missile* FreeMissile() const;

  std::vector<eng::Handle<Missile>> pool_;
};

namespace Vornik::QV::GameItems {

class Gun : public GameItem {
 public:
  static constexpr float kEnemyAimCorrectionY = -80;

  std::vector<eng::Handle<GunItem>> guns;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;

 protected:
  void ExplosionToHIGH(bool& isPropCreated) override;
};

}  // namespace Vornik::QV::GameItems
