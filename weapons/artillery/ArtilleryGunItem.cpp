#include "weapons/artillery/ArtilleryGunItem.hpp"

#include "engine/core/Math.hpp"
#include "engine/core/Time.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/VornExtensions.hpp"
#include "truck/parts/PartClassSupport.hpp"

ArtilleryGunItem* ArtilleryGunItem::SetDamageValue(float damageValue) {
  damage = damageValue;
  return this;
}

void ArtilleryGunItem::SetupToFire() {
  CanShoot = true;
  After(1, [this] {
    const Vornik::GameManager* manager = Vornik::GameManager::Instance();
    const GameItem* part = Part();
    if (manager && part) {
      target = part->PlayerTYPE == PlayerType::Player ? manager->EnemyBody : manager->PlayerBody;
    }
    IsFireCycleRunning = true;
  });
}

void ArtilleryGunItem::Stop() {
  CanShoot = false;
  IsFireCycleRunning = false;
  StopAllCoroutines();
  if (!barrel) return;
  // The barrel tilts back to level over a second.
  eng::Handle<eng::Object> tilted = barrel;
  const float startZ = tilted->transform().localEulerAngles().z;
  VornExtensions::StartCoroutine(
      [](eng::Handle<eng::Object> b, float fromZ) -> eng::Routine {
        for (float t = 0; t < 1 && b;) {
          t += eng::Time::deltaTime();
          eng::Vector3 e = b->transform().localEulerAngles();
          e.z = eng::Mathf::LerpAngle(fromZ, 0, t);
          b->transform().SetLocalEulerAngles(e);
          auto next = eng::NextFrame();
          co_await next;
        }
      }(tilted, startZ),
      this);
}

// ---- the part

namespace Vornik::QV::GameItems {

void Artillerygun::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  ForEach(artilleryGunsList, [this](ArtilleryGunItem& a) { a.SetDamageValue(damageValue)->SetupToFire(); });
}

void Artillerygun::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  ForEach(artilleryGunsList, [_isActive](ArtilleryGunItem& a) { _isActive ? a.SetupToFire() : a.Stop(); });
}

void Artillerygun::DisableDamage() { ForEach(artilleryGunsList, [](ArtilleryGunItem& a) { a.SetDamageValue(0); }); }

void Artillerygun::EnableDamage() {
  ForEach(artilleryGunsList, [this](ArtilleryGunItem& a) { a.SetDamageValue(damageValue); });
}

}  // namespace Vornik::QV::GameItems
