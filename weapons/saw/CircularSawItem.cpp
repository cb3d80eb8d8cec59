#include "weapons/saw/CircularSawItem.hpp"

#include <functional>

#include "engine/core/Log.hpp"
#include "engine/physics/Collider.hpp"
#include "foundation/GameManager.hpp"
#include "truck/parts/PartClassSupport.hpp"

namespace Vornik::QV::GameItems {

namespace {

void ForEachSaw(const std::vector<eng::Handle<eng::Object>>& saws, const std::function<void(eng::Object&)>& f) {
  ForEach(saws, [&f](eng::Object& saw) { f(saw); });
}

void ForEachSawItem(const std::vector<eng::Handle<eng::Object>>& saws, const std::function<void(CircularSawItem&)>& f) {
  ForEachSaw(saws, [&f](eng::Object& saw) {
    if (auto* item = saw.GetComponent<CircularSawItem>()) f(*item);
  });
}

}  // namespace

void CircularSaw::SetSawsDamage(float damage) {
  ForEachSawItem(circulColliders, [damage](CircularSawItem& s) { s.DamageAmount = damage; });
}

void CircularSaw::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  ForEachSaw(circulColliders, [_layer](eng::Object& saw) { saw.SetLayer(_layer); });
  // The blade cuts through its own grid collider, the last one the part lists.
  if (colliders.empty()) {
    eng::Log::Error("VORN| " + gameObject()->name + ": a saw part lists no collider; none is switched off");
  } else if (eng::Collider* last = colliders.back().Get()) {
    last->SetEnabled(false);
  }
  AfterStartDelay(*this, [this] {
    ForEachSaw(circulColliders, [](eng::Object& saw) { saw.SetActive(true); });
    SetAnimatorsEnabled(*this, true);
  });
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  ForEachSaw(circulColliders, [](eng::Object& saw) { saw.SetActive(true); });
  SetSawsDamage(damageValue);
}

void CircularSaw::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  ForEachSawItem(circulColliders, [_isActive](CircularSawItem& s) { s.CanDamage = _isActive; });
  SetAnimatorsEnabled(*this, _isActive);
}

void CircularSaw::DisableDamage() { SetSawsDamage(0); }

void CircularSaw::EnableDamage() { SetSawsDamage(damageValue); }

void CircularSaw::ExplosionToHIGH(bool& isPropCreated) {
  ForEachSaw(circulColliders, [](eng::Object& saw) { saw.SetActive(false); });
  SetAnimatorsEnabled(*this, false);
  GameItem::ExplosionToHIGH(isPropCreated);
}

void LongCircularSaw::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  CircularSaw::SetActivate(_isActive);
  ForEachSaw(circulColliders, [_isActive](eng::Object& saw) {
    if (auto* item = saw.GetComponent<CircularSawItem>()) item->CanDamage = _isActive;
    if (saw.transform().childCount() > 0) saw.transform().GetChild(0)->gameObject()->SetActive(_isActive);
  });
  SetAnimatorsEnabled(*this, _isActive);
}

}  // namespace Vornik::QV::GameItems
