#pragma once
// The laser, standing in until it shines: its beam keeps the damage it is handed and its side's
// layer, and may shoot a random 1 to 2 s after it is switched on. Its part (class Laser) hands it
// the damage and the switches of the fight.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/WeaponBehaviour.hpp"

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

namespace Vornik::QV::GameItems {

class Laser : public GameItem {
 public:
  std::vector<eng::Handle<LaserBeam>> laserBeams;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;
};

}  // namespace Vornik::QV::GameItems
