#pragma once
// A fight truck's shape: a trigger box on the layer that meets only the ground, fitted every
// physics step to the truck's box with a margin, and telling the driving whether the truck
// touches the ground.
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace eng {
class BoxCollider;
}

class TruckShape : public eng::Component {
 public:
  TruckShape() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }
  eng::Handle<eng::BoxCollider> boxColl;
  bool IsOnGround = false;

  void UpdateBounds(const eng::Bounds& bounds);

  void OnTriggerStay(eng::Collider* other) override;
  void OnTriggerExit(eng::Collider* other) override;
};
