// Hinge and configurable joints: both are Bullet 6-degree-of-freedom constraints whose axes are
// locked, limited or free. The joint frame's x is the joint's axis; angles count the own body's
// turn about it relative to the connected side.
#include <cmath>

#include "engine/physics/Joint.hpp"
#include "engine/physics/PhysicsInternal.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace eng {

using phys::FromBt;

namespace {

// Multiplying turns degrees into Bullet's radians and dividing turns them back: 90 * kDeg is about
// 1.571.
constexpr float kDeg = 3.14159265358979f / 180.0f;

// Bullet takes a lower limit above the upper one as no limit, so the pair 1, -1 frees the axis.
// Axes 0 to 2 are translations along x, y, z and 3 to 5 are rotations about them.
void Free(btGeneric6DofSpring2Constraint* c, int axis) { c->setLimit(axis, 1, -1); }

std::unique_ptr<btTypedConstraint> SixDof(btRigidBody& a, btRigidBody& b, const btTransform& fa, const btTransform& fb) {
  return std::make_unique<btGeneric6DofSpring2Constraint>(a, b, fa, fb, RO_XYZ);
}

}  // namespace

// ---------------------------------------------------------------- HingeJoint

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& fa,
                                                                const btTransform& fb) {
  return SixDof(a, b, fa, fb);
}

// Pushes the whole stored state into the constraint, so one changed field cannot leave the others
// stale. Before a constraint exists the setters only store their values. The cast relies on
// CreateConstraint making no other constraint type.
void HingeJoint::ApplySettings() {
  auto* c = static_cast<btGeneric6DofSpring2Constraint*>(constraint());
  if (!c) return;
  WakeBodies();
  // A zero range on all three translations pins the two anchors together.
  for (int i = 0; i < 3; ++i) c->setLimit(i, 0, 0);
  if (useLimits_)
    c->setLimit(3, limits_.min * kDeg, limits_.max * kDeg);
  else
    Free(c, 3);
  // With y and z locked too, the turn about x is the only freedom left.
  c->setLimit(4, 0, 0);
  c->setLimit(5, 0, 0);
  // Called when off as well, so a spring enabled earlier stops acting.
  c->enableSpring(3, useSpring_);
  if (useSpring_) {
    c->setStiffness(3, spring_.spring);
    c->setDamping(3, spring_.damper);
    c->setEquilibriumPoint(3, spring_.targetPosition * kDeg);
  }
  c->enableMotor(3, useMotor_);
  if (useMotor_) {
    c->setTargetVelocity(3, motor_.targetVelocity * kDeg);
    c->setMaxMotorForce(3, motor_.force);
  }
}

void HingeJoint::SetUseLimits(bool on) {
  useLimits_ = on;
  ApplySettings();
}
void HingeJoint::SetLimits(JointLimits l) {
  limits_ = l;
  ApplySettings();
}
void HingeJoint::SetUseSpring(bool on) {
  useSpring_ = on;
  ApplySettings();
}
void HingeJoint::SetSpring(JointSpring s) {
  spring_ = s;
  ApplySettings();
}
void HingeJoint::SetUseMotor(bool on) {
  useMotor_ = on;
  ApplySettings();
}
void HingeJoint::SetMotor(JointMotor m) {
  motor_ = m;
  ApplySettings();
}

// The angles kept in the constraint date from its last calculation, so they are refreshed from the
// bodies first. getAngle counts rotations alone: its 0 is axis 3 of setLimit. Without a constraint
// the angle is 0.
float HingeJoint::angle() const {
  auto* c = static_cast<btGeneric6DofSpring2Constraint*>(constraint());
  if (!c) return 0;
  c->calculateTransforms();
  return c->getAngle(0) / kDeg;
}

// Projects the difference of the two spins on the joint's x axis in world space. With A at 2 rad/s
// and B at 0.5 about that axis, the result is 1.5 rad/s, about 86 degrees per second.
float HingeJoint::velocity() const {
  auto* c = static_cast<btGeneric6DofSpring2Constraint*>(constraint());
  if (!c) return 0;
  c->calculateTransforms();
  const btVector3 axis = c->getCalculatedTransformA().getBasis().getColumn(0);
  const btVector3 w = c->getRigidBodyA().getAngularVelocity() - c->getRigidBodyB().getAngularVelocity();
  return w.dot(axis) / kDeg;
}

// ---------------------------------------------------------------- ConfigurableJoint

std::unique_ptr<btTypedConstraint> ConfigurableJoint::CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                                       const btTransform& fa, const btTransform& fb) {
  return SixDof(a, b, fa, fb);
}

// Any spring above 0 moves the Limited translations from Bullet's hard stop to PreStepJoint; a
// damper alone does not.
bool ConfigurableJoint::SoftLinear() const { return linearSpring_.spring > 0; }

void ConfigurableJoint::ApplySettings() {
  auto* c = static_cast<btGeneric6DofSpring2Constraint*>(constraint());
  if (!c) return;
  WakeBodies();
  for (int i = 0; i < 3; ++i) {
    switch (motion_[i]) {
      case ConfigurableJointMotion::Locked: c->setLimit(i, 0, 0); break;
      case ConfigurableJointMotion::Limited:
        // A soft limit is the spring of PreStepJoint; the constraint leaves the axis free.
        if (SoftLinear())
          Free(c, i);
        else
          c->setLimit(i, -linearLimit_.limit, linearLimit_.limit);
        break;
      case ConfigurableJointMotion::Free: Free(c, i); break;
    }
  }
  // The sign of the limit is dropped. 30 degrees gives 0.524 rad, while 120 degrees (2.094) is cut
  // to 1.5, about 86 degrees.
  const float ySpan = std::fmin(std::fabs(limitY_.limit) * kDeg, 1.5f);  // Bullet's y stays within ±90°
  const float zSpan = std::fabs(limitZ_.limit) * kDeg;
  // Only x has separate low and high limits, used with their signs; y and z swing equally both
  // ways.
  const float lo[3] = {lowX_.limit * kDeg, -ySpan, -zSpan};
  const float hi[3] = {highX_.limit * kDeg, ySpan, zSpan};
  for (int i = 0; i < 3; ++i) {
    switch (motion_[3 + i]) {
      case ConfigurableJointMotion::Locked: c->setLimit(3 + i, 0, 0); break;
      case ConfigurableJointMotion::Limited: c->setLimit(3 + i, lo[i], hi[i]); break;
      case ConfigurableJointMotion::Free: Free(c, 3 + i); break;
    }
  }
}

// The axis must be 0 to 5: translations x, y, z first, then rotations x, y, z.
void ConfigurableJoint::SetMotion(int axis, ConfigurableJointMotion m) {
  motion_[axis] = m;
  ApplySettings();
}

// The secondary axis belongs to the joint frame, which enters the constraint at creation, so
// ApplySettings would not carry the change.
void ConfigurableJoint::SetSecondaryAxis(Vector3 a) {
  secondaryAxis_ = a;
  Rebuild();
}

void ConfigurableJoint::SetLinearLimit(SoftJointLimit l) {
  linearLimit_ = l;
  ApplySettings();
}

// A spring going to or from 0 also changes which side enforces the limit, so the axes must be set
// again.
void ConfigurableJoint::SetLinearLimitSpring(SoftJointLimitSpring s) {
  linearSpring_ = s;
  ApplySettings();
}

void ConfigurableJoint::SetLowAngularXLimit(SoftJointLimit l) {
  lowX_ = l;
  ApplySettings();
}
void ConfigurableJoint::SetHighAngularXLimit(SoftJointLimit l) {
  highX_ = l;
  ApplySettings();
}
void ConfigurableJoint::SetAngularYLimit(SoftJointLimit l) {
  limitY_ = l;
  ApplySettings();
}
void ConfigurableJoint::SetAngularZLimit(SoftJointLimit l) {
  limitZ_ = l;
  ApplySettings();
}

// Acts as the soft linear limit by applying an impulse for the coming step. The limit applies to
// the length of the combined offset, so two Limited axes bound a circle and three a sphere,
// whereas hard limits bound each axis by itself.
void ConfigurableJoint::PreStepJoint(float dt) {
  if (!SoftLinear()) return;
  auto* c = static_cast<btGeneric6DofSpring2Constraint*>(constraint());
  Rigidbody* a = ownBody();
  if (!c || !a) return;
  Rigidbody* b = connectedBody();
  const Vector3 pa = WorldAnchor();
  const Vector3 pb = WorldConnectedAnchor();
  // The anchor's offset along the limited axes of the joint frame.
  c->calculateTransforms();
  // The axes are those of the connected side, so the limited directions turn with it.
  const btMatrix3x3& basis = c->getCalculatedTransformB().getBasis();
  const Vector3 d = pa - pb;
  Vector3 limited;
  for (int i = 0; i < 3; ++i) {
    if (motion_[i] != ConfigurableJointMotion::Limited) continue;
    const Vector3 e = FromBt(basis.getColumn(i));
    limited += e * Vector3::Dot(d, e);
  }
  const float r = limited.magnitude();
  // The second test keeps the division below from a zero length when the limit is 0.
  if (r <= linearLimit_.limit || r <= 0) return;
  const Vector3 n = limited / r;
  // The damper reads the motion the step began with, before this step's gravity.
  const Vector3 va = a->StepStartPointVelocity(pa);
  // With no connected body the other anchor counts as standing still.
  const Vector3 vb = b ? b->StepStartPointVelocity(pb) : Vector3::zero();
  // With spring 100, damper 10, limit 0.5 and r 0.7, moving outward at 1 gives 20 + 10 = 30, and a
  // dt of 0.02 makes that an impulse of 0.6. Moving inward at 3 gives 20 - 30 = -10, so nothing is
  // applied.
  const float pull = linearSpring_.spring * (r - linearLimit_.limit) + linearSpring_.damper * Vector3::Dot(va - vb, n);
  if (pull <= 0) return;  // a limit only pulls back, never pushes out
  const Vector3 impulse = n * (-pull * dt);
  a->ApplyImpulseAt(impulse, pa);
  // The opposite impulse keeps the pair's total momentum unchanged.
  if (b) b->ApplyImpulseAt(-impulse, pb);
}

}  // namespace eng
