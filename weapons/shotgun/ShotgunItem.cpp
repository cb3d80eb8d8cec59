#include "weapons/shotgun/ShotgunItem.hpp"

#include "engine/core/Random.hpp"
#include "foundation/GameManager.hpp"
#include "truck/parts/PartClassSupport.hpp"

void ShotgunItem::PlayShotgunActivation() {
  if (!gameObject()->activeInHierarchy()) return;
  After(eng::Random::Range(1.0f, 2.5f), [this] {
    if (IsEnable) IsShotCycleRunning = true;
  });
}

// ---- the part

namespace Vornik::QV::GameItems {

void Shotgun::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  ForEach(shotgunList, [this](ShotgunItem& s) {
    s.SetDamage(damageValue);
    s.PlayShotgunActivation();
  });
}

void Shotgun::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  ForEach(shotgunList, [_isActive](ShotgunItem& s) {
    s.IsEnable = _isActive;
    s.PlayShotgunActivation();
  });
}

void Shotgun::DisableDamage() { ForEach(shotgunList, [](ShotgunItem& s) { s.SetDamage(0); }); }

void Shotgun::EnableDamage() { ForEach(shotgunList, [this](ShotgunItem& s) { s.SetDamage(damageValue); }); }

}  // namespace Vornik::QV::GameItems
