#pragma once
// The hammer, standing in until it strikes: its behaviour keeps the damage of a swing and starts
// swinging a second after it is set up. Its part (class Hammer) hands it the damage; a stun does
// not stop a hammer, so the part keeps the base SetActivate.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/WeaponBehaviour.hpp"

class HammerItem : public WeaponBehaviour {
 public:
  float damage = 0;  // per swing hit
  bool IsSwinging = false;
  void Setup(float damageValue);
};

namespace Vornik::QV::GameItems {

class Hammer : public GameItem {
 public:
  std::vector<eng::Handle<HammerItem>> hammerList;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void DisableDamage() override;
  void EnableDamage() override;
};

}  // namespace Vornik::QV::GameItems
