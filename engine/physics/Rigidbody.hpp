#pragma once
// A rigid body: makes its object and the colliders below it move under forces, contacts and joints.
// Poses are the object's (its transform's origin); velocities are those of the centre of mass.
// Forces of every mode are collected and act in the coming physics step.
#include <memory>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/physics/PhysicsTypes.hpp"

class btRigidBody;
class btCollisionShape;

namespace eng {

class PhysicsWorld;
class Collider;
class Joint;
namespace phys {
struct ObjectRef;
}

class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  // Per step: v *= max(0, 1 - drag * dt), likewise ω with angularDrag.
  float drag() const { return drag_; }
  void SetDrag(float drag) { drag_ = drag < 0 ? 0 : drag; }
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag) { angularDrag_ = drag < 0 ? 0 : drag; }
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use) { useGravity_ = use; }
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);
  bool freezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints::FreezeRotation); }
  void SetFreezeRotation(bool freeze);
  RigidbodyInterpolation interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation i) { interpolation_ = i; }
  CollisionDetectionMode collisionDetectionMode() const { return detection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float radPerSecond) { maxAngularVelocity_ = radPerSecond < 0 ? 0 : radPerSecond; }

  // Centre of mass in the object's local frame; computed from the colliders until set.
  Vector3 centerOfMass() const;
  void SetCenterOfMass(Vector3 local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;
  // Principal moments (kg·m²) and the turn of their axes in the object's frame.
  Vector3 inertiaTensor() const;
  Quaternion inertiaTensorRotation() const;
  void SetInertiaTensor(Vector3 principal);
  void ResetInertiaTensor();

  Vector3 velocity() const;
  void SetVelocity(Vector3 v);  // frozen axes stay at rest
  Vector3 angularVelocity() const;
  void SetAngularVelocity(Vector3 w);
  Vector3 GetPointVelocity(Vector3 worldPoint) const;

  Vector3 position() const;
  Quaternion rotation() const;
  void SetPosition(Vector3 p);  // teleport, also of the transform
  void SetRotation(Quaternion q);
  // Dynamic bodies are teleported at the next step; kinematic ones travel there in it, pushing
  // what is in the way.
  void MovePosition(Vector3 p);
  void MoveRotation(Quaternion q);

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
  // A push away from `center` (lowered by upwardsModifier, which tips the push upwards), falling
  // off linearly to nothing at `radius` (radius 0: no fall-off), acting at the centre of mass.
  void AddExplosionForce(float force, Vector3 center, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // ---- for the physics world
  btRigidBody* bullet() const { return body_.get(); }
  bool inWorld() const { return inWorld_; }
  uint32_t physicsId() const { return id_; }
  const std::vector<Collider*>& solids() const { return solids_; }
  Collider* SolidAt(int childIndex) const;
  Vector3 stepStartVelocity() const { return stepStartVelocity_; }
  // Velocity of a world point as the body moved when the step began, before its forces.
  Vector3 StepStartPointVelocity(Vector3 worldPoint) const;
  void ApplyImpulseAt(Vector3 impulse, Vector3 worldPoint);  // immediate, on Bullet's velocity
  bool isDynamicInWorld() const { return inWorld_ && !isKinematic_; }

 private:
  friend class PhysicsWorld;
  friend class Joint;
  void Accumulate(Vector3 linear, Vector3 angular, ForceMode mode);
  void ClearForces();
  Vector3 InvInertiaTimes(Vector3 torque) const;
  void Teleport(Vector3 position, Quaternion rotation);
  void PreStep(float dt, Vector3 gravity);
  void PostStep(float dt);
  Vector3 LinearFactor() const;
  Vector3 AngularFactor() const;
  Vector3 ComWorld() const;
  void ApplyFactors();

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
  float maxAngularVelocity_ = 7;
  bool customCom_ = false;
  Vector3 customComLocal_;
  bool customInertia_ = false;
  Vector3 customInertiaPrincipal_;

  // The body frame (centre of mass, principal axes) in the object's frame.
  Vector3 comLocal_;
  Quaternion comRotation_;
  Vector3 principal_{1, 1, 1};

  // Collected until the step, each as given, and turned into velocity with the mass and inertia
  // the body has then.
  Vector3 force_, acceleration_, impulse_, velocityChange_;
  Vector3 torque_, angularAcceleration_, angularImpulse_, angularVelocityChange_;
  bool hasMoveTarget_ = false;
  Vector3 movePosition_;
  Quaternion moveRotation_;
  bool movePositionSet_ = false, moveRotationSet_ = false;

  // Bookkeeping of the physics world.
  PhysicsWorld* physics_ = nullptr;
  uint32_t id_ = 0;
  bool registered_ = false;
  bool dirty_ = false;
  bool inWorld_ = false;
  int assembly_ = 0;
  bool wasActive_ = false;
  uint64_t syncedVersion_ = 0;
  Vector3 stepStartVelocity_;
  Vector3 stepStartAngularVelocity_;
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCollisionShape> compound_;   // the body's shape when it has several solids
  std::unique_ptr<btCollisionShape> emptyShape_;
  std::unique_ptr<phys::ObjectRef> ref_;
  std::vector<Collider*> solids_;    // attached solid colliders, by id; child index = position
  std::vector<Collider*> triggers_;  // attached triggers, which follow the body
  // Interpolation: the poses before and after the last step.
  Vector3 prevPosition_, currPosition_;
  Quaternion prevRotation_, currRotation_;
};

}  // namespace eng
