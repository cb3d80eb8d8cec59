#pragma once
// The flamethrower, standing in until it burns: each flame object carries a FireGunItem with the
// damage it is handed, its side's layer and its switch; a started flame shows its plume and turns
// its trigger on. Its part (class Firegun) hands them the damage and the switches of the fight.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/WeaponBehaviour.hpp"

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

namespace Vornik::QV::GameItems {

class Firegun : public GameItem {
 public:
  std::vector<eng::Handle<eng::Object>> firegunColliders;  // each carries a FireGunItem and a collider
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;

 protected:
  void ExplosionToHIGH(bool& isPropCreated) override;
};

}  // namespace Vornik::QV::GameItems
