// Scene queries over Bullet: rays, swept spheres and sphere overlaps, filtered by layer mask,
// triggers and (for wheels) the caster's own assembly, and reported per collider.
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsInternal.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace eng {

using phys::FromBt;
using phys::ObjectRef;
using phys::RefOf;
using phys::ToBt;

namespace {

// Bullet's casts need finite ends.
constexpr float kFar = 100000.0f;

// Filtering happens in two stages. MayHit drops whole Bullet objects at the broadphase, before any
// shape is tested, and Accept then judges the single collider behind a hit. Both are needed
// because one body's compound can hold colliders of different layers.
struct Filter {
  PhysicsWorld* world;
  int layerMask;
  bool hitTriggers;
  int skipAssembly;  // -1: none
  Vector3 origin;
  // Rays pass 0, swept spheres their own radius, and overlaps a negative value, which turns the
  // check off.
  float startRadius;  // colliders that already hold the start (within this radius) are not hit

  bool MayHit(const btBroadphaseProxy* p) const {
    // The group holds one bit for each layer among the object's colliders, so this is a coarse
    // test. A body with colliders on layers 0 and 3 has group 9. A mask of 8 lets it through, and
    // Accept later turns away the layer 0 collider.
    if (!(p->m_collisionFilterGroup & layerMask)) return false;
    auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    const ObjectRef* r = RefOf(o);
    if (!r || r->world != world) return false;
    if (!hitTriggers && !o->hasContactResponse()) return false;
    // A trigger object's body is the one it follows, so an assembly's triggers are skipped with
    // it. Objects without a body belong to no assembly here and stay hittable.
    if (skipAssembly >= 0 && r->body && world->AssemblyOf(r->body) == skipAssembly) return false;
    return true;
  }
  Collider* Accept(const btCollisionObject* o, int childIndex) const {
    Collider* c = phys::ColliderOf(o, childIndex);
    if (!c || !c->isActiveAndEnabled()) return nullptr;
    // The shift is unsigned so that layer 31 has a valid bit too.
    if (!((1u << c->gameObject()->layer()) & static_cast<uint32_t>(layerMask))) return nullptr;
    if (!hitTriggers && c->isTrigger()) return nullptr;
    // The floor of 1e-4 gives a ray, whose radius is 0, a small tolerance for starting on a
    // surface. For a sphere of radius 0.5, a collider 0.3 from the start is dropped and one 0.6
    // away is kept. The comparison is strict, so one at exactly 0.5 is kept as well.
    if (startRadius >= 0 && (c->ClosestPoint(origin) - origin).magnitude() < std::fmax(startRadius, 1e-4f))
      return nullptr;
    return c;
  }
};

// The fraction runs from 0 at the start of the cast to 1 at its end, and ToHit turns it into a
// distance. The collider is a raw pointer, so a Hit should not outlive the query that made it.
struct Hit {
  Collider* collider;
  float fraction;
  Vector3 point;
  Vector3 normal;
};

// "All hits" keeps every hit and leaves the search open; "closest" keeps this one and narrows the
// search to it. Returns the fraction Bullet should search up to.
btScalar KeepHit(std::vector<Hit>& hits, const Hit& h, bool all, btScalar& closestFraction) {
  if (all) {
    hits.push_back(h);
    return closestFraction;
  }
  // Replacing the earlier hit without comparing is right only because callers report nothing
  // beyond the current closest fraction. That fraction must be written back as well as returned,
  // since Bullet and WheelRay read it from the query.
  hits.assign(1, h);
  closestFraction = h.fraction;
  return h.fraction;
}

// Receives ray hits from Bullet's ray test or from WheelRay. The ends of the ray are kept because
// a ray result carries a fraction but no point.
struct RayQuery : btCollisionWorld::RayResultCallback {
  Filter filter;
  bool all;
  btVector3 from, to;
  std::vector<Hit> hits;
  RayQuery(const Filter& f, bool all_, btVector3 a, btVector3 b) : filter(f), all(all_), from(a), to(b) {
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // the default misses flat ground by cm
  }
  bool needsCollision(btBroadphaseProxy* p) const override { return filter.MayHit(p); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a child of a compound, the child's index arrives in m_triangleIndex. A lone shape comes
    // without shape info and gets -1.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = filter.Accept(r.m_collisionObject, child);
    // Returning the fraction unchanged makes a refused collider count as no hit, so it does not
    // hide what lies behind it.
    if (!c) return m_closestHitFraction;
    const btVector3 n =
        normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Hit h{c, r.m_hitFraction, FromBt(from.lerp(to, r.m_hitFraction)), FromBt(n.normalized())};
    m_collisionObject = r.m_collisionObject;
    return KeepHit(hits, h, all, m_closestHitFraction);
  }
};

// The swept counterpart of RayQuery. Bullet supplies the contact point here, so the ends of the
// sweep need not be stored.
struct SweepQuery : btCollisionWorld::ConvexResultCallback {
  Filter filter;
  bool all;
  std::vector<Hit> hits;
  SweepQuery(const Filter& f, bool all_) : filter(f), all(all_) {}
  bool needsCollision(btBroadphaseProxy* p) const override { return filter.MayHit(p); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = filter.Accept(r.m_hitCollisionObject, child);
    if (!c) return m_closestHitFraction;
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Despite its name, m_hitPointLocal is in world space, and Bullet's own closest-hit callback
    // uses it the same way. The point lies on the surface that was struck, while the fraction
    // tells how far the sphere's centre moved.
    Hit h{c, r.m_hitFraction, FromBt(r.m_hitPointLocal), FromBt(n.normalized())};
    return KeepHit(hits, h, all, m_closestHitFraction);
  }
};

// Collects the colliders in contact with a probe object. Only membership matters, so points and
// normals are dropped.
struct OverlapQuery : btCollisionWorld::ContactResultCallback {
  Filter filter;
  const btCollisionObject* probe;
  std::vector<Collider*> found;
  OverlapQuery(const Filter& f, const btCollisionObject* p) : filter(f), probe(p) {}
  bool needsCollision(btBroadphaseProxy* p) const override { return filter.MayHit(p); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 0) return 0;  // Bullet also reports near misses
    // Bullet may hand over the pair in either order, so the probe's side is found first, and the
    // object and child index are both taken from the other side.
    const bool probeFirst = w0->getCollisionObject() == probe;
    Collider* c = filter.Accept(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                probeFirst ? index1 : index0);
    // One collider can yield several contact points, hence the search before adding.
    if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
};

// Where a ray first enters a box (its faces the margin's width out, as Bullet's own tests see
// them), in box space: the fraction along the ray and the face's outward normal. A ray that starts
// inside never enters, as the casts treat a collider holding the start.
bool EnterBox(const btVector3& from, const btVector3& to, const btVector3& half, btScalar& fraction, btVector3& normal) {
  const btVector3 d = to - from;
  // The box is treated as three slabs, and the ray is inside it between the latest entry and the
  // earliest exit. For a ray from x = -5 to x = 5 and a half size of 1, the x slab gives 0.4 and
  // 0.6, so it enters at 0.4 with normal -x.
  btScalar enter = 0, leave = 1;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this slab would divide by nearly zero. It either misses outright or the
    // slab puts no limit on it.
    if (std::fabs(d[i]) < SIMD_EPSILON) {
      if (from[i] < -half[i] || from[i] > half[i]) return false;
      continue;
    }
    btScalar t0 = (-half[i] - from[i]) / d[i], t1 = (half[i] - from[i]) / d[i];
    // Travelling towards the negative side meets the far face first, so the two are swapped to
    // keep t0 as the entry.
    if (t0 > t1) std::swap(t0, t1);
    // The strict comparison with a start value of 0 means that slabs already entered at the start
    // set no axis.
    if (t0 > enter) {
      enter = t0;
      axis = i;
    }
    leave = std::min(leave, t1);
    // This also rejects boxes behind the start, where leave drops below 0, and boxes past the end,
    // where enter exceeds 1.
    if (enter > leave) return false;
  }
  // No face was crossed after the start, so the ray began inside the box or on its surface.
  if (axis < 0) return false;
  fraction = enter;
  normal.setZero();
  // The normal faces back against the ray's travel along the axis entered last.
  normal[axis] = d[axis] > 0 ? -1 : 1;
  return true;
}

// A wheel's ray along the broadphase. Nearly everything it meets is a box (the stage, the parts'
// boxes, alone or in a body's compound), which it solves in closed form; any other shape goes to
// Bullet's own test. The results reach the query as Bullet's ray test would give them.
struct WheelRay : btBroadphaseRayCallback {
  btVector3 from, to;
  btTransform fromT, toT;
  RayQuery& q;
  // The broadphase reads the inverse direction, signs and length set here to discard tree nodes,
  // so they must be ready before rayTest. The two ends must differ, or the direction cannot be
  // normalized.
  WheelRay(btVector3 a, btVector3 b, RayQuery& query) : from(a), to(b), q(query) {
    fromT.setIdentity();
    fromT.setOrigin(a);
    toT.setIdentity();
    toT.setOrigin(b);
    const btVector3 dir = (b - a).normalized();
    // An axis with no movement gets a huge inverse instead of a division by zero.
    for (int i = 0; i < 3; ++i) m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
    m_signs[0] = m_rayDirectionInverse[0] < 0;
    m_signs[1] = m_rayDirectionInverse[1] < 0;
    m_signs[2] = m_rayDirectionInverse[2] < 0;
    // A unit direction dotted with the whole segment gives its length, for instance 0.6 for a ray
    // 0.6 long.
    m_lambda_max = dir.dot(b - a);
  }
  void Box(const btCollisionObject* o, const btTransform& t, const btBoxShape& box, int child) {
    // The ray is carried into box space rather than the box into world space. A rigid transform
    // keeps proportions along a line, so the fraction found there holds in the world too.
    const btTransform inv = t.inverse();
    btScalar fraction;
    btVector3 normal;
    if (!EnterBox(inv * from, inv * to, box.getHalfExtentsWithMargin(), fraction, normal)) return;
    // KeepHit overwrites blindly, so a farther hit must be stopped here. On a tie the first box
    // reported stays.
    if (fraction >= q.m_closestHitFraction) return;
    // Imitates the info Bullet gives for a compound child, so that addSingleResult finds the child
    // index where it expects it.
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = child;
    btCollisionWorld::LocalRayResult r(o, child >= 0 ? &info : nullptr, t.getBasis() * normal, fraction);
    // The normal was already turned by the box's basis, so it is passed as a world-space one.
    q.addSingleResult(r, true);
  }
  // One child of another shape sends the whole compound to Bullet. An empty compound counts as all
  // boxes and simply yields no hit.
  static bool AllBoxes(const btCompoundShape& c) {
    for (int i = 0; i < c.getNumChildShapes(); ++i)
      if (c.getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    return true;
  }
  bool process(const btBroadphaseProxy* proxy) override {
    // Nothing can be nearer than the start itself, so further objects are not tested.
    if (q.m_closestHitFraction == btScalar(0)) return false;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // True means carry on with the next object; a filtered one does not end the search.
    if (!q.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    const btTransform& t = o->getWorldTransform();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      Box(o, t, *static_cast<const btBoxShape*>(shape), -1);
    } else if (shape->isCompound() && AllBoxes(*static_cast<const btCompoundShape*>(shape))) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        Box(o, t * compound->getChildTransform(i), *static_cast<const btBoxShape*>(compound->getChildShape(i)), i);
    } else {
      btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(o), shape, t, q);
    }
    return true;
  }
};

// The length must be the one the cast really used, after any cut to kFar. An unlimited ray is
// 100000 long, so a fraction of 0.0001 becomes a distance of 10.
RaycastHit ToHit(const Hit& h, float length) {
  RaycastHit out;
  out.point = h.point;
  out.normal = h.normal;
  out.distance = h.fraction * length;
  out.colliderRef = h.collider;
  return out;
}

std::vector<RaycastHit> SortedHits(std::vector<Hit>& hits, float length) {
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    // Bullet reports hits in no useful order. Equal fractions fall back to the physics id, so that
    // ties come out the same way on each run.
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->physicsId() < b.collider->physicsId();
  });
  std::vector<RaycastHit> out;
  out.reserve(hits.size());
  for (const Hit& h : hits) out.push_back(ToHit(h, length));
  return out;
}

bool HitsTriggers(const PhysicsWorld& w, QueryTriggerInteraction q) {
  return q == QueryTriggerInteraction::UseGlobal ? w.queriesHitTriggers() : q == QueryTriggerInteraction::Collide;
}

}  // namespace

// ---------------------------------------------------------------- RaycastHit and Collision

Rigidbody* RaycastHit::rigidbody() const {
  // The handle may no longer resolve, in which case this, gameObject() and transform() all give
  // null.
  Collider* c = collider();
  return c ? c->attachedRigidbody() : nullptr;
}

Object* RaycastHit::gameObject() const {
  Collider* c = collider();
  if (!c) return nullptr;
  Rigidbody* rb = c->attachedRigidbody();
  return rb ? rb->gameObject() : c->gameObject();
}

Transform* RaycastHit::transform() const {
  Object* o = gameObject();
  return o ? &o->transform() : nullptr;
}

Object* Collision::gameObject() const {
  // The body has its own handle in a Collision, so this answer does not depend on the collider
  // still existing, unlike that of RaycastHit.
  if (Rigidbody* rb = rigidbody()) return rb->gameObject();
  Collider* c = collider();
  return c ? c->gameObject() : nullptr;
}

Transform* Collision::transform() const {
  Object* o = gameObject();
  return o ? &o->transform() : nullptr;
}

// ---------------------------------------------------------------- PhysicsWorld queries

bool PhysicsWorld::QueryPrologue(Vector3 direction, float maxDistance) {
  // The negated comparison refuses a NaN distance along with zero and negative ones. The direction
  // limit corresponds to a length of 1e-6.
  if (direction.sqrMagnitude() < 1e-12f || !(maxDistance > 0)) return false;
  // Outside a step, this lets the query see poses set since the last one. During a step the query
  // takes Bullet's world as it stands.
  if (!inStep_) Prepare();
  return true;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
  if (!QueryPrologue(direction, maxDistance)) return false;
  const float length = std::fmin(maxDistance, kFar);
  // Normalizing makes maxDistance a world distance whatever the direction's length. Direction (0,
  // -2, 0) with a distance of 3 ends 3 below the origin.
  const btVector3 from = ToBt(origin), to = ToBt(origin + direction.normalized() * length);
  RayQuery q(Filter{this, layerMask, HitsTriggers(*this, triggers), -1, origin, 0}, false, from, to);
  bt_->world.rayTest(from, to, q);
  if (q.hits.empty()) return false;
  if (hit) *hit = ToHit(q.hits[0], length);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
  if (!QueryPrologue(direction, maxDistance)) return {};
  const float length = std::fmin(maxDistance, kFar);
  const btVector3 from = ToBt(origin), to = ToBt(origin + direction.normalized() * length);
  RayQuery q(Filter{this, layerMask, HitsTriggers(*this, triggers), -1, origin, 0}, true, from, to);
  bt_->world.rayTest(from, to, q);
  return SortedHits(q.hits, length);
}

// Casts a wheel's ray with triggers off and its own assembly skipped. It does not go through
// QueryPrologue, so the caller must have brought Bullet's poses up to date. The length is not cut
// to kFar and must be finite, and hit must not be null.
bool PhysicsWorld::CastForWheel(Vector3 origin, Vector3 direction, float length, int layerMask, int skipAssembly,
                                RaycastHit* hit) {
  if (direction.sqrMagnitude() < 1e-12f || !(length > 0)) return false;
  const btVector3 from = ToBt(origin), to = ToBt(origin + direction.normalized() * length);
  RayQuery q(Filter{this, layerMask, false, skipAssembly, origin, 0}, false, from, to);
  WheelRay ray(from, to, q);
  // Goes to the broadphase directly so that WheelRay, not Bullet's world ray test, decides how
  // each shape is solved.
  bt_->broadphase.rayTest(from, to, ray);
  if (q.hits.empty()) return false;
  *hit = ToHit(q.hits[0], length);
  return true;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                              int layerMask, QueryTriggerInteraction triggers) {
  if (!QueryPrologue(direction, maxDistance) || !(radius > 0)) return false;
  const float length = std::fmin(maxDistance, kFar);
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + direction.normalized() * length));
  // Passing the radius as the start radius leaves out colliders the sphere already overlaps before
  // it moves.
  SweepQuery q(Filter{this, layerMask, HitsTriggers(*this, triggers), -1, origin, radius}, false);
  bt_->world.convexSweepTest(&sphere, from, to, q);
  if (q.hits.empty()) return false;
  if (hit) *hit = ToHit(q.hits[0], length);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                                    int layerMask, QueryTriggerInteraction triggers) {
  if (!QueryPrologue(direction, maxDistance) || !(radius > 0)) return {};
  const float length = std::fmin(maxDistance, kFar);
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + direction.normalized() * length));
  SweepQuery q(Filter{this, layerMask, HitsTriggers(*this, triggers), -1, origin, radius}, true);
  bt_->world.convexSweepTest(&sphere, from, to, q);
  return SortedHits(q.hits, length);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
  if (!(radius > 0)) return {};
  // There is no direction to check, so QueryPrologue is not used and its preparation step is
  // repeated here.
  if (!inStep_) Prepare();
  btSphereShape sphere(radius);
  // The probe lives on the stack and is never added to the world, so it leaves nothing to remove
  // afterwards.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  // The start radius must be negative here, because the start check would otherwise refuse the
  // very colliders this query looks for.
  OverlapQuery q(Filter{this, layerMask, HitsTriggers(*this, triggers), -1, center, -1}, &probe);
  bt_->world.contactTest(&probe, q);
  std::sort(q.found.begin(), q.found.end(), [](Collider* a, Collider* b) { return a->physicsId() < b->physicsId(); });
  return q.found;
}

// ---------------------------------------------------------------- Physics

namespace {
// Looked up on each call, so the static functions below follow a change of the current World.
PhysicsWorld& Current() { return PhysicsWorld::For(World::Current()); }
}  // namespace

Vector3 Physics::gravity() { return Current().gravity(); }
void Physics::SetGravity(Vector3 g) { Current().SetGravity(g); }
int Physics::defaultSolverIterations() { return Current().defaultSolverIterations(); }
void Physics::SetDefaultSolverIterations(int n) { Current().SetDefaultSolverIterations(n); }
bool Physics::queriesHitTriggers() { return Current().queriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool hit) { Current().SetQueriesHitTriggers(hit); }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { Current().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return Current().GetIgnoreLayerCollision(a, b); }
void Physics::SyncTransforms() { Current().SyncTransforms(); }

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction t) {
  return Current().Raycast(origin, direction, nullptr, maxDistance, layerMask, t);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction t) {
  return Current().Raycast(origin, direction, &hit, maxDistance, layerMask, t);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction t) {
  return Current().Raycast(ray.origin, ray.direction, &hit, maxDistance, layerMask, t);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction t) {
  return Current().RaycastAll(origin, direction, maxDistance, layerMask, t);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction t) {
  return Current().RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, t);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction t) {
  return Current().SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, t);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction t) {
  return Current().SphereCast(ray.origin, radius, ray.direction, &hit, maxDistance, layerMask, t);
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                               int layerMask, QueryTriggerInteraction t) {
  return Current().SphereCastAll(origin, radius, direction, maxDistance, layerMask, t);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction t) {
  return Current().OverlapSphere(position, radius, layerMask, t);
}

Vector3 Physics::ClosestPoint(Vector3 point, const Collider* collider, Vector3 position, Quaternion rotation) {
  if (!collider) return point;
  // Move the question into the collider's present frame, answer it there, and move it back.
  const phys::Pose wanted(position, rotation);
  const phys::Pose actual = phys::WorldPose(collider->gameObject()->transform());
  // Maps the wanted placement onto the present one, so the collider itself is never moved. With
  // the collider at x = 10, wanted at x = 2, a point at 5 is asked about as 13. A box of half size
  // 1 answers 11, which maps back to 3.
  const phys::Pose toActual = actual * wanted.Inverse();
  const Vector3 answer = collider->ClosestPoint(toActual.TransformPoint(point));
  return toActual.Inverse().TransformPoint(answer);
}

}  // namespace eng
