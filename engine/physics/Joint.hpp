#pragma once
// Joints between the body on the joint's object and a connected body (or the world when none is
// given). The joint takes the bodies' relative pose at the moment it is first built, so parts
// welded where they stand keep that pose. A joint whose force or torque passes its break limit
// after a step is switched off, its object's components hear OnJointBreak(force), and the joint
// component is destroyed.
#include <memory>

#include "engine/core/Object.hpp"
#include "engine/physics/PhysicsTypes.hpp"

class btTypedConstraint;
class btRigidBody;
class btGeneric6DofSpring2Constraint;
class btTransform;
struct btJointFeedback;

namespace eng {

class PhysicsWorld;
class Rigidbody;

class Joint : public Component {
 public:
  Joint();
  ~Joint() override;

  Rigidbody* connectedBody() const { return connectedBody_.Get(); }
  void SetConnectedBody(Rigidbody* body);
  // The joint's point in its own object's local frame, and in the connected body's (worked out
  // from where the bodies stand while autoConfigureConnectedAnchor is on).
  Vector3 anchor() const { return anchor_; }
  void SetAnchor(Vector3 local);
  Vector3 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vector3 local);
  bool autoConfigureConnectedAnchor() const { return autoConnectedAnchor_; }
  void SetAutoConfigureConnectedAnchor(bool on) { autoConnectedAnchor_ = on; }
  Vector3 axis() const { return axis_; }  // local to the joint's object
  void SetAxis(Vector3 local);
  // Limits in N and N·m; infinite by default (never breaks).
  float breakForce() const { return breakForce_; }
  void SetBreakForce(float force) { breakForce_ = force; }
  float breakTorque() const { return breakTorque_; }
  void SetBreakTorque(float torque) { breakTorque_ = torque; }
  // Whether the two joined bodies still collide with each other (off by default).
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool on);
  // The force and torque (about the anchor) the joint put on its own body in the last step.
  Vector3 currentForce() const { return lastForce_; }
  Vector3 currentTorque() const { return lastTorque_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // ---- for the physics world
  Rigidbody* ownBody() const;
  bool HasConstraint() const { return constraint_ != nullptr; }
  bool UsesBody(const Rigidbody* body) const;
  bool TryBuild();
  void DestroyConstraint();
  void PreStep(float dt);
  void CheckBreak(float dt);

 protected:
  // The joint's frame: x along the axis. Frames are in each body's centre-of-mass frame.
  virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                              const btTransform& frameA, const btTransform& frameB) = 0;
  virtual void ApplySettings() {}  // limits, springs and motors onto constraint_
  virtual void PreStepJoint(float /*dt*/) {}
  virtual Vector3 SecondaryAxis() const { return Vector3::up(); }
  void Rebuild();  // a setting that needs a new constraint changed
  void WakeBodies();
  btTypedConstraint* constraint() const { return constraint_.get(); }
  PhysicsWorld* physics() const { return physics_; }
  // World poses of the joint frame on each side (valid while built).
  Vector3 WorldAnchor() const;
  Vector3 WorldConnectedAnchor() const;

 private:
  friend class PhysicsWorld;
  Handle<Rigidbody> connectedBody_;
  bool connectedGiven_ = false;  // a connected body was set (if it dies, the joint goes slack)
  Vector3 anchor_;
  Vector3 connectedAnchor_;
  bool autoConnectedAnchor_ = true;
  Vector3 axis_{1, 0, 0};
  float breakForce_ = kInfinity;
  float breakTorque_ = kInfinity;
  bool enableCollision_ = false;
  Vector3 lastForce_, lastTorque_;
  Vector3 anchorInCom_;  // the anchor in the own body's centre-of-mass frame, while built

  // The joint frame in the connected side's frame (its object's, or the world's), taken once.
  bool captured_ = false;
  Vector3 capturedPosition_;
  Quaternion capturedRotation_;

  PhysicsWorld* physics_ = nullptr;
  uint32_t id_ = 0;
  bool registered_ = false;
  bool broken_ = false;
  Rigidbody* builtA_ = nullptr;
  Rigidbody* builtB_ = nullptr;
  std::unique_ptr<btTypedConstraint> constraint_;
  std::unique_ptr<btJointFeedback> feedback_;
};

// Holds two bodies in their relative pose. Welds are made stiff (see PhysicsWorld's weld settings).
class FixedJoint final : public Joint {
 protected:
  std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                      const btTransform& frameB) override;
};

// Turns about the axis through the anchor; optional limits, spring (towards targetPosition) and motor.
class HingeJoint final : public Joint {
 public:
  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool on);
  JointLimits limits() const { return limits_; }
  void SetLimits(JointLimits l);
  bool useSpring() const { return useSpring_; }
  void SetUseSpring(bool on);
  JointSpring spring() const { return spring_; }
  void SetSpring(JointSpring s);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool on);
  JointMotor motor() const { return motor_; }
  void SetMotor(JointMotor m);
  // Degrees the joint's body has turned about the axis, relative to the connected side, since
  // the joint was built.
  float angle() const;
  float velocity() const;  // degrees per second

 protected:
  std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                      const btTransform& frameB) override;
  void ApplySettings() override;

 private:
  bool useLimits_ = false, useSpring_ = false, useMotor_ = false;
  JointLimits limits_;
  JointSpring spring_;
  JointMotor motor_;
};

// Each of the six axes locked, limited or free. The linear limit is a distance from the connected
// anchor; with a spring it is soft: past the limit a spring and damper pull the anchor back.
class ConfigurableJoint final : public Joint {
 public:
  ConfigurableJointMotion xMotion() const { return motion_[0]; }
  ConfigurableJointMotion yMotion() const { return motion_[1]; }
  ConfigurableJointMotion zMotion() const { return motion_[2]; }
  ConfigurableJointMotion angularXMotion() const { return motion_[3]; }
  ConfigurableJointMotion angularYMotion() const { return motion_[4]; }
  ConfigurableJointMotion angularZMotion() const { return motion_[5]; }
  void SetXMotion(ConfigurableJointMotion m) { SetMotion(0, m); }
  void SetYMotion(ConfigurableJointMotion m) { SetMotion(1, m); }
  void SetZMotion(ConfigurableJointMotion m) { SetMotion(2, m); }
  void SetAngularXMotion(ConfigurableJointMotion m) { SetMotion(3, m); }
  void SetAngularYMotion(ConfigurableJointMotion m) { SetMotion(4, m); }
  void SetAngularZMotion(ConfigurableJointMotion m) { SetMotion(5, m); }
  Vector3 secondaryAxis() const { return secondaryAxis_; }
  void SetSecondaryAxis(Vector3 a);
  // May be rewritten every frame.
  SoftJointLimit linearLimit() const { return linearLimit_; }
  void SetLinearLimit(SoftJointLimit l);
  SoftJointLimitSpring linearLimitSpring() const { return linearSpring_; }
  void SetLinearLimitSpring(SoftJointLimitSpring s);
  SoftJointLimit lowAngularXLimit() const { return lowX_; }
  void SetLowAngularXLimit(SoftJointLimit l);
  SoftJointLimit highAngularXLimit() const { return highX_; }
  void SetHighAngularXLimit(SoftJointLimit l);
  SoftJointLimit angularYLimit() const { return limitY_; }
  void SetAngularYLimit(SoftJointLimit l);
  SoftJointLimit angularZLimit() const { return limitZ_; }
  void SetAngularZLimit(SoftJointLimit l);

 protected:
  std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                      const btTransform& frameB) override;
  void ApplySettings() override;
  void PreStepJoint(float dt) override;
  Vector3 SecondaryAxis() const override { return secondaryAxis_; }

 private:
  void SetMotion(int axis, ConfigurableJointMotion m);
  bool SoftLinear() const;
  ConfigurableJointMotion motion_[6] = {ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                        ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                        ConfigurableJointMotion::Free, ConfigurableJointMotion::Free};
  Vector3 secondaryAxis_ = Vector3::up();
  SoftJointLimit linearLimit_;
  SoftJointLimitSpring linearSpring_;
  SoftJointLimit lowX_, highX_, limitY_, limitZ_;
};

}  // namespace eng
