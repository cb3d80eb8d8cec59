#pragma once
// The excavator: its bucket's colliders stand in for the part's box in the fight, on the part's
// layer, and its animators come on a second after set-up; a stun stops them, and a dying
// excavator's bucket touches nothing more.
#include <vector>

#include "engine/core/Handle.hpp"
#include "truck/parts/GameItem.hpp"

namespace eng {
class Collider;
}

namespace Vornik::QV::GameItems {

class Excavator : public GameItem {
 public:
  std::vector<eng::Handle<eng::Collider>> excavatorColliders;  // the bucket's

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;

 protected:
  void ExplosionToHIGH(bool& isPropCreated) override;
};

}  // namespace Vornik::QV::GameItems
