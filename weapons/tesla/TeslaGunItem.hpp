#pragma once
// The tesla gun, standing in until it strikes: its behaviour keeps the damage of a strike and the
// side it strikes, and starts its strike cycle a second after it is armed, while the fight runs
// and its part lives. Its part (class Teslagun) hands it the damage, the side and the switches.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/WeaponBehaviour.hpp"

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
