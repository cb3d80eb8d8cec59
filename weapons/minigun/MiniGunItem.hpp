#pragma once
// The minigun, standing in until it fires: its behaviour keeps the damage it is handed and its
// switch, starts firing a second after it is set up and drops into its cool-down when stopped.
// Its part (class Minigun) hands it the damage and the switches of the fight.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/WeaponBehaviour.hpp"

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
