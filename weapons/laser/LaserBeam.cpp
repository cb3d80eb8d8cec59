#include "weapons/laser/LaserBeam.hpp"

#include "engine/core/Random.hpp"
#include "foundation/GameManager.hpp"
#include "truck/parts/PartClassSupport.hpp"

void LaserBeam::ActivateLaser() {
  IsActive = true;
  CanShoot = false;
  After(eng::Random::Range(1.0f, 2.0f), [this] { CanShoot = true; });
}

void LaserBeam::DeactivateLaser() {
  IsActive = false;
  IsStopAnimationPlayed = true;
}

// ---- the part

namespace Vornik::QV::GameItems {

void Laser::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  ForEach(laserBeams, [this, _layer](LaserBeam& beam) {
    beam.DamageAmount = damageValue;
    beam.Layer = _layer;
    beam.ActivateLaser();
  });
}

void Laser::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  ForEach(laserBeams, [_isActive](LaserBeam& beam) { _isActive ? beam.ActivateLaser() : beam.DeactivateLaser(); });
}

void Laser::DisableDamage() { ForEach(laserBeams, [](LaserBeam& beam) { beam.DamageAmount = 0; }); }

void Laser::EnableDamage() { ForEach(laserBeams, [this](LaserBeam& beam) { beam.DamageAmount = damageValue; }); }

}  // namespace Vornik::QV::GameItems
