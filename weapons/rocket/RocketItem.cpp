#include "weapons/rocket/RocketItem.hpp"

#include "engine/core/Random.hpp"
#include "foundation/GameManager.hpp"
#include "truck/parts/PartClassSupport.hpp"

void RocketItem::PlayRocketEnableRoutine() {
  After(eng::Random::Range(2.0f, 4.0f), [this] { CanIShoot = true; });
}

// ---- the part

namespace Vornik::QV::GameItems {

void Rocket::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  ForEach(rockets, [this](RocketItem& r) {
    r.DamageAmount = damageValue;
    r.PlayRocketEnableRoutine();
  });
}

void Rocket::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  ForEach(rockets, [_isActive](RocketItem& r) { r.CanIShoot = _isActive; });
}

void Rocket::DisableDamage() { ForEach(rockets, [](RocketItem& r) { r.DamageAmount = 0; }); }

void Rocket::EnableDamage() { ForEach(rockets, [this](RocketItem& r) { r.DamageAmount = damageValue; }); }

}  // namespace Vornik::QV::GameItems
