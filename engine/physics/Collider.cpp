/*
 * Turns box, sphere, capsule and point-set descriptions into Bullet shapes, mass descriptions and
 * nearest-point answers, and tells the physics world when a collider comes, goes or changes. The
 * base class does the bookkeeping, while the subclasses supply the shape, the solid and their
 * local frame. A geometry setter only stores its value and marks the collider through
 * GeometryChanged; RebuildShape later makes the Bullet shape for the scale of that moment. Until
 * then, bounds and nearest-point queries work from the present fields and scale, through a
 * temporary shape where they need one.
 */
#include "engine/physics/Collider.hpp"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "engine/core/Log.hpp"
#include "engine/physics/MassProperties.hpp"
#include "engine/physics/PhysicsInternal.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace eng {

using phys::FromBt;
using phys::Pose;
using phys::ToBt;

namespace {

// Sizes use scale magnitudes, so a mirrored object keeps a positive extent.
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
// Floor for half extents and radii, so a zero size or scale still gives a shape with some volume.
constexpr float kMinSize = 1e-4f;

}  // namespace

// ---------------------------------------------------------------- Collider

Collider::Collider() {
  wantsUpdate_ = false;
  wantsLateUpdate_ = false;
  wantsFixedUpdate_ = false;
}

// The world must not keep a pointer to a destroyed collider; the test skips one that is not
// registered.
Collider::~Collider() {
  if (registered_ && physics_) physics_->Remove(this);
}

void Collider::OnEnable() { PhysicsWorld::For(gameObject()->world()).Add(this); }

void Collider::OnDisable() {
  if (registered_ && physics_) physics_->Remove(this);
}

void Collider::OnDestroy() {
  if (registered_ && physics_) physics_->Remove(this);
}

// A solid collider with a body is filtered through the body's Bullet object; a static one or a
// trigger has its own object, which is refreshed only while it is in the world.
void Collider::OnLayerChanged() {
  if (!registered_ || !physics_) return;
  if (dirty_) return;  // placed afresh before the next step or query anyway
  if (body_ && !isTrigger_)
    physics_->RefreshFilter(body_->bullet());
  else if (objectInWorld_)
    physics_->RefreshFilter(object_.get());
}

// A new parent can put a different Rigidbody nearest, so the attachment has to be worked out
// again.
void Collider::OnTransformParentChanged() {
  if (registered_ && physics_) physics_->MarkDirty(this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  if (registered_ && physics_) {
    // Contacts recorded under the old role are dropped before the collider is placed in its new
    // one.
    physics_->ForgetContacts(this);
    physics_->MarkDirty(this);
  }
}

void Collider::SetFriction(float f) { friction_ = f < 0 ? 0 : f; }
void Collider::SetBounciness(float b) { bounciness_ = std::clamp(b, 0.0f, 1.0f); }

// The search starts at the collider's own object and goes up. An inactive or disabled body is
// passed over, so one further up may be found instead.
Rigidbody* Collider::FindBody() const {
  for (const Transform* t = &gameObject()->transform(); t; t = t->parent()) {
    Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
    if (rb && rb->isActiveAndEnabled()) return rb;
  }
  return nullptr;
}

// The cached body holds only while the collider is registered and not dirty; otherwise the
// hierarchy is searched.
Rigidbody* Collider::attachedRigidbody() const {
  if (registered_ && !dirty_) return body_;
  return FindBody();
}

Vector3 Collider::scale() const { return gameObject()->transform().lossyScale(); }

// The centre keeps the sign of the scale, unlike the sizes: centre x 1 under scale -2 sits at -2.
Vector3 Collider::ShapeOffset() const { return Vector3::Scale(LocalCenter(), scale()); }
Quaternion Collider::ShapeRotation() const { return LocalShapeRotation(); }

// The tolerance is on the squared difference, so scale changes up to about 1e-6 are ignored.
// Flipping a sign needs no rebuild.
bool Collider::NeedsShapeRebuild() const {
  if (geometryDirty_ || !shape_) return true;
  const Vector3 s = Abs(scale());
  return (s - shapeScale_).sqrMagnitude() > 1e-12f;
}

// Assigning shape_ destroys the previous shape, so a Bullet object still using the old pointer
// must be given the new one. The user pointer leads from the shape back to its collider.
void Collider::RebuildShape() {
  shapeScale_ = Abs(scale());
  shape_ = CreateShape(shapeScale_);
  shape_->setUserPointer(this);
  geometryDirty_ = false;
}

void Collider::DescribeSolid(phys::SolidMass& out) const { Solid(Abs(scale()), out); }

void Collider::GeometryChanged() {
  geometryDirty_ = true;
  if (registered_ && physics_) physics_->MarkDirty(this);
}

// Being const, it builds a throwaway shape when the stored one is out of date and leaves the
// collider's state alone.
Bounds Collider::bounds() const {
  std::unique_ptr<btCollisionShape> temp;
  const btCollisionShape* s = shape_.get();
  if (!s || NeedsShapeRebuild()) {
    temp = CreateShape(Abs(scale()));
    s = temp.get();
  }
  const Pose pose = phys::WorldPose(gameObject()->transform()) * Pose(ShapeOffset(), ShapeRotation());
  btVector3 mn, mx;
  s->getAabb(pose.ToBt(), mn, mx);
  Bounds b;
  b.SetMinMax(FromBt(mn), FromBt(mx));
  return b;
}

// Works in the shape's frame and carries the answer back. The pose has no scale, so distances
// survive both ways; the scale is already in the shape's size.
Vector3 Collider::ClosestPoint(Vector3 position) const {
  const Pose pose = phys::WorldPose(gameObject()->transform()) * Pose(ShapeOffset(), ShapeRotation());
  const Vector3 local = pose.Inverse().TransformPoint(position);
  return pose.TransformPoint(ClosestPointInShape(local));
}

// Measures from a sphere of radius 0 at p to the shape, which sits at the origin. A shape that is
// not convex gives p back.
Vector3 Collider::ClosestPointInShape(Vector3 p) const {
  std::unique_ptr<btCollisionShape> temp;
  const btCollisionShape* s = shape_.get();
  if (!s || NeedsShapeRebuild()) {
    temp = CreateShape(Abs(scale()));
    s = temp.get();
  }
  if (!s->isConvex()) return p;
  btSphereShape point(0);
  point.setMargin(0);
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver epa;
  btGjkPairDetector gjk(&point, static_cast<const btConvexShape*>(s), &simplex, &epa);
  btGjkPairDetector::ClosestPointInput in;
  in.m_transformA.setIdentity();
  in.m_transformA.setOrigin(ToBt(p));
  in.m_transformB.setIdentity();
  btPointCollector out;
  gjk.getClosestPoints(in, out, nullptr);
  // No result, or a distance of 0 or less, means p touches or lies inside the shape.
  if (!out.m_hasResult || out.m_distance <= 0) return p;
  // The collector's point lies on the second object, the shape, whose identity transform makes
  // Bullet's world space the shape's frame.
  return FromBt(out.m_pointInWorld);
}

// ---------------------------------------------------------------- BoxCollider

void BoxCollider::SetCenter(Vector3 c) {
  if (c == center_) return;
  center_ = c;
  GeometryChanged();
}

void BoxCollider::SetSize(Vector3 s) {
  if (s == size_) return;
  size_ = s;
  GeometryChanged();
}

// Bullet takes half extents: size 2 under scale -3 gives 3.
std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vector3 scale) const {
  const Vector3 half = Abs(Vector3::Scale(size_, scale)) * 0.5f;
  return std::make_unique<btBoxShape>(
      btVector3(std::fmax(half.x, kMinSize), std::fmax(half.y, kMinSize), std::fmax(half.z, kMinSize)));
}

void BoxCollider::Solid(Vector3 scale, phys::SolidMass& out) const {
  out = phys::BoxSolid(ToBt(Abs(Vector3::Scale(size_, scale))));
}

// Clamping each axis leaves inside points unchanged; for a unit box (2, 0.1, 0) becomes (0.5, 0.1,
// 0).
Vector3 BoxCollider::ClosestPointInShape(Vector3 p) const {
  const Vector3 h = Abs(Vector3::Scale(size_, Abs(scale()))) * 0.5f;
  return {std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y), std::clamp(p.z, -h.z, h.z)};
}

// ---------------------------------------------------------------- SphereCollider

void SphereCollider::SetCenter(Vector3 c) {
  if (c == center_) return;
  center_ = c;
  GeometryChanged();
}

void SphereCollider::SetRadius(float r) {
  if (r == radius_) return;
  radius_ = r;
  GeometryChanged();
}

// Expects a scale without signs. The largest axis wins, as the shape stays round: radius 0.5 under
// (1, 2, 1) gives 1.
float SphereCollider::ScaledRadius(Vector3 s) const {
  return std::fmax(kMinSize, std::fabs(radius_) * std::fmax(s.x, std::fmax(s.y, s.z)));
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vector3 scale) const {
  return std::make_unique<btSphereShape>(ScaledRadius(scale));
}

void SphereCollider::Solid(Vector3 scale, phys::SolidMass& out) const {
  out = phys::SphereSolid(ScaledRadius(scale));
}

Vector3 SphereCollider::ClosestPointInShape(Vector3 p) const {
  const float r = ScaledRadius(Abs(scale()));
  const float d = p.magnitude();
  // The radius is above 0, so d is never 0 when it divides.
  return d <= r ? p : p * (r / d);
}

// ---------------------------------------------------------------- CapsuleCollider

void CapsuleCollider::SetCenter(Vector3 c) {
  if (c == center_) return;
  center_ = c;
  GeometryChanged();
}

void CapsuleCollider::SetRadius(float r) {
  if (r == radius_) return;
  radius_ = r;
  GeometryChanged();
}

void CapsuleCollider::SetHeight(float h) {
  if (h == height_) return;
  height_ = h;
  GeometryChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // Clamped before the comparison, so 5 counts as 2 and changes nothing if the axis is already z.
  axis = std::clamp(axis, 0, 2);
  if (axis == direction_) return;
  direction_ = axis;
  GeometryChanged();
}

// Height follows the capsule's own axis and radius the larger of the other two. For radius 0.5,
// height 2 along y, scale (1, 3, 2) gives radius 1 and height 6. Scale (3, 1, 1) gives radius 1.5,
// and the height is raised from 2 to 3, a plain sphere.
void CapsuleCollider::Scaled(Vector3 s, float& radius, float& height) const {
  const float along = s[direction_];
  const float across = std::fmax(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
  radius = std::fmax(kMinSize, std::fabs(radius_) * across);
  height = std::fmax(2 * radius, std::fabs(height_) * along);
}

Quaternion CapsuleCollider::LocalShapeRotation() const {
  // Bullet's capsule lies along y.
  if (direction_ == 0) return Quaternion::FromToRotation(Vector3::up(), Vector3::right());
  if (direction_ == 2) return Quaternion::FromToRotation(Vector3::up(), Vector3::forward());
  return Quaternion::identity();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vector3 scale) const {
  float r, h;
  Scaled(scale, r, h);
  // Bullet's height leaves out the caps: radius 0.5 and height 2 pass 1.
  return std::make_unique<btCapsuleShape>(r, h - 2 * r);
}

void CapsuleCollider::Solid(Vector3 scale, phys::SolidMass& out) const {
  float r, h;
  Scaled(scale, r, h);
  out = phys::CapsuleSolid(r, h);
}

// Finds the nearest point on the segment between the cap centres, then goes out by the radius.
// With radius 0.5 and height 2, (2, 0.2, 0) gives (0.5, 0.2, 0).
Vector3 CapsuleCollider::ClosestPointInShape(Vector3 p) const {
  float r, h;
  Scaled(Abs(scale()), r, h);
  const float half = h / 2 - r;
  const Vector3 onAxis(0, std::clamp(p.y, -half, half), 0);
  const Vector3 d = p - onAxis;
  const float len = d.magnitude();
  return len <= r ? p : onAxis + d * (r / len);
}

// ---------------------------------------------------------------- MeshCollider

void MeshCollider::SetVertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  GeometryChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(Vector3 scale) const {
  // Fewer than 4 points cannot enclose a volume. An empty set, the state before SetVertices, takes
  // the tiny box without a warning.
  if (vertices_.size() < 4) {
    if (!vertices_.empty())
      Log::Warning("MeshCollider on '" + gameObject()->name + "' needs at least 4 points; using a tiny box");
    return std::make_unique<btBoxShape>(btVector3(kMinSize, kMinSize, kMinSize));
  }
  auto hull = std::make_unique<btConvexHullShape>();
  // Passing false puts off the bounds update for each point, so recalcLocalAabb must follow the
  // loop.
  for (const Vector3& v : vertices_) hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
  hull->recalcLocalAabb();
  // Bullet rounds hulls outward by their margin; keep that small so the hull is where it is drawn.
  hull->setMargin(0.005f);
  return hull;
}

void MeshCollider::Solid(Vector3 scale, phys::SolidMass& out) const {
  std::vector<btVector3> pts;
  pts.reserve(vertices_.size());
  for (const Vector3& v : vertices_) pts.push_back(ToBt(Vector3::Scale(v, scale)));
  out = phys::HullSolid(pts);
}

}  // namespace eng
