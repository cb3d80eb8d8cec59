/*
 * Turns the part's set-up, switches and damage changes into events, so whatever is bound to them
 * needs no call of its own.
 */
#include "weapons/spear/Spear.hpp"

#include "foundation/GameManager.hpp"
#include "truck/parts/PartClassSupport.hpp"

namespace Vornik::QV::GameItems {

void Spear::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  OnLayerSetup(_layer);
  OnDamageAmountSetup(damageValue);
  OnSetupCallback();
  AfterStartDelay(*this, [this] { SetActivate(true); });
}

void Spear::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  _isActive ? OnActivate() : OnDeactivate();
}

// Sends 0 but leaves damageValue alone, which is what lets EnableDamage bring the full amount
// back.
void Spear::DisableDamage() { OnDamageAmountSetup(0); }

void Spear::EnableDamage() { OnDamageAmountSetup(damageValue); }

}  // namespace Vornik::QV::GameItems
