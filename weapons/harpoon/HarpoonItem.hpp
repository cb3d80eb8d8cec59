#pragma once
// The harpoon, standing in until it shoots: its behaviour keeps the damage of a catch and raises
// its launcher a random 0.5 to 0.7 s after it is set up. Its part (class Harpoon) hands it the
// damage and the switches of the fight.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/WeaponBehaviour.hpp"

class HarpoonItem : public WeaponBehaviour {
 public:
  float damage = 0;
  bool CanIShoot = false;
  bool IsLauncherRaised = false;
  void Setup(float damageValue);
};

namespace Vornik::QV::GameItems {

class Harpoon : public GameItem {
 public:
  std::vector<eng::Handle<HarpoonItem>> harpoonList;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;
};

}  // namespace Vornik::QV::GameItems
