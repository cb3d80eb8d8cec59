#pragma once
// The shields (types Shield and Shield_2, one class): the plate's colliders come on for the fight
// on the part's layer, and the part tells its set-up's side to whatever its template binds, such
// as a ShieldItem.
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/WeaponBehaviour.hpp"

namespace eng {
class Collider;
}

// Listens to the shield part's set-up (bound in the part template).
class ShieldItem : public WeaponBehaviour {};

namespace Vornik::QV::GameItems {

class Shield : public GameItem {
 public:
  std::vector<eng::Handle<eng::Collider>> shieldColliders;  // the plate's
  eng::Event<PlayerType> OnSetupCallbackWithPlayerType;     // with the part's side, at the end of set-up

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
};

}  // namespace Vornik::QV::GameItems
