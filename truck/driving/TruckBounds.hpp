#pragma once
// A truck's box: the unit box around its body grown over its parts, recomputed every frame of a
// fight by the truck controller; the truck shape and the cameras follow it.
#include "engine/core/Math.hpp"
#include "truck/driving/Truck.hpp"

namespace Vornik::QV::Truck {

class TruckBounds : public Truck {
 public:
  TruckBounds() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }
  eng::Bounds bounds;
  float boundsTransparency = 0.25f;

  const eng::Bounds& Shape() const { return bounds; }
  // The box of centre _center and size _size grown over the boxes of the record's parts that
  // carry one.
  const eng::Bounds& CalculateBounds(eng::Vector3 _center, eng::Vector3 _size);
};

}  // namespace Vornik::QV::Truck
