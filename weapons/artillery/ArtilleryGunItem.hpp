#pragma once
// The artillery gun, standing in until it fires: its behaviour keeps the damage it is handed and
// its switch, starts its fire cycle a second after it is armed and tilts its barrel back when
// stopped. Its part (class Artillerygun) hands it the damage and the switches of the fight.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/WeaponBehaviour.hpp"

class ArtilleryGunItem : public WeaponBehaviour {
 public:
  float damage = 0;       // per hit
  bool CanShoot = false;
  bool IsFireCycleRunning = false;
  eng::Handle<eng::Object> target;  // the opposing body it aims at
  eng::Handle<eng::Object> barrel;  // tilted back to z 0 when stopped

  ArtilleryGunItem* SetDamageValue(float damageValue);
  void SetupToFire();
  void Stop();
};

namespace Vornik::QV::GameItems {

class Artillerygun : public GameItem {
 public:
  std::vector<eng::Handle<ArtilleryGunItem>> artilleryGunsList;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;
};

}  // namespace Vornik::QV::GameItems
