#include "weapons/blazer/BlazerItem.hpp"

#include "engine/core/Random.hpp"
#include "foundation/GameManager.hpp"
#include "truck/parts/PartClassSupport.hpp"

void BlazerItem::Setup(float damage) {
  SetDamage(damage);
  for (const auto& cutter : cutters)
    if (eng::Object* c = cutter.Get()) c->SetLayer(gameObject()->layer());
  ActivateBlazer();
}

void BlazerItem::ActivateBlazer() {
  After(eng::Random::Range(1.0f, 2.5f), [this] {
    if (IsEnable && IsFightLive() && IsPartAlive()) IsOpen = true;
  });
}

void BlazerItem::OnBlazerRotateAnimationStoped() {
  IsOpen = false;
  After(coolDown, [this] { ActivateBlazer(); });
}

// ---- the part

namespace Vornik::QV::GameItems {

void Blazer::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  ForEach(blazerList, [this](BlazerItem& b) { b.Setup(damageValue); });
}

void Blazer::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  ForEach(blazerList, [_isActive](BlazerItem& b) {
    b.IsEnable = _isActive;
    _isActive ? b.ActivateBlazer() : b.OnBlazerRotateAnimationStoped();
  });
}

void Blazer::DisableDamage() { ForEach(blazerList, [](BlazerItem& b) { b.SetDamage(0); }); }

void Blazer::EnableDamage() { ForEach(blazerList, [this](BlazerItem& b) { b.SetDamage(damageValue); }); }

}  // namespace Vornik::QV::GameItems
