/*
 * Wraps one Bullet rigid body for a game object: requests made between steps are collected, turned
 * into velocity once per step, and read back as poses and velocities. The Bullet body lives as
 * long as the component, while registration with the physics world follows enabling and disabling.
 * Changes to mass, shape or mode mark the body dirty, and the world rebuilds it before the next
 * step or query. In a step, PreStep must run before Bullet solves and PostStep after it. Bullet's
 * frame sits at the centre of mass along the principal axes, so comLocal_ and comRotation_ convert
 * between it and the object's pose.
 */
#include "engine/physics/Rigidbody.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsInternal.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace eng {

using phys::FromBt;
using phys::Pose;
using phys::ToBt;

// The Bullet body is made here rather than on enabling, so velocities and constraints can be set
// before the body is in a world. The empty shape and unit inertia only fill in until a rebuild.
// The user pointer leads from a Bullet object back to this component.
Rigidbody::Rigidbody() {
  wantsUpdate_ = false;
  wantsLateUpdate_ = false;
  wantsFixedUpdate_ = false;
  emptyShape_ = std::make_unique<btEmptyShape>();
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, emptyShape_.get(), btVector3(1, 1, 1));
  info.m_linearDamping = 0;
  info.m_angularDamping = 0;
  body_ = std::make_unique<btRigidBody>(info);
  ref_ = std::make_unique<phys::ObjectRef>();
  ref_->body = this;
  ref_->isBody = true;
  body_->setUserPointer(ref_.get());
  // The game's numbers were tuned without gyroscopic terms.
  body_->setFlags(body_->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
}

Rigidbody::~Rigidbody() {
  if (registered_ && physics_) physics_->Remove(this);
}

void Rigidbody::OnEnable() {
  PhysicsWorld& w = PhysicsWorld::For(gameObject()->world());
  ref_->world = &w;
  w.Add(this);
}

void Rigidbody::OnDisable() {
  if (registered_ && physics_) physics_->Remove(this);
}

void Rigidbody::OnDestroy() {
  if (registered_ && physics_) physics_->Remove(this);
}

// ---------------------------------------------------------------- settings

void Rigidbody::SetMass(float mass) {
  // The floor keeps the mass above zero, so the ratio below never divides by zero; fmax also turns
  // a NaN into the floor.
  mass = std::fmax(1e-7f, mass);
  if (mass == mass_) return;
  const float ratio = mass / mass_;
  mass_ = mass;
  // For an unchanged shape inertia grows in proportion to mass: going from 2 to 6 kg triples the
  // moments. A custom tensor is kept as given.
  if (!customInertia_) principal_ = principal_ * ratio;
  if (inWorld_ && !isKinematic_) {
    body_->setMassProps(mass_, ToBt(principal_));
    body_->updateInertiaTensor();
  }
  if (registered_ && physics_) physics_->MarkDirty(this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  if (registered_ && physics_) physics_->MarkDirty(this);
}

Vector3 Rigidbody::LinearFactor() const {
  using C = RigidbodyConstraints;
  return {HasFlag(constraints_, C::FreezePositionX) ? 0.0f : 1.0f, HasFlag(constraints_, C::FreezePositionY) ? 0.0f : 1.0f,
          HasFlag(constraints_, C::FreezePositionZ) ? 0.0f : 1.0f};
}

Vector3 Rigidbody::AngularFactor() const {
  using C = RigidbodyConstraints;
  return {HasFlag(constraints_, C::FreezeRotationX) ? 0.0f : 1.0f, HasFlag(constraints_, C::FreezeRotationY) ? 0.0f : 1.0f,
          HasFlag(constraints_, C::FreezeRotationZ) ? 0.0f : 1.0f};
}

void Rigidbody::ApplyFactors() {
  // Bullet's factors scale every impulse of the solver. Only 0 and 1 are used: other values are
  // known to be applied twice.
  body_->setLinearFactor(ToBt(LinearFactor()));
  body_->setAngularFactor(ToBt(AngularFactor()));
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  ApplyFactors();
  // The factors only scale later impulses, so motion already present along a newly frozen axis has
  // to be removed here.
  body_->setLinearVelocity(body_->getLinearVelocity() * ToBt(LinearFactor()));
  body_->setAngularVelocity(body_->getAngularVelocity() * ToBt(AngularFactor()));
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  const int rot = static_cast<int>(RigidbodyConstraints::FreezeRotation);
  const int c = static_cast<int>(constraints_);
  SetConstraints(static_cast<RigidbodyConstraints>(freeze ? (c | rot) : (c & ~rot)));
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  if (mode == detection_) return;
  detection_ = mode;
  if (registered_ && physics_) physics_->MarkDirty(this);
}

Vector3 Rigidbody::centerOfMass() const {
  if (customCom_) return customComLocal_;
  // A set centre needs no colliders and returns above; a computed one may be out of date while the
  // body is dirty, so pending changes are resolved first.
  if (registered_ && dirty_ && physics_) physics_->SyncTransforms();
  return comLocal_;
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
  customCom_ = true;
  customComLocal_ = local;
  if (registered_ && physics_) physics_->MarkDirty(this);
}

void Rigidbody::ResetCenterOfMass() {
  customCom_ = false;
  if (registered_ && physics_) physics_->MarkDirty(this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (registered_ && dirty_ && physics_) physics_->SyncTransforms();
  if (inWorld_) return ComWorld();
  return gameObject()->transform().TransformPoint(centerOfMass());
}

Vector3 Rigidbody::inertiaTensor() const {
  if (registered_ && dirty_ && physics_) physics_->SyncTransforms();
  return principal_;
}

Quaternion Rigidbody::inertiaTensorRotation() const {
  if (registered_ && dirty_ && physics_) physics_->SyncTransforms();
  return comRotation_;
}

void Rigidbody::SetInertiaTensor(Vector3 principal) {
  customInertia_ = true;
  customInertiaPrincipal_ = principal;
  if (registered_ && physics_) physics_->MarkDirty(this);
}

void Rigidbody::ResetInertiaTensor() {
  customInertia_ = false;
  if (registered_ && physics_) physics_->MarkDirty(this);
}

// ---------------------------------------------------------------- motion

Vector3 Rigidbody::ComWorld() const { return FromBt(body_->getWorldTransform().getOrigin()); }

Vector3 Rigidbody::velocity() const { return FromBt(body_->getLinearVelocity()); }

void Rigidbody::SetVelocity(Vector3 v) {
  body_->setLinearVelocity(ToBt(Vector3::Scale(v, LinearFactor())));
  // Setting zero does not wake a sleeping body. The test uses v as given, so a velocity along a
  // frozen axis alone still wakes it.
  if (!isKinematic_ && v.sqrMagnitude() > 0) body_->activate(true);
}

Vector3 Rigidbody::angularVelocity() const { return FromBt(body_->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(Vector3 w) {
  w = Vector3::Scale(w, AngularFactor());
  const float len = w.magnitude();
  // Scaling the whole vector keeps the axis of spin: with the default limit of 7, a spin of 10
  // rad/s is multiplied by 0.7.
  if (len > maxAngularVelocity_) w = w * (maxAngularVelocity_ / len);
  body_->setAngularVelocity(ToBt(w));
  if (!isKinematic_ && w.sqrMagnitude() > 0) body_->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::position() const {
  if (!inWorld_) return gameObject()->transform().position();
  // Bullet's pose is object pose times local mass frame, so the inverse of that frame recovers the
  // object. Unrotated, with the centre of mass at (0, 0.5, 0) and Bullet's origin at (0, 2, 0),
  // the object stands at (0, 1.5, 0).
  return (Pose::FromBt(body_->getWorldTransform()) * Pose(comLocal_, comRotation_).Inverse()).position;
}

Quaternion Rigidbody::rotation() const {
  if (!inWorld_) return gameObject()->transform().rotation();
  return (Pose::FromBt(body_->getWorldTransform()) * Pose(comLocal_, comRotation_).Inverse()).rotation;
}

// Moves the transform, the Bullet body and its triggers together, so queries before the next step
// find them at the new place. Velocity is kept. Outside a world only the transform and the
// interpolation poses change.
void Rigidbody::Teleport(Vector3 p, Quaternion q) {
  Transform& t = gameObject()->transform();
  t.SetPositionAndRotation(p, q);
  prevPosition_ = currPosition_ = p;  // drawn where it was put, not between its last steps
  prevRotation_ = currRotation_ = q;
  if (!inWorld_) return;
  body_->setWorldTransform((Pose(p, q) * Pose(comLocal_, comRotation_)).ToBt());
  // Bullet derives a kinematic body's velocity from the gap between these two transforms; making
  // them equal keeps the jump from counting as motion.
  body_->setInterpolationWorldTransform(body_->getWorldTransform());
  // The world-space inertia depends on the orientation, which has just changed.
  body_->updateInertiaTensor();
  if (!isKinematic_) body_->activate(true);
  physics_->bullet().updateSingleAabb(body_.get());
  physics_->PlaceTriggers(this);
  // Read after the transform was written, so the stored version already includes this move.
  syncedVersion_ = phys::ChainVersion(&t);
}

void Rigidbody::SetPosition(Vector3 p) { Teleport(p, rotation()); }
void Rigidbody::SetRotation(Quaternion q) { Teleport(position(), q.normalized()); }

void Rigidbody::MovePosition(Vector3 p) {
  // Only stored until PreStep uses it; a later call before then replaces the earlier target.
  movePosition_ = p;
  movePositionSet_ = true;
}

void Rigidbody::MoveRotation(Quaternion q) {
  moveRotation_ = q.normalized();
  moveRotationSet_ = true;
}

// ---------------------------------------------------------------- forces

void Rigidbody::Accumulate(Vector3 linear, Vector3 angular, ForceMode mode) {
  // The modes stay apart because mass and inertia are applied only in PreStep, so a mass change
  // before the step still counts for forces already added.
  switch (mode) {
    case ForceMode::Force:
      force_ += linear;
      torque_ += angular;
      break;
    case ForceMode::Acceleration:
      acceleration_ += linear;
      angularAcceleration_ += angular;
      break;
    case ForceMode::Impulse:
      impulse_ += linear;
      angularImpulse_ += angular;
      break;
    case ForceMode::VelocityChange:
      velocityChange_ += linear;
      angularVelocityChange_ += angular;
      break;
  }
  if (!isKinematic_ && (linear.sqrMagnitude() > 0 || angular.sqrMagnitude() > 0)) body_->activate(true);
}

void Rigidbody::ClearForces() {
  force_ = acceleration_ = impulse_ = velocityChange_ = Vector3::zero();
  torque_ = angularAcceleration_ = angularImpulse_ = angularVelocityChange_ = Vector3::zero();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) { Accumulate(force, Vector3::zero(), mode); }

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
  // The rotation is that of the moment of the call; turning the body before the step does not turn
  // the collected force.
  Accumulate(rotation() * force, Vector3::zero(), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) { Accumulate(Vector3::zero(), torque, mode); }

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
  Accumulate(Vector3::zero(), rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
  Accumulate(force, Vector3::Cross(worldPoint - worldCenterOfMass(), force), mode);
}

void Rigidbody::AddExplosionForce(float force, Vector3 center, float radius, float upwardsModifier, ForceMode mode) {
  const Vector3 com = worldCenterOfMass();
  const float distance = (com - center).magnitude();
  // Distance is measured from the true centre, and only the direction uses the lowered one. With
  // radius 10 and distance 4 the push keeps 0.6 of its force.
  if (radius > 0 && distance > radius) return;
  const float falloff = radius > 0 ? 1 - distance / radius : 1;
  Vector3 from = center;
  from.y -= upwardsModifier;
  Vector3 dir = (com - from).normalized();
  // With the centre of mass exactly on the lowered centre there is no direction, so the push goes
  // straight up.
  if (dir.sqrMagnitude() == 0) dir = Vector3::up();
  AddForce(dir * (force * falloff), mode);
}

Vector3 Rigidbody::InvInertiaTimes(Vector3 torque) const {
  const btVector3 af = ToBt(AngularFactor());
  // The factor is applied twice on purpose: first to drop torque about frozen axes, then to drop
  // spin that the tensor's off-diagonal terms would carry onto them.
  return FromBt((body_->getInvInertiaTensorWorld() * (ToBt(torque) * af)) * af);
}

void Rigidbody::ApplyImpulseAt(Vector3 impulse, Vector3 worldPoint) {
  if (!inWorld_ || isKinematic_) return;
  body_->applyImpulse(ToBt(impulse), ToBt(worldPoint - ComWorld()));
}

Vector3 Rigidbody::StepStartPointVelocity(Vector3 worldPoint) const {
  return stepStartVelocity_ + Vector3::Cross(stepStartAngularVelocity_, worldPoint - ComWorld());
}

void Rigidbody::PreStep(float dt, Vector3 gravity) {
  // Taken before forces and gravity are added; the wheel dampers read these through
  // StepStartPointVelocity.
  stepStartVelocity_ = velocity();
  stepStartAngularVelocity_ = angularVelocity();
  wasActive_ = body_->isActive();
  const bool moving = movePositionSet_ || moveRotationSet_;
  if (moving) {
    // Whichever half was not requested stays at the current pose.
    const Vector3 p = movePositionSet_ ? movePosition_ : position();
    const Quaternion q = moveRotationSet_ ? moveRotation_ : rotation();
    movePositionSet_ = moveRotationSet_ = false;
    const btTransform target = (Pose(p, q) * Pose(comLocal_, comRotation_)).ToBt();
    if (isKinematic_) {
      // Bullet works out the kinematic body's velocity from where it was to where it is now.
      body_->setWorldTransform(target);
      hasMoveTarget_ = true;
    } else {
      body_->setWorldTransform(target);
      // Unlike the kinematic case, both transforms are set, so a dynamic body jumps without
      // gaining velocity.
      body_->setInterpolationWorldTransform(target);
      body_->updateInertiaTensor();
      body_->activate(true);
    }
    // The step's contacts are found at the new pose, so the triggers it carries go along now.
    physics_->PlaceTriggers(this);
  }
  if (isKinematic_) {
    ClearForces();
    return;
  }
  // Forces on a sleeping body are dropped, not saved. A nonzero push has already woken it in
  // Accumulate, and gravity alone never does.
  if (!body_->isActive()) {
    ClearForces();
    return;
  }
  const float invMass = mass_ > 0 ? 1 / mass_ : 0;
  // Continuous modes scale with dt, the others do not, and only force and impulse are divided by
  // mass. For 2 kg and dt 0.02, a force of 10 adds 0.1 m/s and an impulse of 10 adds 5 m/s.
  Vector3 dv = (force_ * invMass + acceleration_ + (useGravity_ ? gravity : Vector3::zero())) * dt +
               impulse_ * invMass + velocityChange_;
  Vector3 dw = InvInertiaTimes(torque_ * dt + angularImpulse_) + (angularAcceleration_ * dt + angularVelocityChange_);
  ClearForces();
  Vector3 v = velocity() + Vector3::Scale(dv, LinearFactor());
  Vector3 w = angularVelocity() + Vector3::Scale(dw, AngularFactor());
  // Drag also acts on what this step just added. Drag 2 at dt 0.02 keeps 0.96 of the velocity;
  // from drag 50 upwards the clamp stops the body instead of reversing it.
  v *= std::fmax(0.0f, 1 - drag_ * dt);
  w *= std::fmax(0.0f, 1 - angularDrag_ * dt);
  const float len = w.magnitude();
  if (len > maxAngularVelocity_) w = w * (maxAngularVelocity_ / len);
  body_->setLinearVelocity(ToBt(v));
  body_->setAngularVelocity(ToBt(w));
}

void Rigidbody::PostStep(float /*dt*/) {
  if (isKinematic_) return;
  const btVector3 w = body_->getAngularVelocity();
  const float len = w.length();
  // Contacts and joints can spin the body past the limit during the solve, so the cap from PreStep
  // is applied again.
  if (len > maxAngularVelocity_) body_->setAngularVelocity(w * (maxAngularVelocity_ / len));
}

// ---------------------------------------------------------------- sleep

void Rigidbody::Sleep() {
  if (!inWorld_ || isKinematic_) return;
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  // Forced, because Bullet's plain setter ignores the request for bodies whose deactivation is
  // disabled.
  body_->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (!isKinematic_) body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
  return inWorld_ && !isKinematic_ && body_->getActivationState() == ISLAND_SLEEPING;
}

Collider* Rigidbody::SolidAt(int childIndex) const {
  // The child index only has meaning for a compound, where it matches the position in solids_;
  // with a single solid it is ignored.
  if (compound_) {
    if (childIndex >= 0 && childIndex < static_cast<int>(solids_.size())) return solids_[static_cast<size_t>(childIndex)];
    return nullptr;
  }
  return solids_.size() == 1 ? solids_[0] : nullptr;
}

}  // namespace eng
