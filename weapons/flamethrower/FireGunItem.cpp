#include "weapons/flamethrower/FireGunItem.hpp"

#include <algorithm>
#include <functional>

#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/SharedTypes.hpp"
#include "truck/parts/PartClassSupport.hpp"

void FireGunItem::StartFire() {
  if (!gameObject()->activeInHierarchy() || !IsFireActive) return;
  IsFiring = true;
  if (eng::Component* c = fireCollider.Get()) c->SetEnabled(true);
  if (eng::Object* f = flame.Get()) f->SetActive(true);
}

void FireGunItem::StopFire() {
  if (!gameObject()->activeInHierarchy()) return;
  IsFiring = false;
  if (eng::Component* c = fireCollider.Get()) c->SetEnabled(false);
  if (eng::Object* f = flame.Get()) f->SetActive(false);
}

// ---- the part

namespace Vornik::QV::GameItems {

namespace {

void ForEachFlame(const std::vector<eng::Handle<eng::Object>>& flames, const std::function<void(eng::Object&, FireGunItem&)>& f) {
  ForEach(flames, [&f](eng::Object& flame) {
    if (auto* item = flame.GetComponent<FireGunItem>()) f(flame, *item);
  });
}

}  // namespace

void Firegun::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  // The flame's own objects sit on the default layer: its trigger reaches either side's parts.
  constexpr int kFlameLayer = 0;
  ForEachFlame(firegunColliders, [this, _layer](eng::Object& flame, FireGunItem& fire) {
    flame.SetActive(true);
    flame.SetLayer(kFlameLayer);
    fire.ItemLayer = _layer;
    fire.DamageAmount = damageValue;
    if (_layer == Layers::EnemyLayer) fire.SetJointReverseAnimation();
  });
  // Run on the game manager, so it checks by itself that the part is still there.
  eng::Handle<Firegun> self(this);
  GameManager::StartCallEventCoroutine(eng::WaitForSeconds(kPartStartDelay), [self] {
    Firegun* part = self.Get();
    if (!part || StaysOff(*part, true)) return;
    ForEachFlame(part->firegunColliders, [](eng::Object& flame, FireGunItem& fire) {
      if (auto* c = flame.GetComponent<eng::Collider>()) c->SetEnabled(true);
      fire.SetFireActive(true);
    });
    SetAnimatorsEnabled(*part, true);
  });
  SetColliderEnable(false);
}

void Firegun::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  std::erase_if(firegunColliders, [](const eng::Handle<eng::Object>& flame) { return !flame; });
  ForEachFlame(firegunColliders, [_isActive](eng::Object&, FireGunItem& fire) {
    fire.SetFireActive(_isActive);
    _isActive ? fire.StartFire() : fire.StopFire();
  });
}

void Firegun::DisableDamage() {
  ForEachFlame(firegunColliders, [](eng::Object&, FireGunItem& fire) { fire.DamageAmount = 0; });
}

void Firegun::EnableDamage() {
  ForEachFlame(firegunColliders, [this](eng::Object&, FireGunItem& fire) { fire.DamageAmount = damageValue; });
}

void Firegun::ExplosionToHIGH(bool& isPropCreated) {
  ForEach(firegunColliders, [](eng::Object& flame) { flame.SetActive(false); });
  GameItem::ExplosionToHIGH(isPropCreated);
}

}  // namespace Vornik::QV::GameItems
