#pragma once
// A wheel that swells over what it rolls into: each frame a fan of rays, as long as the wheel's
// radius, runs from its centre from straight ahead round under it towards behind; the deepest
// reach into anything the rays meet is added to the radius the wheel started with, and the
// radius eases towards that, held between its start and maxRadius. A part template may carry it.
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/physics/Layers.hpp"

namespace eng {
class WheelCollider;
}

class WheelAdditionalRaycast : public eng::Component {
 public:
  WheelAdditionalRaycast() { wantsUpdate_ = wantsFixedUpdate_ = false; }

  eng::Handle<eng::WheelCollider> wheelCollider;
  float raysMaxAngle = 180;  // degrees the fan spans
  eng::LayerMask hitMask;    // what the rays meet
  int rayCount = 5;
  eng::Vector3 wheelWorldPos;
  eng::Quaternion wheelWorldRot;
  float maxRadius = 1;
  float radiusChangeSmoothSpeed = 10;  // per second
  float wheelStartRadius = 0;

  // The direction of ray i of the fan: the wheel object's forward turned about its right axis by
  // raysMaxAngle x i / rayCount, the fan centred under the wheel (0, 36, 72, 108 and 144 degrees
  // with the defaults).
  eng::Vector3 RayDirection(int i) const;

 protected:
  void Start() override;
  void LateUpdate() override;
};
