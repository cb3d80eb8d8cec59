#pragma once
// A body's upright stabiliser: which truck shape tells it the truck touches the ground, and which
// way its truck faces. The torque it applies comes with the stabiliser.
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "truck/TruckShape.hpp"

namespace Vornik::QV::Truck {

class TruckStabilizator : public eng::Component {
 public:
  enum class RotateDirectionType { None = 0, Right = 1, Left = 2 };

  TruckStabilizator() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }
  eng::Handle<TruckShape> truckShape;
  RotateDirectionType directionType = RotateDirectionType::None;

  void SetTruckShapeReference(TruckShape* shape) { truckShape.Reset(shape); }
  void SetDirection(RotateDirectionType type) { directionType = type; }
};

}  // namespace Vornik::QV::Truck
