#include "engine/physics/Joint.hpp"

#include <cmath>

#include "engine/physics/PhysicsInternal.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace eng {

using phys::FromBt;
using phys::Pose;
using phys::ToBt;
using phys::WorldPose;

namespace {

// The joint frame's turn in its object: x along `axis`, y as near `secondary` as it can be.
Quaternion FrameRotation(Vector3 axis, Vector3 secondary) {
  Vector3 x = axis.normalized();
  if (x.sqrMagnitude() == 0) x = Vector3::right();
  Vector3 y = secondary - x * Vector3::Dot(x, secondary);
  if (y.sqrMagnitude() < 1e-10f) {
    y = Vector3::Cross(x, std::fabs(x.y) < 0.9f ? Vector3::up() : Vector3::right());
    y = Vector3::Cross(y, x);
  }
  y = y.normalized();
  const Vector3 z = Vector3::Cross(x, y);
  const btMatrix3x3 m(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
  btQuaternion q;
  m.getRotation(q);
  return FromBt(q).normalized();
}

}  // namespace

Joint::Joint() {
  wantsUpdate_ = false;
  wantsLateUpdate_ = false;
  wantsFixedUpdate_ = false;
}

Joint::~Joint() {
  if (registered_ && physics_) physics_->Remove(this);
}

void Joint::OnEnable() { PhysicsWorld::For(gameObject()->world()).Add(this); }

void Joint::OnDisable() {
  if (registered_ && physics_) physics_->Remove(this);
}

void Joint::OnDestroy() {
  if (registered_ && physics_) physics_->Remove(this);
}

Rigidbody* Joint::ownBody() const {
  Rigidbody* rb = GetComponent<Rigidbody>();
  return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

void Joint::SetConnectedBody(Rigidbody* body) {
  connectedBody_ = body;
  connectedGiven_ = body != nullptr;
  captured_ = false;
  Rebuild();
}

void Joint::SetAnchor(Vector3 local) {
  anchor_ = local;
  captured_ = false;
  Rebuild();
}

void Joint::SetConnectedAnchor(Vector3 local) {
  connectedAnchor_ = local;
  captured_ = false;
  Rebuild();
}

void Joint::SetAxis(Vector3 local) {
  axis_ = local;
  captured_ = false;
  Rebuild();
}

void Joint::SetEnableCollision(bool on) {
  if (on == enableCollision_) return;
  enableCollision_ = on;
  Rebuild();
}

void Joint::Rebuild() {
  WakeBodies();
  DestroyConstraint();
  if (physics_) physics_->MarkJointsDirty();
}

void Joint::WakeBodies() {
  if (Rigidbody* a = ownBody()) a->WakeUp();
  if (Rigidbody* b = connectedBody_.Get()) b->WakeUp();
}

bool Joint::UsesBody(const Rigidbody* body) const { return constraint_ && (builtA_ == body || builtB_ == body); }

void Joint::DestroyConstraint() {
  if (constraint_) {
    if (physics_) physics_->bullet().removeConstraint(constraint_.get());
    constraint_.reset();
  }
  builtA_ = builtB_ = nullptr;
}

bool Joint::TryBuild() {
  if (broken_ || !physics_ || constraint_) return false;
  Rigidbody* a = ownBody();
  if (!a || !a->inWorld_) return false;
  Rigidbody* b = connectedBody_.Get();
  if (connectedGiven_ && !b) return false;  // the connected body is gone: the joint holds nothing
  if (b && (!b->inWorld_ || b == a)) return false;
  const Transform& at = a->gameObject()->transform();
  const Pose jointInA(Vector3::Scale(anchor_, at.lossyScale()), FrameRotation(axis_, SecondaryAxis()));
  const Pose jointWorld = WorldPose(at) * jointInA;
  if (!captured_) {
    const Pose side = b ? WorldPose(b->gameObject()->transform()) : Pose();
    Pose inB = side.Inverse() * jointWorld;
    if (autoConnectedAnchor_) {
      connectedAnchor_ = b ? b->gameObject()->transform().InverseTransformPoint(jointWorld.position) : jointWorld.position;
    } else {
      const Vector3 world = b ? b->gameObject()->transform().TransformPoint(connectedAnchor_) : connectedAnchor_;
      inB.position = side.Inverse().TransformPoint(world);
    }
    capturedPosition_ = inB.position;
    capturedRotation_ = inB.rotation;
    captured_ = true;
  }
  const Pose frameA = Pose(a->comLocal_, a->comRotation_).Inverse() * jointInA;
  anchorInCom_ = frameA.position;
  const Pose connected(capturedPosition_, capturedRotation_);
  const Pose frameB = b ? Pose(b->comLocal_, b->comRotation_).Inverse() * connected : connected;
  btRigidBody& rbB = b ? *b->bullet() : btTypedConstraint::getFixedBody();
  constraint_ = CreateConstraint(*a->bullet(), rbB, frameA.ToBt(), frameB.ToBt());
  if (!feedback_) feedback_ = std::make_unique<btJointFeedback>();
  constraint_->setJointFeedback(feedback_.get());
  builtA_ = a;
  builtB_ = b;
  ApplySettings();
  physics_->bullet().addConstraint(constraint_.get(), !enableCollision_);
  return true;
}

Vector3 Joint::WorldAnchor() const {
  const Rigidbody* a = builtA_ ? builtA_ : ownBody();
  const Transform& t = a ? a->gameObject()->transform() : gameObject()->transform();
  return t.TransformPoint(anchor_);
}

Vector3 Joint::WorldConnectedAnchor() const {
  if (!builtB_) return capturedPosition_;
  return WorldPose(builtB_->gameObject()->transform()).TransformPoint(capturedPosition_);
}

void Joint::PreStep(float dt) {
  if (!constraint_) return;
  *feedback_ = btJointFeedback();  // Bullet adds to it during the solve
  PreStepJoint(dt);
}

void Joint::CheckBreak(float /*dt*/) {
  if (!constraint_ || broken_) return;
  const Vector3 force = FromBt(feedback_->m_appliedForceBodyA);
  const Vector3 torqueAboutCom = FromBt(feedback_->m_appliedTorqueBodyA);
  // Bullet reports the torque about the body's centre; the break limit is about the anchor. The
  // lever is taken from the pose the step ended in, the one the solved forces belong to: the
  // transform still holds the pose before the step, a whole step's travel away on a moving body.
  const btTransform& com = builtA_->bullet()->getWorldTransform();
  const Vector3 arm = FromBt(com.getBasis() * ToBt(anchorInCom_));
  lastForce_ = force;
  lastTorque_ = torqueAboutCom - Vector3::Cross(arm, force);
  if (lastForce_.magnitude() > breakForce_ || lastTorque_.magnitude() > breakTorque_) {
    broken_ = true;
    constraint_->setEnabled(false);
    physics_->QueueJointBreak(this, lastForce_.magnitude());
  }
}

// ---------------------------------------------------------------- FixedJoint

std::unique_ptr<btTypedConstraint> FixedJoint::CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                                const btTransform& frameB) {
  auto weld = std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
  // A chain of welds is soft with the default solver: a 30-part truck sags by centimetres and
  // stays bent after a crash. Extra iterations and a strong error correction per weld hold it.
  weld->setOverrideNumSolverIterations(physics()->weldSolverIterations());
  for (int axis = 0; axis < 6; ++axis) weld->setParam(BT_CONSTRAINT_STOP_ERP, physics()->weldStopErp(), axis);
  return weld;
}

}  // namespace eng
