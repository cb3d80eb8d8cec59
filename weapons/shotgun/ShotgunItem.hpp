#pragma once
// The shotgun, standing in until it fires: its behaviour keeps the damage it is handed and its
// switch, and starts its shot cycle a random 1 to 2.5 s after it is armed, if still switched on.
// Its part (class Shotgun) hands it the damage and the switches of the fight.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/WeaponBehaviour.hpp"

class ShotgunItem : public WeaponBehaviour {
 public:
  float damage = 0;
  bool IsEnable = false;
  bool IsShotCycleRunning = false;
  void SetDamage(float damageValue) { damage = damageValue; }
  void PlayShotgunActivation();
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
