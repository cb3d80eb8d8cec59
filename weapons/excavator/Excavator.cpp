/*
 * Swaps the part's own collider for the bucket's at set-up, switches the animators with the part's
 * activity, and turns the bucket's colliders off before the base class handles the explosion.
 */
#include "weapons/excavator/Excavator.hpp"

#include "engine/physics/Collider.hpp"
#include "truck/parts/PartClassSupport.hpp"

namespace Vornik::QV::GameItems {

void Excavator::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  if (eng::Collider* main = Cldr.Get()) main->SetEnabled(false);
  ForEach(excavatorColliders, [_layer](eng::Collider& c) { ShowOnLayer(c, _layer); });
  AfterStartDelay(*this, [this] { SetAnimatorsEnabled(*this, true); });
}

void Excavator::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  // Only the animators are switched: the base class is not called, and the bucket's colliders stay
  // as they are.
  SetAnimatorsEnabled(*this, _isActive);
}

void Excavator::ExplosionToHIGH(bool& isPropCreated) {
  ForEach(excavatorColliders, [](eng::Collider& c) { c.SetEnabled(false); });
  GameItem::ExplosionToHIGH(isPropCreated);
}

}  // namespace Vornik::QV::GameItems
