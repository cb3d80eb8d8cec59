#pragma once
// The circular saws, standing in until they cut: each blade object carries a CircularSawItem with
// the damage it is handed and its switch. The short saw's part (class CircularSaw) and the long
// saw's (LongCircularSaw, whose blade shows and hides with its switch) hand them both.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/WeaponBehaviour.hpp"

class CircularSawItem : public WeaponBehaviour {
 public:
  float DamageAmount = 0;  // per second of contact
  bool CanDamage = false;
};

namespace Vornik::QV::GameItems {

class CircularSaw : public GameItem {
 public:
  std::vector<eng::Handle<eng::Object>> circulColliders;  // each carries a CircularSawItem
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;

 protected:
  void ExplosionToHIGH(bool& isPropCreated) override;
  void SetSawsDamage(float damage);
};

class LongCircularSaw : public CircularSaw {
 public:
  void SetActivate(bool _isActive) override;
};

}  // namespace Vornik::QV::GameItems
