#include "engine/physics/WheelCollider.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsInternal.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace eng {

using phys::FromBt;
using phys::ToBt;

namespace {

constexpr float kTwoPi = 6.28318530718f;
// Below this speed slip is measured against it, so a wheel at rest has a finite slip.
constexpr float kSlipSpeedFloor = 0.5f;

float SmoothStep01(float t) { return t * t * (3 - 2 * t); }

// 1 / effective mass of a body at a point along a direction (0 for bodies that do not move).
float Denominator(const Rigidbody* b, Vector3 point, Vector3 dir) {
  if (!b || !b->isDynamicInWorld()) return 0;
  return b->bullet()->computeImpulseDenominator(ToBt(point), ToBt(dir));
}

Vector3 PointVelocity(const Rigidbody* b, Vector3 point) {
  if (!b || !b->inWorld()) return Vector3::zero();
  const btRigidBody* rb = b->bullet();
  return FromBt(rb->getVelocityInLocalPoint(ToBt(point) - rb->getCenterOfMassPosition()));
}

}  // namespace

float WheelFrictionCurve::Evaluate(float slip) const {
  const float s = std::fabs(slip);
  float v;
  if (s <= extremumSlip) {
    const float t = extremumSlip > 0 ? s / extremumSlip : 1;
    v = extremumValue * t * (2 - t);  // rises, flattening into the extremum
  } else if (s < asymptoteSlip) {
    const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    v = extremumValue + (asymptoteValue - extremumValue) * SmoothStep01(t);
  } else {
    v = asymptoteValue;
  }
  return v * stiffness;
}

WheelCollider::WheelCollider() {
  wantsUpdate_ = false;
  wantsLateUpdate_ = false;
  wantsFixedUpdate_ = false;
}

WheelCollider::~WheelCollider() {
  if (registered_ && physics_) physics_->Remove(this);
}

void WheelCollider::OnEnable() { PhysicsWorld::For(gameObject()->world()).Add(this); }

void WheelCollider::OnDisable() {
  if (registered_ && physics_) physics_->Remove(this);
  Unground();
}

Rigidbody* WheelCollider::attachedRigidbody() const {
  for (const Transform* t = &gameObject()->transform(); t; t = t->parent()) {
    Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
    if (rb && rb->isActiveAndEnabled()) return rb;
  }
  return nullptr;
}

float WheelCollider::sprungMass() const { return manualSprungMass_ >= 0 ? manualSprungMass_ : autoSprungMass_; }

void WheelCollider::SetSprungMass(float m) {
  manualSprungMass_ = m < 0 ? 0 : m;
  wakeBody_ = true;
}

float WheelCollider::rpm() const { return spin_ * 60.0f / kTwoPi; }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  const Transform& t = gameObject()->transform();
  const Quaternion rot = t.rotation();
  const float travel = suspensionDistance_ - compression_;
  position = t.TransformPoint(center_) + (rot * Vector3::down()) * travel;
  rotation = rot * Quaternion::AngleAxis(steerAngle_, Vector3::up()) * Quaternion::AngleAxis(spinAngle_, Vector3::right());
}

void WheelCollider::Unground() {
  grounded_ = false;
  compression_ = 0;
  hit_ = WheelHit();
}

bool WheelCollider::SprungMassStale() const {
  return sprungDirty_ || !physics_ || sprungGeneration_ != physics_->sprungGeneration();
}

// The body's mass is shared out over its wheels so that, resting on them, it would not tip: the
// shares add up to one and balance about the centre of mass in the horizontal plane, and among
// such shares the most even ones are taken.
void WheelCollider::ComputeSprungMasses(Rigidbody* body, const std::vector<WheelCollider*>& group) {
  const Vector3 com = body->worldCenterOfMass();
  const size_t n = group.size();
  std::vector<double> x(n), z(n);
  for (size_t i = 0; i < n; ++i) {
    const Vector3 p = group[i]->gameObject()->transform().TransformPoint(group[i]->center_) - com;
    x[i] = p.x;
    z[i] = p.z;
  }
  // w = Aᵀ (A Aᵀ + εI)⁻¹ e₁ with the rows of A: ones, x, z. ε drops a direction the wheels do not span.
  double m[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  for (size_t i = 0; i < n; ++i) {
    const double row[3] = {1, x[i], z[i]};
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) m[a][b] += row[a] * row[b];
  }
  const double eps = 1e-9 * (m[0][0] + m[1][1] + m[2][2]) + 1e-12;
  for (int a = 0; a < 3; ++a) m[a][a] += eps;
  // Solve m·y = e₁ by Cramer's rule (3×3).
  auto det3 = [](const double k[3][3]) {
    return k[0][0] * (k[1][1] * k[2][2] - k[1][2] * k[2][1]) - k[0][1] * (k[1][0] * k[2][2] - k[1][2] * k[2][0]) +
           k[0][2] * (k[1][0] * k[2][1] - k[1][1] * k[2][0]);
  };
  const double d = det3(m);
  double y[3] = {1.0 / static_cast<double>(std::max<size_t>(n, 1)), 0, 0};
  if (std::fabs(d) > 1e-300) {
    for (int c = 0; c < 3; ++c) {
      double k[3][3];
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) k[a][b] = b == c ? (a == 0 ? 1.0 : 0.0) : m[a][b];
      y[c] = det3(k) / d;
    }
  }
  std::vector<double> share(n);
  double total = 0;
  for (size_t i = 0; i < n; ++i) {
    share[i] = std::max(0.0, y[0] + y[1] * x[i] + y[2] * z[i]);
    total += share[i];
  }
  for (size_t i = 0; i < n; ++i) {
    const double s = total > 0 ? share[i] / total : 1.0 / static_cast<double>(n);
    group[i]->autoSprungMass_ = static_cast<float>(s * body->mass());
    group[i]->sprungDirty_ = false;
    if (group[i]->physics_) group[i]->sprungGeneration_ = group[i]->physics_->sprungGeneration();
  }
}

namespace phys {

// The wheels of each body, in the world's order, gathered in one pass the first time a step needs
// a share: a wheel's share is then found without looking at every other wheel of the world.
struct WheelGroups {
  const std::vector<WheelCollider*>* wheels = nullptr;
  std::unordered_map<Rigidbody*, std::vector<WheelCollider*>> byBody;
  bool gathered = false;

  const std::vector<WheelCollider*>& Of(Rigidbody* body) {
    if (!gathered) {
      for (WheelCollider* w : *wheels)
        if (Rigidbody* b = w->attachedRigidbody()) byBody[b].push_back(w);
      gathered = true;
    }
    return byBody[body];
  }
};

// One grounded wheel's tyre for the joint solve of its body's tyres.
struct TyreContact {
  WheelCollider* wheel = nullptr;
  Rigidbody* body = nullptr;
  Rigidbody* ground = nullptr;
  Vector3 point, apply, fwd, side, normal;
  float radius = 0, inertia = 0;
  float kf = 0, ks = 0;  // 1 / effective mass along fwd and side
  float normalImpulse = 0;
  bool locked = false;
  float capF = 0, capS = 0;      // what the tyre can hold while it sticks (and the brake holds)
  float slideF = 0, slideS = 0;  // what it gives while it slides
  float accF = 0, accS = 0;      // impulses so far this step
  float spin = 0;
  float slipF = 0, slipS = 0;
};

}  // namespace phys

namespace {

constexpr int kTyreRounds = 8;

void Push(phys::TyreContact& c, Vector3 impulse) {
  c.body->ApplyImpulseAt(impulse, c.apply);
  if (c.ground) c.ground->ApplyImpulseAt(-impulse, c.point);
}

Vector3 ContactVelocity(const phys::TyreContact& c) {
  return PointVelocity(c.body, c.point) - PointVelocity(c.ground, c.point);
}

// Moves the accumulated forward impulse to `target`, turning the wheel with it.
void SetForward(phys::TyreContact& c, float target) {
  const float d = target - c.accF;
  c.accF = target;
  Push(c, c.fwd * d);
  if (!c.locked) c.spin -= d * c.radius / c.inertia;
}

void SetSideways(phys::TyreContact& c, float target) {
  const float d = target - c.accS;
  c.accS = target;
  Push(c, c.side * d);
}

// Projected Gauss-Seidel over one body's tyres: each round every tyre takes the impulse that
// stops its slip, within what it can hold. Those still at their limit afterwards are sliding,
// and keep the sliding grip.
void SolveTyres(std::vector<phys::TyreContact*>& tyres) {
  for (int round = 0; round < kTyreRounds; ++round) {
    for (phys::TyreContact* c : tyres) {
      const Vector3 v = ContactVelocity(*c);
      const float vf = Vector3::Dot(v, c->fwd);
      const float u = c->locked ? -vf : c->spin * c->radius - vf;
      const float k = c->kf + (c->locked ? 0 : c->radius * c->radius / c->inertia);
      if (k > 0) SetForward(*c, std::clamp(c->accF + u / k, -c->capF, c->capF));
      const float vs = Vector3::Dot(ContactVelocity(*c), c->side);
      if (c->ks > 0) SetSideways(*c, std::clamp(c->accS - vs / c->ks, -c->capS, c->capS));
    }
  }
  for (phys::TyreContact* c : tyres) {
    if (std::fabs(c->accF) >= c->capF * 0.999f && c->slideF < c->capF) SetForward(*c, std::copysign(c->slideF, c->accF));
    if (std::fabs(c->accS) >= c->capS * 0.999f && c->slideS < c->capS) SetSideways(*c, std::copysign(c->slideS, c->accS));
  }
}

}  // namespace

void WheelCollider::StepAll(const std::vector<WheelCollider*>& wheels, float dt) {
  static thread_local std::vector<phys::TyreContact> contacts;
  contacts.clear();
  contacts.reserve(wheels.size());
  phys::WheelGroups groups;
  groups.wheels = &wheels;
  for (WheelCollider* w : wheels) {
    phys::TyreContact c;
    if (w->Suspend(dt, c, groups)) contacts.push_back(c);
  }
  // The tyres of each body together, bodies in the order their first wheel came.
  std::unordered_map<Rigidbody*, size_t> slot;
  std::vector<std::vector<phys::TyreContact*>> tyres;
  for (phys::TyreContact& c : contacts) {
    const auto [it, fresh] = slot.try_emplace(c.body, tyres.size());
    if (fresh) tyres.emplace_back();
    tyres[it->second].push_back(&c);
  }
  for (std::vector<phys::TyreContact*>& group : tyres) {
    SolveTyres(group);
    for (phys::TyreContact* c : group) c->wheel->Finish(*c, dt);
  }
}

bool WheelCollider::Suspend(float dt, phys::TyreContact& c, phys::WheelGroups& groups) {
  Rigidbody* body = attachedRigidbody();
  if (!body || !body->isDynamicInWorld()) {
    Unground();
    return false;
  }
  if (body->IsSleeping()) {
    // A parked body sleeps with its wheels as they were, until the drive asks for something.
    if (!wakeBody_ && motorTorque_ == 0) return false;
    body->WakeUp();
  }
  wakeBody_ = false;
  if (SprungMassStale()) ComputeSprungMasses(body, groups.Of(body));
  const Transform& t = gameObject()->transform();
  const Quaternion rot = t.rotation();
  const Vector3 up = rot * Vector3::up();
  mountWorld_ = t.TransformPoint(center_);
  downWorld_ = -up;
  steeredRotation_ = rot * Quaternion::AngleAxis(steerAngle_, Vector3::up());
  const float r = radius_;
  const float length = suspensionDistance_;
  const float inertia = 0.5f * mass_ * r * r;

  // The wheel's own spin: the motor drives it, its bearing damps it.
  spin_ += motorTorque_ / inertia * dt;
  spin_ *= std::fmax(0.0f, 1 - dampingRate_ * dt / inertia);
  const float brakeSpin = brakeTorque_ * dt / inertia;  // spin the brake can take away this step

  RaycastHit h;
  const int mask = static_cast<int>(physics_->layerMatrix().Row(gameObject()->layer()));
  if (!physics_->CastForWheel(mountWorld_, downWorld_, length + r, mask, physics_->AssemblyOf(body), &h)) {
    Unground();
    spin_ -= std::copysign(std::fmin(std::fabs(spin_), brakeSpin), spin_);
    spinAngle_ = std::fmod(spinAngle_ + spin_ * dt * 57.2957795f, 360.0f);
    return false;
  }
  Vector3 n = h.normal;
  if (Vector3::Dot(n, up) < 0) n = -n;
  const Vector3 contact = h.point;
  const float centreTravel = std::clamp(h.distance - r, 0.0f, length);
  const float x = length - centreTravel;
  const bool bottomed = h.distance - r <= 0;
  Rigidbody* ground = h.rigidbody();
  if (ground && !ground->isDynamicInWorld()) ground = nullptr;
  const Vector3 wheelCentre = mountWorld_ + downWorld_ * centreTravel;
  const Vector3 apply = wheelCentre + downWorld_ * (r - forceAppPointDistance_);

  // Suspension along the ground normal. Its damper reads how the bodies moved as the step began:
  // this step's gravity is already in their velocities and must not count as compression.
  const Vector3 startRel =
      body->StepStartPointVelocity(contact) - (ground ? ground->StepStartPointVelocity(contact) : Vector3::zero());
  const float compressionSpeed = Vector3::Dot(startRel, downWorld_);
  const float g = physics_->gravity().magnitude();
  float force = sprungMass() * g + spring_.spring * (x - spring_.targetPosition * length) +
                spring_.damper * compressionSpeed;
  force = std::fmax(0.0f, force);
  float normalImpulse = force * dt;
  const float denomN = Denominator(body, contact, n) + Denominator(ground, contact, n);
  if (bottomed && denomN > 0) {
    // Out of travel: the suspension stops the approach like a solid stop would.
    const Vector3 rel = PointVelocity(body, contact) - PointVelocity(ground, contact);
    const float approach = -Vector3::Dot(rel, n);
    if (approach > 0) normalImpulse = std::fmax(normalImpulse, approach / denomN);
  }
  body->ApplyImpulseAt(n * normalImpulse, apply);
  if (ground) ground->ApplyImpulseAt(n * -normalImpulse, contact);

  // The tyre frame on the ground.
  Vector3 fwd = steeredRotation_ * Vector3::forward();
  fwd = (fwd - n * Vector3::Dot(fwd, n)).normalized();
  if (fwd.sqrMagnitude() == 0) fwd = (rot * Vector3::forward()).normalized();
  const Vector3 side = Vector3::Cross(n, fwd).normalized();

  c.wheel = this;
  c.body = body;
  c.ground = ground;
  c.point = contact;
  c.apply = apply;
  c.fwd = fwd;
  c.side = side;
  c.normal = n;
  c.radius = r;
  c.inertia = inertia;
  c.kf = Denominator(body, contact, fwd) + Denominator(ground, contact, fwd);
  c.ks = Denominator(body, contact, side) + Denominator(ground, contact, side);
  c.normalImpulse = normalImpulse;
  const Vector3 rel = ContactVelocity(c);
  const float vf = Vector3::Dot(rel, fwd);
  const float vs = Vector3::Dot(rel, side);
  // A wheel whose brake can stop it this step is locked to its body, as long as the brake can
  // hold what the tyre passes on.
  c.locked = brakeTorque_ > 0 && std::fabs(spin_) <= brakeSpin;
  if (c.locked) {
    spin_ = 0;
  } else {
    spin_ -= std::copysign(std::fmin(std::fabs(spin_), brakeSpin), spin_);
  }
  c.spin = spin_;
  const float u = c.locked ? -vf : spin_ * r - vf;
  c.slipF = u / std::fmax(std::fmax(std::fabs(vf), std::fabs(spin_ * r)), kSlipSpeedFloor);
  c.slipS = vs / std::fmax(std::fabs(vf), kSlipSpeedFloor);
  c.capF = forward_.Evaluate(forward_.extremumSlip) * normalImpulse;
  if (c.locked) c.capF = std::fmin(c.capF, brakeTorque_ * dt / r);
  c.capS = sideways_.Evaluate(sideways_.extremumSlip) * normalImpulse;
  c.slideF = forward_.Evaluate(std::fmax(std::fabs(c.slipF), forward_.extremumSlip)) * normalImpulse;
  c.slideS = sideways_.Evaluate(std::fmax(std::fabs(c.slipS), sideways_.extremumSlip)) * normalImpulse;
  if (c.locked) c.slideF = std::fmin(c.slideF, c.capF);

  grounded_ = true;
  compression_ = x;
  hit_.colliderRef = h.collider();
  return true;
}

void WheelCollider::Finish(const phys::TyreContact& c, float dt) {
  spin_ = c.spin;
  const Vector3 rel = ContactVelocity(c);
  const float vf = Vector3::Dot(rel, c.fwd);
  hit_.point = c.point;
  hit_.normal = c.normal;
  hit_.forwardDir = c.fwd;
  hit_.sidewaysDir = c.side;
  hit_.force = c.normalImpulse / dt;
  hit_.forwardSlip = (spin_ * c.radius - vf) / std::fmax(std::fmax(std::fabs(vf), std::fabs(spin_ * c.radius)), kSlipSpeedFloor);
  hit_.sidewaysSlip = Vector3::Dot(rel, c.side) / std::fmax(std::fabs(vf), kSlipSpeedFloor);
  spinAngle_ = std::fmod(spinAngle_ + spin_ * dt * 57.2957795f, 360.0f);
}

}  // namespace eng
