#pragma once
// A fight truck's shape: a trigger box on the layer that meets only the ground. Fitting it to the
// truck's bounds and its ground report come with the truck shapes.
#include "engine/core/Object.hpp"

class TruckShape : public eng::Component {
 public:
  TruckShape() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }
  bool IsOnGround = false;
};
