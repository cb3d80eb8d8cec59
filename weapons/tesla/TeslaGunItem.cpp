#include "weapons/tesla/TeslaGunItem.hpp"

#include "foundation/SharedTypes.hpp"
#include "foundation/GameManager.hpp"
#include "truck/parts/PartClassSupport.hpp"

void TeslaGunItem::Setup() {
  CanIShoot = true;
  After(1, [this] {
    if (IsFightLive() && IsPartAlive() && CanIShoot) IsStrikeCycleRunning = true;
  });
}

// ---- the part

namespace Vornik::QV::GameItems {

void Teslagun::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  const PlayerType target = _layer == Layers::PlayerLayer ? PlayerType::Enemy : PlayerType::Player;
  ForEach(teslaGunList, [this, target](TeslaGunItem& t) { t.SetDamage(damageValue)->SetTargetType(target)->Setup(); });
}

void Teslagun::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  ForEach(teslaGunList, [_isActive](TeslaGunItem& t) {
    t.CanIShoot = _isActive;
    if (_isActive) t.Setup();
  });
}

void Teslagun::DisableDamage() { ForEach(teslaGunList, [](TeslaGunItem& t) { t.SetDamage(0); }); }

void Teslagun::EnableDamage() { ForEach(teslaGunList, [this](TeslaGunItem& t) { t.SetDamage(damageValue); }); }

}  // namespace Vornik::QV::GameItems
