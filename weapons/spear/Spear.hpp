#pragma once
// The spear: its damage trigger and its shaft animation hang on the part's events, bound in its
// template; the part raises them with its layer, its damage and its switches, and switches itself
// on a second after set-up.
#include "engine/core/Event.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/WeaponBehaviour.hpp"

namespace Vornik::QV::Weapon {

// The spear's damage trigger and its shaft animation; both follow the spear part's events, bound
// in the part template.
class SpearDamager : public WeaponBehaviour {};
class SpearAnimation : public WeaponBehaviour {};

}  // namespace Vornik::QV::Weapon

namespace Vornik::QV::GameItems {

class Spear : public GameItem {
 public:
  eng::Event<int> OnLayerSetup;
  eng::Event<float> OnDamageAmountSetup;
  eng::Event<> OnActivate;
  eng::Event<> OnDeactivate;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;
};

}  // namespace Vornik::QV::GameItems
