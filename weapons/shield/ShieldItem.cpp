/*
 * Sets a shield up for the fight, calling listeners last so they find its colliders already
 * enabled.
 */
#include "weapons/shield/ShieldItem.hpp"

#include "engine/physics/Collider.hpp"
#include "truck/parts/PartClassSupport.hpp"

namespace Vornik::QV::GameItems {

void Shield::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  // Comes first so that it cannot undo the enabling below.
  SetColliderEnable(false);
  if (eng::Collider* main = Cldr.Get()) main->SetEnabled(true);
  ForEach(shieldColliders, [_layer](eng::Collider& c) { ShowOnLayer(c, _layer); });
  OnSetupCallbackWithPlayerType(PlayerTYPE);
}

}  // namespace Vornik::QV::GameItems
