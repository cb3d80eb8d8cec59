#pragma once
// The drive of one wheel or track part: the truck shape it asks whether the truck touches the
// ground, and the ice flag of the ice zones. Its torques, brakes and suspension come with driving.
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "truck/TruckShape.hpp"

namespace Vornik::QV::Truck {

class WheelController : public eng::Component {
 public:
  WheelController() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  eng::Handle<TruckShape> truckShape;
  // Set while the wheel stands on ice: a tenth of the motor torque and no brake.
  bool OnIce = false;
};

}  // namespace Vornik::QV::Truck
