#include "weapons/hammer/HammerItem.hpp"

#include "foundation/GameManager.hpp"
#include "truck/parts/PartClassSupport.hpp"

void HammerItem::Setup(float damageValue) {
  damage = damageValue;
  After(1, [this] { IsSwinging = true; });
}

// ---- the part

namespace Vornik::QV::GameItems {

void Hammer::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  ForEach(hammerList, [this](HammerItem& h) { h.Setup(damageValue); });
}

void Hammer::DisableDamage() { ForEach(hammerList, [](HammerItem& h) { h.damage = 0; }); }

void Hammer::EnableDamage() { ForEach(hammerList, [this](HammerItem& h) { h.damage = damageValue; }); }

}  // namespace Vornik::QV::GameItems
