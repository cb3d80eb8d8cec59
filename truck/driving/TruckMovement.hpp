#pragma once
// Turns a truck's throttle into physics every physics step: a push on the body, motor torque on
// the wheels, and brakes when the throttle is released or points against the motion. The newer
// rules take their numbers from the side's drive asset and the tuning options, the older ones
// from the physics settings; the settings choose between them on every step.
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "truck/driving/Truck.hpp"
#include "truck/driving/TruckShape.hpp"

namespace eng {
class Rigidbody;
}

namespace Vornik::QV::Truck {

class TruckMovement : public Truck {
 public:
  TruckMovement() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  eng::Handle<TruckShape> truckShape;  // known from the end of the fight's first frame
  bool inSameDirectionWithInput = true;
  static constexpr float constantTimeForce = 60;

  TruckMovement* SetTruckShapeReference(TruckShape* shape) {
    truckShape.Reset(shape);
    return this;
  }
  // Given the throttle as the body sees it (negated on an inverted truck).
  void CheckVelocityDirectionWithInput(float horizontalInput);
  // Given the raw throttle; the body push inverts it itself.
  void Engine(float horizontalInput);

  static bool InSameDirection(float a, float b) { return (a > 0 && b > 0) || (a < 0 && b < 0); }

 private:
  eng::Rigidbody* BodyRb() const;
  float BodyInput(float v) const;  // v as the body sees it
  bool AnyWheelOnIce() const;
  bool HasWheels() const;
  bool IsOffGround() const;
  void BodyPush(float v);
  void OldBodyPush(float v);
  void MotorTorque(float v, bool old);
  void Brake(bool isAutoBrake, bool old);
};

}  // namespace Vornik::QV::Truck
