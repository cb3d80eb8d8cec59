#pragma once
// A physics wheel on a body: a suspension that casts from its mount down the wheel object's -up
// axis, a spinning wheel with its own inertia, and a tyre whose grip follows slip curves.
//
// Each physics step, before Bullet's solve:
//   - the cast (a ray of suspensionDistance + radius, skipping the body's own assembly and
//     triggers) finds the ground; compression x runs from 0 (hanging) to suspensionDistance;
//   - the suspension pushes along the ground normal with
//       N = max(0, sprungMass·|g| + spring·(x − targetPosition·distance) + damper·dx/dt),
//     so at rest the wheel sits at its target position when it carries its sprung mass;
//   - motor torque spins the wheel (inertia ½·m·r²); brake torque slows it and never reverses it;
//   - the tyre's forward and sideways impulses are the ones that stop the contact slipping in
//     this step, capped by grip·N·dt; the tyres of one body are solved together, a few rounds
//     over all of them, so they do not leave the body yawing or creeping between them. Below the curve's extremum slip the tyre holds up to the
//     extremum grip (it sticks); beyond, the curve's falling branch gives the sliding grip.
//     A wheel whose brake can hold it is solved as locked to its body;
//   - a dynamic ground takes the equal and opposite impulses.
// Impulses never overshoot the slip they remove, which keeps the wheel stable at 50 Hz and with
// the large torques and the light and heavy wheel masses the drive switches between.
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/physics/PhysicsTypes.hpp"

namespace eng {

class PhysicsWorld;
class Rigidbody;
namespace phys {
struct TyreContact;
struct WheelGroups;
}

class WheelCollider final : public Component {
 public:
  WheelCollider();
  ~WheelCollider() override;

  Vector3 center() const { return center_; }  // the mount, in the wheel object's local frame
  void SetCenter(Vector3 c) { center_ = c; }
  float radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r > 0.001f ? r : 0.001f; }
  float mass() const { return mass_; }
  void SetMass(float m) { mass_ = m > 0.0001f ? m : 0.0001f; }
  float wheelDampingRate() const { return dampingRate_; }
  void SetWheelDampingRate(float d) { dampingRate_ = d < 0 ? 0 : d; }
  float suspensionDistance() const { return suspensionDistance_; }
  void SetSuspensionDistance(float d) {
    suspensionDistance_ = d < 0 ? 0 : d;
    wakeBody_ = true;
  }
  // Where the tyre forces act: metres up from the bottom of the wheel (0: the contact patch,
  // radius: the wheel's centre). Lower points tip the body less.
  float forceAppPointDistance() const { return forceAppPointDistance_; }
  void SetForceAppPointDistance(float d) { forceAppPointDistance_ = d; }
  JointSpring suspensionSpring() const { return spring_; }
  void SetSuspensionSpring(JointSpring s) {
    spring_ = s;
    wakeBody_ = true;
  }
  WheelFrictionCurve forwardFriction() const { return forward_; }
  void SetForwardFriction(WheelFrictionCurve c) { forward_ = c; }
  WheelFrictionCurve sidewaysFriction() const { return sideways_; }
  void SetSidewaysFriction(WheelFrictionCurve c) { sideways_ = c; }
  // Both stay until rewritten.
  float motorTorque() const { return motorTorque_; }  // N·m about the axle; positive drives forward
  void SetMotorTorque(float t) { motorTorque_ = t; }
  float brakeTorque() const { return brakeTorque_; }  // N·m, never negative
  void SetBrakeTorque(float t) {
    t = t < 0 ? 0 : t;
    wakeBody_ |= t != brakeTorque_;
    brakeTorque_ = t;
  }
  float steerAngle() const { return steerAngle_; }  // degrees about the wheel object's up axis
  void SetSteerAngle(float degrees) { steerAngle_ = degrees; }
  // The mass the suspension carries at rest; shared out from the body's mass over its wheels
  // by where they stand around the centre of mass, until set.
  float sprungMass() const;
  void SetSprungMass(float m);

  float rpm() const;
  bool isGrounded() const { return grounded_; }
  bool GetGroundHit(WheelHit& hit) const;
  // Where the wheel is drawn: the mount moved down the suspension, turned by steering and spin.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

  // ---- for the physics world: one step of every wheel, before Bullet's solve.
  static void StepAll(const std::vector<WheelCollider*>& wheels, float dt);

 private:
  friend class PhysicsWorld;
  // The body's mass shared out over its wheels, `group` (every wheel on the body).
  static void ComputeSprungMasses(Rigidbody* body, const std::vector<WheelCollider*>& group);
  // Its share is from before the last change of the world's bodies or wheels.
  bool SprungMassStale() const;
  void Unground();
  // Cast, suspension and spin; fills `contact` and returns true when the wheel is on the ground.
  bool Suspend(float dt, phys::TyreContact& contact, phys::WheelGroups& groups);
  void Finish(const phys::TyreContact& contact, float dt);

  Vector3 center_;
  float radius_ = 0.5f;
  float mass_ = 20;
  float dampingRate_ = 0.25f;
  float suspensionDistance_ = 0.3f;
  float forceAppPointDistance_ = 0;
  JointSpring spring_{35000, 4500, 0.5f};
  WheelFrictionCurve forward_{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
  WheelFrictionCurve sideways_{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
  float motorTorque_ = 0;
  float brakeTorque_ = 0;
  float steerAngle_ = 0;
  bool wakeBody_ = false;  // a setting changed: a sleeping body wakes for it
  float manualSprungMass_ = -1;
  float autoSprungMass_ = 0;
  bool sprungDirty_ = true;
  unsigned sprungGeneration_ = 0;  // the world's generation the share was computed at

  // State of the last step.
  float spin_ = 0;        // rad/s about the axle
  float spinAngle_ = 0;   // degrees, for drawing
  float compression_ = 0;
  bool grounded_ = false;
  WheelHit hit_;
  Vector3 mountWorld_;
  Vector3 downWorld_{0, -1, 0};
  Quaternion steeredRotation_;

  PhysicsWorld* physics_ = nullptr;
  uint32_t id_ = 0;
  bool registered_ = false;
};

}  // namespace eng
