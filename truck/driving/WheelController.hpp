#pragma once
// The drive of one wheel or track part: it hands the truck's motor and brake torques to the
// part's physics wheels, and while the older suspension runs it copies wheel mass and suspension
// from the physics settings into them. The ice zones set OnIce while the part stands in one.
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "truck/driving/TruckShape.hpp"

namespace eng {
class Collider;
class Rigidbody;
class WheelCollider;
}  // namespace eng

namespace Vornik::QV::Truck {

class WheelController : public eng::Component {
 public:
  WheelController() { wantsUpdate_ = wantsFixedUpdate_ = false; }

  eng::Handle<eng::Object> wheel_Hit_Collider;
  eng::Handle<eng::Collider> hit_Collider;
  // Set while the wheel stands on ice: a tenth of the motor torque and no brake.
  bool OnIce = false;
  eng::Handle<eng::Rigidbody> rb;  // the part's own body
  eng::Handle<TruckShape> truckShape;
  std::vector<eng::Handle<eng::WheelCollider>> wheelColliders;
  eng::Event<> OnForce;
  eng::Event<> OnBrake;
  float currentWheelMass = 0;
  float currentSuspensionDistance = 0;
  float currentSuspensionSpring = 0;
  float currentSuspensionDamper = 0;

  const std::vector<eng::Handle<eng::WheelCollider>>& GetWheelColliders() const { return wheelColliders; }
  void SetTruckShapeReference(TruckShape* shape) { truckShape.Reset(shape); }

  void ApplyMotorTorque(float motorTorque, float mass);
  // isAutoBrake only tells why the truck brakes; the wheels brake alike.
  void ApplyBrakeTorque(float brakeTorque, float mass, bool isAutoBrake);

  void Awake() override;
  void LateUpdate() override;
};

}  // namespace Vornik::QV::Truck
