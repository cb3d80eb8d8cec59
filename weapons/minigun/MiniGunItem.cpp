#include "weapons/minigun/MiniGunItem.hpp"

#include "engine/core/Time.hpp"
#include "foundation/GameManager.hpp"
#include "truck/parts/PartClassSupport.hpp"

void MiniGunItem::PlayShotEnableRoutine() {
  After(1, [this] { IsFiring = true; });
}

void MiniGunItem::StopFiring() {
  IsFiring = false;
  coolDownEndTime = eng::Time::timeSinceLevelLoad() + coolDownTime;
}

// ---- the part

namespace Vornik::QV::GameItems {

void Minigun::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  ForEach(miniGuns, [this](MiniGunItem& m) {
    m.DamageAmount = damageValue;
    m.PlayShotEnableRoutine();
  });
}

void Minigun::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  ForEach(miniGuns, [_isActive](MiniGunItem& m) {
    m.CanIShoot = _isActive;
    // Either way the minigun drops into its cool-down.
    if (m.gameObject()->activeInHierarchy()) m.StopFiring();
  });
}

void Minigun::DisableDamage() { ForEach(miniGuns, [](MiniGunItem& m) { m.DamageAmount = 0; }); }

void Minigun::EnableDamage() { ForEach(miniGuns, [this](MiniGunItem& m) { m.DamageAmount = damageValue; }); }

}  // namespace Vornik::QV::GameItems
