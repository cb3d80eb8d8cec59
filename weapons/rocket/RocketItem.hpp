#pragma once
// The rocket launcher, standing in until it launches: its behaviour keeps the damage it is handed
// and may launch a random 2 to 4 s after it is set up. Its part (class Rocket) hands it the damage
// and the switches of the fight.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/WeaponBehaviour.hpp"

class RocketItem : public WeaponBehaviour {
 public:
  float DamageAmount = 0;
  bool CanIShoot = false;
  void PlayRocketEnableRoutine();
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
