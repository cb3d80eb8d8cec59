/*
 * Passes the part's upgraded damage and its switch down to the harpoons, each of which may shoot
 * and has its launcher up after a short random delay.
 */
#include "weapons/harpoon/HarpoonItem.hpp"

#include "engine/core/Random.hpp"
#include "foundation/GameManager.hpp"
#include "truck/parts/PartClassSupport.hpp"

void HarpoonItem::Setup(float damageValue) {
  damage = damageValue;
  After(eng::Random::Range(0.5f, 0.7f), [this] {
    CanIShoot = true;
    IsLauncherRaised = true;
  });
}

// ---- the part

namespace Vornik::QV::GameItems {

void Harpoon::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  ForEach(harpoonList, [this](HarpoonItem& h) { h.Setup(damageValue); });
}

void Harpoon::SetActivate(bool _isActive) {
  // Returning here leaves both the base part and its harpoons as they were.
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  ForEach(harpoonList, [_isActive](HarpoonItem& h) { h.CanIShoot = _isActive; });
}

// Only the harpoons' copies go to zero; damageValue stays, so EnableDamage can put the same figure
// back.
void Harpoon::DisableDamage() { ForEach(harpoonList, [](HarpoonItem& h) { h.damage = 0; }); }

void Harpoon::EnableDamage() { ForEach(harpoonList, [this](HarpoonItem& h) { h.damage = damageValue; }); }

}  // namespace Vornik::QV::GameItems
