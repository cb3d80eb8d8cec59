#pragma once
// Keeps a point at one side of a truck's box, at the box's middle height, after every frame's
// updates.
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "truck/driving/TruckBounds.hpp"

class CameraPoint : public eng::Component {
 public:
  CameraPoint() { wantsUpdate_ = wantsFixedUpdate_ = false; }

  eng::Handle<Vornik::QV::Truck::TruckBounds> truckBounds;
  eng::Handle<eng::Object> cameraPoint;
  bool rightSide = false;
  eng::Vector3 camPoint;  // its z is the template's

  void LateUpdate() override;
};
