/*
 * Keeps a Bullet dynamics world in step with the engine's bodies, colliders, joints and wheels.
 * Components register through Add and Remove, and later changes only queue them as dirty; Prepare
 * rebuilds what is queued and copies moved transforms into Bullet. Step calls Prepare first, then
 * the pre-step work, Bullet's own step, the post-step work and break checks, and last collects
 * contacts and writes poses back. Joint breaks and contacts are delivered separately by
 * DispatchContacts. The syncedVersion_ stamps tell moves made by the game from poses written here,
 * so each place that writes a transform must renew them.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/core/Log.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/ContactTracker.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/MassProperties.hpp"
#include "engine/physics/PhysicsInternal.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheelCollider.hpp"

namespace eng {

using phys::ChainVersion;
using phys::FromBt;
using phys::ObjectRef;
using phys::Pose;
using phys::RefOf;
using phys::ToBt;
using phys::WorldPose;

// ---------------------------------------------------------------- shared pieces

namespace phys {

// A static collider or a trigger has its own Bullet object and is named directly in the ref. A
// body's object stands for all its solids, so childIndex picks one of them; it is the index
// RebuildBody gave the compound child. Null means the object carries no ref or no matching solid.
Collider* ColliderOf(const btCollisionObject* o, int childIndex) {
  ObjectRef* r = RefOf(o);
  if (!r) return nullptr;
  if (r->collider) return r->collider;
  if (r->isBody && r->body) return r->body->SolidAt(childIndex);
  return nullptr;
}

// Layers must accept each other in both directions. After that, a pair is kept only if it can
// matter: for solids one side must be a dynamic body, and for triggers one side must belong to
// some body.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
  ObjectRef* r0 = RefOf(o0);
  ObjectRef* r1 = RefOf(o1);
  if (!r0 || !r1) return true;  // objects of a tool that uses the world directly
  // A body never meets its own triggers.
  if (r0->body && r0->body == r1->body) return false;
  // This test comes before the dynamic one, so a kinematic body still sets off a static trigger,
  // while two static triggers ignore each other.
  if (!o0->hasContactResponse() || !o1->hasContactResponse()) return r0->body || r1->body;
  const bool dynamic0 = r0->body && !r0->body->isKinematic();
  const bool dynamic1 = r1->body && !r1->body->isKinematic();
  return dynamic0 || dynamic1;
}

namespace {

// A body's proxy carries the layers of all its solids together, so the broadphase can let through
// a pair of children whose own layers ignore each other. With solids on layers 2 and 5 the group
// is 4 | 32 = 36, and a partner that only meets layer 5 still passes; the child on layer 2 is
// turned away here.
bool ChildShapesMeet(const btCollisionShape* s0, const btCollisionShape* s1) {
  auto* c0 = static_cast<const Collider*>(s0->getUserPointer());
  auto* c1 = static_cast<const Collider*>(s1->getUserPointer());
  // The user pointer is cleared when a shape is retired, so null has to be accepted here.
  if (!c0 || !c1 || !c0->physicsWorld()) return true;
  return c0->physicsWorld()->layerMatrix().Collides(c0->gameObject()->layer(), c1->gameObject()->layer());
}

// Bullet calls this for objects flagged CF_CUSTOM_MATERIAL_CALLBACK, after it has filled in its
// own combined values. The two sides are averaged, so frictions of 0.2 and 0.6 give 0.4. If either
// shape has no collider, Bullet's values stay.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
  auto* c0 = static_cast<const Collider*>(w0->getCollisionShape()->getUserPointer());
  auto* c1 = static_cast<const Collider*>(w1->getCollisionShape()->getUserPointer());
  if (c0 && c1) {
    cp.m_combinedFriction = 0.5f * (c0->friction() + c1->friction());
    cp.m_combinedRestitution = 0.5f * (c0->bounciness() + c1->bounciness());
  }
  return true;
}

}  // namespace

// These callbacks are globals of Bullet, shared by every world in the process. They must not
// depend on one world, which is why ChildShapesMeet finds its layer matrix through the collider.
void InstallGlobalHooks() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  gCompoundChildShapePairCallback = ChildShapesMeet;
  gCompoundCompoundChildShapePairCallback = ChildShapesMeet;
  gContactAddedCallback = CombineMaterials;
}

BulletWorld::BulletWorld() {
  InstallGlobalHooks();
  world.setGravity(btVector3(0, 0, 0));  // gravity is added per body with the other forces
  world.setForceUpdateAllAabbs(false);   // static objects update their boxes when they move
  // An overlap filter replaces Bullet's default group and mask test, so PairFilter has to make
  // that test itself.
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  btContactSolverInfo& info = world.getSolverInfo();
  info.m_restitutionVelocityThreshold = 2.0f;  // slower impacts do not bounce
}

BulletWorld::~BulletWorld() = default;

}  // namespace phys

// ---------------------------------------------------------------- the world

PhysicsWorld& PhysicsWorld::For(World& world) {
  // Creates the module on first use, whereas Find only looks it up.
  if (PhysicsWorld* p = world.FindModule<PhysicsWorld>()) return *p;
  return *static_cast<PhysicsWorld*>(world.AdoptModule(std::make_unique<PhysicsWorld>(world)));
}

PhysicsWorld* PhysicsWorld::Find(const World& world) { return world.FindModule<PhysicsWorld>(); }

PhysicsWorld::PhysicsWorld(World& world)
    : world_(&world),
      bt_(std::make_unique<phys::BulletWorld>()),
      contacts_(std::make_unique<phys::ContactTracker>()) {}

// The lists hold plain pointers to components this world does not own. bt_ is still alive during
// this body, so objects can be taken out of it before the members are destroyed.
PhysicsWorld::~PhysicsWorld() {
  // Components outliving the world let go of Bullet now; constraints before bodies.
  for (Joint* j : joints_) {
    j->DestroyConstraint();
    j->physics_ = nullptr;
    j->registered_ = false;
  }
  for (WheelCollider* w : wheels_) {
    w->physics_ = nullptr;
    w->registered_ = false;
  }
  for (Collider* c : colliders_) {
    if (c->objectInWorld_) bt_->world.removeCollisionObject(c->object_.get());
    c->objectInWorld_ = false;
    c->physics_ = nullptr;
    c->registered_ = false;
    c->body_ = nullptr;
  }
  for (Rigidbody* b : bodies_) {
    if (b->inWorld_) bt_->world.removeRigidBody(b->body_.get());
    b->inWorld_ = false;
    b->physics_ = nullptr;
    b->registered_ = false;
    // The collider loop has already cleared body_, so emptying these lists cuts the link from the
    // other side too.
    b->solids_.clear();
    b->triggers_.clear();
  }
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return bt_->world; }

int PhysicsWorld::defaultSolverIterations() const { return bt_->world.getSolverInfo().m_numIterations; }

void PhysicsWorld::SetDefaultSolverIterations(int iterations) {
  // At least one iteration is kept: 0 or -3 becomes 1.
  bt_->world.getSolverInfo().m_numIterations = iterations < 1 ? 1 : iterations;
}

// The values are stored as well as applied, because RebuildBody sets them again on each body it
// builds.
void PhysicsWorld::SetSleepThresholds(float linear, float angular) {
  sleepLinear_ = linear;
  sleepAngular_ = angular;
  for (Rigidbody* b : bodies_) b->body_->setSleepingThresholds(linear, angular);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  matrix_.Ignore(a, b, ignore);
  // Group and mask are copied into each broadphase proxy, so a change in the matrix has no effect
  // on existing objects until the proxies are renewed.
  RefreshAllFilters();
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Add(Rigidbody* b) {
  b->physics_ = this;
  b->id_ = NextId();
  b->registered_ = true;
  bodies_.push_back(b);
  MarkDirty(b);
  // Colliders below this object may now belong to a different body, or to a body for the first
  // time. Resolving them again lets FindBody decide.
  for (Collider* c : b->gameObject()->GetComponentsInChildren<Collider>(true))
    if (c->registered_) MarkDirty(c);
  jointsDirty_ = true;  // joints waiting for this body (back from being switched off) build now
  assembliesDirty_ = true;
  InvalidateSprungMasses();
}

void PhysicsWorld::Remove(Rigidbody* b) {
  // A Bullet constraint refers to its bodies, so it must go before the body does. The joints stay
  // registered and are tried again at the next rebuild.
  for (Joint* j : joints_)
    if (j->UsesBody(b)) {
      j->DestroyConstraint();
      jointsDirty_ = true;
    }
  if (b->inWorld_) bt_->world.removeRigidBody(b->body_.get());
  b->inWorld_ = false;
  // The solids lose their owner but remain registered. Once resolved they join another body that
  // FindBody returns, or become static objects.
  for (Collider* c : b->solids_) {
    c->body_ = nullptr;
    c->childIndex_ = -1;
    MarkDirty(c);
  }
  for (Collider* c : b->triggers_) {
    if (c->objectInWorld_) bt_->world.removeCollisionObject(c->object_.get());
    c->objectInWorld_ = false;
    c->body_ = nullptr;
    // The ref outlives this link, and PairFilter reads the body through it, so it must not keep
    // pointing at the removed body.
    c->ref_->body = nullptr;
    MarkDirty(c);
  }
  b->solids_.clear();
  b->triggers_.clear();
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end());
  // A body left in the queue would be touched by the next ResolveDirty after it may be gone.
  dirtyBodies_.erase(std::remove(dirtyBodies_.begin(), dirtyBodies_.end(), b), dirtyBodies_.end());
  b->dirty_ = false;
  b->registered_ = false;
  b->physics_ = nullptr;
  assembliesDirty_ = true;
  InvalidateSprungMasses();
}

void PhysicsWorld::Add(Collider* c) {
  c->physics_ = this;
  c->id_ = NextId();
  c->registered_ = true;
  colliders_.push_back(c);
  // MarkDirty ignores a collider whose flag is already set, so a leftover flag would keep this one
  // out of the queue.
  c->dirty_ = false;
  MarkDirty(c);
}

void PhysicsWorld::Remove(Collider* c) {
  contacts_->Forget(c);
  if (Rigidbody* b = c->body_) {
    auto& solids = b->solids_;
    if (std::find(solids.begin(), solids.end(), c) != solids.end()) {
      // The body's Bullet shape still points at this shape until the body is rebuilt.
      solids.erase(std::remove(solids.begin(), solids.end(), c), solids.end());
      if (c->shape_) {
        // The shape lives on in retired_ until the body is rebuilt, and contact callbacks may
        // still reach it. Clearing the pointer stops them from following it to the removed
        // collider.
        c->shape_->setUserPointer(nullptr);
        retired_.push_back(std::move(c->shape_));
      }
      MarkDirty(b);
    }
    b->triggers_.erase(std::remove(b->triggers_.begin(), b->triggers_.end(), c), b->triggers_.end());
  }
  if (c->objectInWorld_) bt_->world.removeCollisionObject(c->object_.get());
  c->objectInWorld_ = false;
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
  dirtyColliders_.erase(std::remove(dirtyColliders_.begin(), dirtyColliders_.end(), c), dirtyColliders_.end());
  c->dirty_ = false;
  c->body_ = nullptr;
  c->childIndex_ = -1;
  c->registered_ = false;
  c->physics_ = nullptr;
}

void PhysicsWorld::Add(Joint* j) {
  j->physics_ = this;
  j->id_ = NextId();
  j->registered_ = true;
  joints_.push_back(j);
  jointsDirty_ = true;
}

void PhysicsWorld::Remove(Joint* j) {
  j->DestroyConstraint();
  joints_.erase(std::remove(joints_.begin(), joints_.end(), j), joints_.end());
  j->registered_ = false;
  j->physics_ = nullptr;
  // Without this joint its bodies may fall into separate assemblies.
  assembliesDirty_ = true;
}

void PhysicsWorld::Add(WheelCollider* w) {
  w->physics_ = this;
  w->id_ = NextId();
  w->registered_ = true;
  wheels_.push_back(w);
  InvalidateSprungMasses();
}

void PhysicsWorld::Remove(WheelCollider* w) {
  wheels_.erase(std::remove(wheels_.begin(), wheels_.end(), w), wheels_.end());
  w->registered_ = false;
  w->physics_ = nullptr;
  InvalidateSprungMasses();
}

// The flag keeps each collider in the queue at most once, and unregistered ones stay out, since
// nothing would take them off the queue again.
void PhysicsWorld::MarkDirty(Collider* c) {
  if (!c->registered_ || c->dirty_) return;
  c->dirty_ = true;
  dirtyColliders_.push_back(c);
}

void PhysicsWorld::MarkDirty(Rigidbody* b) {
  if (!b->registered_ || b->dirty_) return;
  b->dirty_ = true;
  dirtyBodies_.push_back(b);
}

void PhysicsWorld::ForgetContacts(const Collider* c) { contacts_->Forget(c); }

// The break is held until DispatchContacts, so that OnJointBreak handlers do not run while a loop
// walks the joints.
void PhysicsWorld::QueueJointBreak(Joint* j, float force) { pendingBreaks_.push_back({j, force}); }

// ---------------------------------------------------------------- building Bullet's side

void PhysicsWorld::Prepare() {
  // SyncFromTransforms can mark things dirty again, for example when a moved collider needs a new
  // shape, so both steps repeat until nothing is left. The limit of four passes guarantees an end;
  // whatever remains stays queued for the next call.
  for (int pass = 0; pass < 4; ++pass) {
    ResolveDirty();
    SyncFromTransforms();
    if (dirtyColliders_.empty() && dirtyBodies_.empty() && !jointsDirty_) break;
  }
}

void PhysicsWorld::SyncTransforms() { Prepare(); }

// Works in dependency order: colliders choose their owner, bodies are built from their solids,
// joints attach to finished bodies, and assemblies follow from the joints.
void PhysicsWorld::ResolveDirty() {
  // Sorting by id makes the result independent of the order in which things were marked.
  auto byId = [](auto* x, auto* y) { return x->id_ < y->id_; };
  while (!dirtyColliders_.empty() || !dirtyBodies_.empty()) {
    std::vector<Collider*> cs;
    // Swapping leaves an empty queue behind, so items marked while this batch is resolved are
    // picked up by the next round of the loop.
    cs.swap(dirtyColliders_);
    std::sort(cs.begin(), cs.end(), byId);
    for (Collider* c : cs) {
      // The flag is cleared before the work, so that the collider can be queued again during it.
      c->dirty_ = false;
      if (c->registered_) ResolveCollider(c);
    }
    std::vector<Rigidbody*> bs;
    bs.swap(dirtyBodies_);
    std::sort(bs.begin(), bs.end(), byId);
    for (Rigidbody* b : bs) {
      b->dirty_ = false;
      if (b->registered_) RebuildBody(b);
    }
  }
  // Bodies that used these shapes have been rebuilt by now. Freeing the shapes any earlier would
  // leave Bullet objects pointing at freed memory.
  retired_.clear();
  if (jointsDirty_) RebuildJoints();
  if (assembliesDirty_) {
    assembliesDirty_ = false;
    // Union-find over the bodies: each starts as its own root, and every built joint between two
    // bodies merges their groups. With bodies 3, 5 and 9 and joints 9-5 and 5-3, body 9 goes under
    // 5, then 5 under 3, so all three get assembly 3.
    std::unordered_map<const Rigidbody*, const Rigidbody*> parent;
    std::function<const Rigidbody*(const Rigidbody*)> root = [&](const Rigidbody* b) {
      auto it = parent.find(b);
      if (it == parent.end() || it->second == b) return b;
      const Rigidbody* r = root(it->second);
      // Points the body straight at its root, which keeps later lookups short.
      parent[b] = r;
      return r;
    };
    for (Rigidbody* b : bodies_) parent[b] = b;
    for (Joint* j : joints_) {
      // A joint that is not built, or is built with only one body, links no two bodies.
      if (!j->HasConstraint() || !j->builtA_ || !j->builtB_) continue;
      const Rigidbody* ra = root(j->builtA_);
      const Rigidbody* rb = root(j->builtB_);
      if (ra == rb) continue;
      // the older body names the assembly, so ids do not depend on joint order
      if (ra->id_ < rb->id_)
        parent[rb] = ra;
      else
        parent[ra] = rb;
    }
    for (Rigidbody* b : bodies_) b->assembly_ = static_cast<int>(root(b)->id_);
  }
}

// Gives a collider one of three places: a solid in its body's shape, a trigger object that follows
// a body, or a static object. It first leaves the old place, then renews the shape if needed, then
// enters the new place.
void PhysicsWorld::ResolveCollider(Collider* c) {
  Rigidbody* want = c->FindBody();
  // A body that is not registered here counts as no body, so the collider becomes static instead
  // of joining a body that is never built.
  if (want && !want->registered_) want = nullptr;
  const bool trigger = c->isTrigger_;
  // Leave the old place.
  if (Rigidbody* old = c->body_) {
    auto& solids = old->solids_;
    if (std::find(solids.begin(), solids.end(), c) != solids.end()) {
      solids.erase(std::remove(solids.begin(), solids.end(), c), solids.end());
      // The old body's shape and mass still include this solid, so it has to be rebuilt even if
      // the collider comes straight back.
      MarkDirty(old);
    }
    old->triggers_.erase(std::remove(old->triggers_.begin(), old->triggers_.end(), c), old->triggers_.end());
  }
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // A trigger on a body is moved by code and not by the solver, which is what Bullet's kinematic
  // flag stands for.
  flags |= want ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  // An object of its own that stays one, on the same body and with the same kind (a trigger box
  // that follows its truck's size every frame), keeps its place in the broadphase: taking it out
  // and back in costs far more than renewing its shape and pose.
  const bool inPlace = c->objectInWorld_ && (!want || trigger) && c->body_ == want &&
                       c->object_->getCollisionFlags() == flags;
  if (c->objectInWorld_ && !inPlace) {
    bt_->world.removeCollisionObject(c->object_.get());
    c->objectInWorld_ = false;
  }
  if (c->NeedsShapeRebuild() || !c->shape_) {
    if (c->shape_) {
      c->shape_->setUserPointer(nullptr);
      retired_.push_back(std::move(c->shape_));
    }
    c->RebuildShape();
  }
  c->body_ = want;
  c->childIndex_ = -1;
  // Keeps the list ordered by id: inserting 4 into 2, 7 gives 2, 4, 7. RebuildBody numbers
  // compound children in this order, so it must not depend on when colliders were resolved.
  auto insertById = [](std::vector<Collider*>& list, Collider* x) {
    list.insert(std::upper_bound(list.begin(), list.end(), x,
                                 [](Collider* p, Collider* q) { return p->id_ < q->id_; }),
                x);
  };
  // A solid has no Bullet object of its own. Its local pose and version stamp are set when
  // RebuildBody handles the body marked here.
  if (want && !trigger) {
    insertById(want->solids_, c);
    MarkDirty(want);
    return;
  }
  // A static collider, or a trigger that follows its body: an object of its own.
  if (!c->object_) {
    c->object_ = std::make_unique<btCollisionObject>();
    c->ref_ = std::make_unique<ObjectRef>();
    c->object_->setUserPointer(c->ref_.get());
  }
  c->ref_->world = this;
  c->ref_->body = want;
  c->ref_->collider = c;
  c->ref_->isBody = false;
  btCollisionObject* o = c->object_.get();
  const bool newShape = o->getCollisionShape() != c->shape_.get();
  o->setCollisionShape(c->shape_.get());
  o->setCollisionFlags(flags);
  o->forceActivationState(want ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  const Transform& t = c->gameObject()->transform();
  Pose shapePose = WorldPose(t) * Pose(c->ShapeOffset(), c->ShapeRotation());
  if (want) {
    const Transform& bt = want->gameObject()->transform();
    // The pose is kept relative to the body's object, so PlaceTriggers can move the trigger along
    // without reading the collider's transform again.
    const Pose local = WorldPose(bt).Inverse() * shapePose;
    c->localPosition_ = local.position;
    c->localRotation_ = local.rotation;
    c->syncedVersion_ = ChainVersion(&t, &bt);
    insertById(want->triggers_, c);
  } else {
    c->syncedVersion_ = ChainVersion(&t);
  }
  o->setWorldTransform(shapePose.ToBt());
  o->setInterpolationWorldTransform(o->getWorldTransform());
  const int layer = c->gameObject()->layer();
  if (inPlace) {
    // The pairs' algorithms were made for the old shape.
    if (newShape)
      bt_->world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(),
                                                                                 &bt_->dispatcher);
    // The group is the single bit of the layer, so a difference here means the layer changed while
    // the object stayed in the world.
    if (o->getBroadphaseHandle()->m_collisionFilterGroup != static_cast<int>(1u << layer)) RefreshFilter(o);
    bt_->world.updateSingleAabb(o);
    return;
  }
  bt_->world.addCollisionObject(o, static_cast<int>(1u << layer), static_cast<int>(matrix_.Row(layer)));
  c->objectInWorld_ = true;
}

// Takes the body out of Bullet, recomputes mass, centre and shape from its solids, and puts it
// back with its motion kept. The solids must already have their shapes, which is why ResolveDirty
// handles colliders first.
void PhysicsWorld::RebuildBody(Rigidbody* b) {
  // Constraint frames are expressed relative to the Bullet body's frame, which sits at the centre
  // of mass and may shift below. The joints are therefore dropped here and built again by
  // RebuildJoints.
  for (Joint* j : joints_)
    if (j->UsesBody(b)) {
      j->DestroyConstraint();
      jointsDirty_ = true;
    }
  btRigidBody* rb = b->body_.get();
  const bool wasIn = b->inWorld_;
  Vector3 v, w, oldCom;
  if (wasIn) {
    v = FromBt(rb->getLinearVelocity());
    w = FromBt(rb->getAngularVelocity());
    oldCom = FromBt(rb->getWorldTransform().getOrigin());
    bt_->world.removeRigidBody(rb);
    b->inWorld_ = false;
  }
  const Transform& bt = b->gameObject()->transform();
  const Pose objPose = WorldPose(bt);
  const Pose objInv = objPose.Inverse();

  std::vector<phys::SolidMass> solids;
  solids.reserve(b->solids_.size());
  uint32_t group = 0;
  for (Collider* c : b->solids_) {
    const Transform& ct = c->gameObject()->transform();
    // Poses are chained from the right: shape within collider, collider in the world, world into
    // the body's object.
    const Pose local = objInv * WorldPose(ct) * Pose(c->ShapeOffset(), c->ShapeRotation());
    c->localPosition_ = local.position;
    c->localRotation_ = local.rotation;
    c->syncedVersion_ = ChainVersion(&ct, &bt);
    phys::SolidMass s;
    c->DescribeSolid(s);
    solids.push_back(phys::Place(s, btMatrix3x3(ToBt(local.rotation)), ToBt(local.position)));
    group |= 1u << c->gameObject()->layer();
  }
  const phys::BodyMass bm = phys::CombineSolids(solids, b->mass_);
  btQuaternion principalTurn;
  bm.rotation.getRotation(principalTurn);
  b->comLocal_ = b->customCom_ ? b->customComLocal_ : FromBt(bm.centerOfMass);
  // Bullet stores only the diagonal of the inertia tensor, so the Bullet body is turned to the
  // principal axes of its solids. A custom inertia is taken along the object's own axes and needs
  // no turn.
  b->comRotation_ = b->customInertia_ ? Quaternion::identity() : phys::FromBt(principalTurn).normalized();
  b->principal_ = b->customInertia_ ? b->customInertiaPrincipal_ : FromBt(bm.principal);
  // Leads from the Bullet body's frame to the object's frame. The object's pose times this gives
  // the Bullet pose, and WriteBack uses the inverse to get back.
  const Pose comFrame(b->comLocal_, b->comRotation_);
  const Pose comInv = comFrame.Inverse();

  // One solid that sits exactly on the body frame is the body's shape; otherwise a compound.
  btCollisionShape* shape = nullptr;
  if (b->compound_) {
    // rb still points at the old compound until setCollisionShape below, so it is retired and not
    // freed.
    retired_.push_back(std::move(b->compound_));
  }
  if (b->solids_.empty()) {
    shape = b->emptyShape_.get();
  } else {
    bool direct = false;
    if (b->solids_.size() == 1) {
      Collider* c = b->solids_[0];
      const Pose rel = comInv * Pose(c->localPosition_, c->localRotation_);
      // The limit is on the squared distance, so 1e-12 allows an offset of 1e-6. The outer fabs
      // accepts w near 1 and near -1, because q and -q are the same rotation.
      direct = rel.position.sqrMagnitude() < 1e-12f && std::fabs(std::fabs(rel.rotation.w) - 1) < 1e-7f;
    }
    if (direct) {
      shape = b->solids_[0]->shape_.get();
    } else {
      auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b->solids_.size()));
      for (size_t i = 0; i < b->solids_.size(); ++i) {
        Collider* c = b->solids_[i];
        // Child poses are relative to the centre of mass frame, since that is where the Bullet
        // body has its origin.
        compound->addChildShape((comInv * Pose(c->localPosition_, c->localRotation_)).ToBt(), c->shape_.get());
        c->childIndex_ = static_cast<int>(i);
      }
      shape = compound.get();
      b->compound_ = std::move(compound);
    }
  }
  rb->setCollisionShape(shape);
  const bool kinematic = b->isKinematic_;
  rb->setMassProps(kinematic ? 0 : b->mass_, kinematic ? btVector3(0, 0, 0) : ToBt(b->principal_));
  // The flags are read after setMassProps, because Bullet marks a body of zero mass as static
  // there. A kinematic body would otherwise carry both flags.
  int flags = rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rb->setCollisionFlags(flags);
  const Pose bodyWorld = objPose * comFrame;
  rb->setWorldTransform(bodyWorld.ToBt());
  rb->setInterpolationWorldTransform(rb->getWorldTransform());
  if (wasIn && !kinematic) {
    // the material keeps its motion: the new centre moves with v + ω × r
    rb->setLinearVelocity(ToBt(v + Vector3::Cross(w, bodyWorld.position - oldCom)));
    rb->setAngularVelocity(ToBt(w));
  }
  if (kinematic) {
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
  }
  b->ApplyFactors();
  rb->updateInertiaTensor();
  rb->setDamping(0, 0);
  rb->setSleepingThresholds(sleepLinear_, sleepAngular_);
  if (kinematic) {
    // Bullet must not put a kinematic body to sleep, as it would then stop affecting what it
    // touches.
    rb->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rb->forceActivationState(ACTIVE_TAG);
    rb->activate(true);
  }
  // Fast bodies sweep a sphere inside their smallest solid so they do not tunnel through thin walls.
  if (b->detection_ != CollisionDetectionMode::Discrete && !b->solids_.empty()) {
    btVector3 mn, mx;
    shape->getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 ext = (mx - mn) * 0.5f;
    // r is the smallest half extent of the shape's bounding box, but at least 0.01. Half extents
    // of 1, 0.5 and 0.2 give r = 0.2, so sweeping begins at 0.1 of motion per step with a sphere
    // of radius 0.16.
    const float r = std::fmax(0.01f, std::fmin(ext.x(), std::fmin(ext.y(), ext.z())));
    rb->setCcdMotionThreshold(r * 0.5f);
    rb->setCcdSweptSphereRadius(r * 0.8f);
  } else {
    rb->setCcdMotionThreshold(0);
    rb->setCcdSweptSphereRadius(0);
  }
  // Without solids the group is 0 and fails the layer test in PairFilter, so an empty body moves
  // but collides with nothing.
  bt_->world.addRigidBody(rb, static_cast<int>(group), static_cast<int>(matrix_.RowsOf(group)));
  rb->setGravity(btVector3(0, 0, 0));
  b->inWorld_ = true;
  b->syncedVersion_ = ChainVersion(&bt);
  // Both poses start equal, so interpolation does not draw a slide from where the body was before
  // the rebuild.
  b->prevPosition_ = b->currPosition_ = objPose.position;
  b->prevRotation_ = b->currRotation_ = objPose.rotation;
  for (Collider* t : b->triggers_) {
    if (!t->objectInWorld_) continue;
    // The pose is set before RefreshFilter, which makes Bullet recreate the proxy and compute its
    // box from this pose.
    t->object_->setWorldTransform((objPose * Pose(t->localPosition_, t->localRotation_)).ToBt());
    RefreshFilter(t->object_.get());  // whether a trigger may meet statics depends on its body
  }
  assembliesDirty_ = true;
  InvalidateSprungMasses();
}

void PhysicsWorld::RebuildJoints() {
  // Cleared before the loop: a joint that cannot be built yet waits until something sets the flag
  // again, and does not keep Prepare running through all its passes.
  jointsDirty_ = false;
  for (Joint* j : joints_)
    if (!j->HasConstraint()) j->TryBuild();
  assembliesDirty_ = true;
}

// Recomputes the layers from the current solids or collider and writes them into the proxy. Bullet
// then recreates the proxy with these values, so existing pairs are dropped and filtered afresh.
void PhysicsWorld::RefreshFilter(btCollisionObject* o) {
  if (!o || !o->getBroadphaseHandle()) return;
  ObjectRef* r = RefOf(o);
  uint32_t group = 0;
  if (r && r->isBody && r->body) {
    for (Collider* c : r->body->solids_) group |= 1u << c->gameObject()->layer();
  } else if (r && r->collider) {
    group = 1u << r->collider->gameObject()->layer();
  } else {
    return;
  }
  btBroadphaseProxy* h = o->getBroadphaseHandle();
  h->m_collisionFilterGroup = static_cast<int>(group);
  h->m_collisionFilterMask = static_cast<int>(matrix_.RowsOf(group));
  bt_->world.refreshBroadphaseProxy(o);
}

void PhysicsWorld::RefreshAllFilters() {
  for (Rigidbody* b : bodies_)
    if (b->inWorld_) RefreshFilter(b->body_.get());
  for (Collider* c : colliders_)
    if (c->objectInWorld_) RefreshFilter(c->object_.get());
}

// ---------------------------------------------------------------- poses in and out

void PhysicsWorld::SyncFromTransforms() {
  for (Rigidbody* b : bodies_) {
    if (!b->inWorld_) continue;
    const Transform& bt = b->gameObject()->transform();
    btRigidBody* rb = b->body_.get();
    const uint64_t v = ChainVersion(&bt);
    bool moved = false;
    // WriteBack and ApplyInterpolation renew the stamp after their own writes, so a difference
    // means the transform was changed elsewhere. The body is then placed there at once and keeps
    // its velocity.
    if (v != b->syncedVersion_) {
      b->syncedVersion_ = v;
      const Pose bodyWorld = WorldPose(bt) * Pose(b->comLocal_, b->comRotation_);
      rb->setWorldTransform(bodyWorld.ToBt());
      rb->setInterpolationWorldTransform(rb->getWorldTransform());
      rb->updateInertiaTensor();  // the world inertia turns with the body
      if (!b->isKinematic_) rb->activate(true);
      bt_->world.updateSingleAabb(rb);
      moved = true;
    }
    // Child colliders moved or turned within the body (animated parts).
    for (Collider* c : b->solids_) {
      const Transform& ct = c->gameObject()->transform();
      const uint64_t cv = ChainVersion(&ct, &bt);
      if (cv == c->syncedVersion_) continue;
      c->syncedVersion_ = cv;
      if (c->NeedsShapeRebuild()) {
        MarkDirty(c);
        continue;
      }
      const Pose local = WorldPose(bt).Inverse() * WorldPose(ct) * Pose(c->ShapeOffset(), c->ShapeRotation());
      c->localPosition_ = local.position;
      c->localRotation_ = local.rotation;
      // Moving a child inside the compound is much cheaper than a rebuild. The centre of mass and
      // inertia keep the values from the last RebuildBody.
      if (b->compound_ && c->childIndex_ >= 0) {
        auto* compound = static_cast<btCompoundShape*>(b->compound_.get());
        compound->updateChildTransform(c->childIndex_,
                                       (Pose(b->comLocal_, b->comRotation_).Inverse() * local).ToBt(), true);
      } else {
        // A solid used directly as the body's shape has no child pose to change, so the body must
        // be rebuilt, this time with a compound.
        MarkDirty(b);
      }
    }
    for (Collider* c : b->triggers_) {
      const Transform& ct = c->gameObject()->transform();
      const uint64_t cv = ChainVersion(&ct, &bt);
      // A trigger has its own object and must follow when the body moved, even if its place within
      // the body is unchanged.
      bool update = moved;
      if (cv != c->syncedVersion_) {
        c->syncedVersion_ = cv;
        if (c->NeedsShapeRebuild()) {
          MarkDirty(c);
          continue;
        }
        const Pose local = WorldPose(bt).Inverse() * WorldPose(ct) * Pose(c->ShapeOffset(), c->ShapeRotation());
        c->localPosition_ = local.position;
        c->localRotation_ = local.rotation;
        update = true;
      }
      if (update && c->objectInWorld_) {
        c->object_->setWorldTransform((WorldPose(bt) * Pose(c->localPosition_, c->localRotation_)).ToBt());
        bt_->world.updateSingleAabb(c->object_.get());
      }
    }
  }
  for (Collider* c : colliders_) {
    // What passes is a static collider. Triggers on bodies were handled above, and solids have no
    // object in the world.
    if (!c->objectInWorld_ || c->body_) continue;
    const Transform& ct = c->gameObject()->transform();
    const uint64_t cv = ChainVersion(&ct);
    if (cv == c->syncedVersion_) continue;
    c->syncedVersion_ = cv;
    if (c->NeedsShapeRebuild()) {
      MarkDirty(c);
      continue;
    }
    c->object_->setWorldTransform((WorldPose(ct) * Pose(c->ShapeOffset(), c->ShapeRotation())).ToBt());
    c->object_->setInterpolationWorldTransform(c->object_->getWorldTransform());
    bt_->world.updateSingleAabb(c->object_.get());
  }
}

// Copies the simulated poses to the transforms and shifts the current pose into the previous one
// for interpolation.
void PhysicsWorld::WriteBack() {
  // Parents first, so a body under another body's object lands where its own pose says.
  static thread_local std::vector<std::pair<int, Rigidbody*>> order;
  order.clear();
  for (Rigidbody* b : bodies_) {
    if (!b->inWorld_) continue;
    const bool active = b->body_->isActive();
    // wasActive_ grants a body that has just fallen asleep one more write, so its final pose
    // reaches the transform. A kinematic body follows its transform and is written only after a
    // requested move.
    const bool moved = b->isKinematic_ ? b->hasMoveTarget_ : (active || b->wasActive_);
    if (!moved) continue;
    int depth = 0;
    for (const Transform* t = b->gameObject()->transform().parent(); t; t = t->parent()) ++depth;
    order.push_back({depth, b});
  }
  // Usually every body stands at one depth (the parts of a truck), already in order.
  const auto shallower = [](const auto& x, const auto& y) { return x.first < y.first; };
  if (!std::is_sorted(order.begin(), order.end(), shallower)) std::stable_sort(order.begin(), order.end(), shallower);
  for (auto& [depth, b] : order) {
    Transform& t = b->gameObject()->transform();
    // Undoes comFrame: Bullet reports the centre of mass frame, while the transform needs the
    // object's own pose.
    const Pose objPose =
        Pose::FromBt(b->body_->getWorldTransform()) * Pose(b->comLocal_, b->comRotation_).Inverse();
    t.SetPositionAndRotation(objPose.position, objPose.rotation);
    b->prevPosition_ = b->currPosition_;
    b->prevRotation_ = b->currRotation_;
    b->currPosition_ = objPose.position;
    b->currRotation_ = objPose.rotation;
    b->hasMoveTarget_ = false;
    PlaceTriggers(b, objPose);
  }
  // Without new stamps the next SyncFromTransforms would take these writes for moves by the game,
  // place the bodies again and wake them.
  for (auto& [depth, b] : order) b->syncedVersion_ = ChainVersion(&b->gameObject()->transform());
}

void PhysicsWorld::PlaceTriggers(Rigidbody* b) {
  if (b->triggers_.empty() || !b->inWorld_) return;
  PlaceTriggers(b, Pose::FromBt(b->body_->getWorldTransform()) * Pose(b->comLocal_, b->comRotation_).Inverse());
}

void PhysicsWorld::PlaceTriggers(Rigidbody* b, const Pose& objPose) {
  if (b->triggers_.empty() || !b->inWorld_) return;
  for (Collider* c : b->triggers_) {
    if (!c->objectInWorld_) continue;
    c->object_->setWorldTransform((objPose * Pose(c->localPosition_, c->localRotation_)).ToBt());
    bt_->world.updateSingleAabb(c->object_.get());
  }
}

// Sets transforms to poses for drawing only. The Bullet bodies and the stored step poses stay as
// they are.
void PhysicsWorld::ApplyInterpolation() {
  const TimeState& t = world_->time();
  if (t.fixedDeltaTime <= 0) return;
  auto drawn = [](const Rigidbody* b) {
    return b->inWorld_ && !b->isKinematic_ && b->interpolation_ != RigidbodyInterpolation::None;
  };
  if (std::none_of(bodies_.begin(), bodies_.end(), drawn)) return;
  // The part of the next step that has already passed: 0.005 s accumulated with a step of 0.02 s
  // gives 0.25.
  const float alpha = std::clamp(static_cast<float>(t.fixedAccumulator / t.fixedDeltaTime), 0.0f, 1.0f);
  // Drawn poses are not moves of the game, and they also shift the bodies on child objects. So
  // every body the game has not moved since the step takes them as its synced pose; parents
  // first, so each is drawn where its own pose says.
  static thread_local std::vector<std::pair<int, Rigidbody*>> order;
  order.clear();
  for (Rigidbody* b : bodies_) {
    if (!b->inWorld_) continue;
    // Left out of the list, the body keeps its old stamp, so the game's move still reaches Bullet
    // at the next sync.
    if (ChainVersion(&b->gameObject()->transform()) != b->syncedVersion_) continue;  // the game moved it
    int depth = 0;
    for (const Transform* p = b->gameObject()->transform().parent(); p; p = p->parent()) ++depth;
    order.push_back({depth, b});
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (auto& [depth, b] : order) {
    // Bodies that are not drawn stay in the list because a drawn parent may shift them, and their
    // stamps must be renewed below.
    if (!drawn(b)) continue;
    Vector3 p;
    Quaternion q;
    if (b->interpolation_ == RigidbodyInterpolation::Interpolate) {
      // Drawing runs between the last two steps and so lags by up to one step. From x = 1 to x = 2
      // with alpha 0.25 the body appears at 1.25.
      p = Vector3::LerpUnclamped(b->prevPosition_, b->currPosition_, alpha);
      q = Quaternion::Slerp(b->prevRotation_, b->currRotation_, alpha);
    } else {
      // Predicts ahead from the last step: at speed 10 with a step of 0.02 and alpha 0.25 the body
      // is drawn 0.05 further on. The rotation is not predicted.
      p = b->currPosition_ + b->velocity() * (alpha * stepDt_);
      q = b->currRotation_;
    }
    b->gameObject()->transform().SetPositionAndRotation(p, q);
  }
  for (auto& [depth, b] : order) b->syncedVersion_ = ChainVersion(&b->gameObject()->transform());
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::Step(float dt) {
  // Written as a negation so that NaN is refused along with zero and negative steps. inStep_ turns
  // away a nested call made from within a step.
  if (!(dt > 0) || inStep_) return;
  inStep_ = true;
  stepDt_ = dt;
  ++stepCount_;
  // Pending changes must be in Bullet before forces are applied, because a rebuild takes the body
  // out and resets its state.
  Prepare();
  for (Rigidbody* b : bodies_)
    if (b->inWorld_) b->PreStep(dt, gravity_);
  for (Joint* j : joints_) j->PreStep(dt);
  WheelCollider::StepAll(wheels_, dt);
  // With zero substeps Bullet advances once by exactly dt and does no time keeping or
  // interpolation of its own.
  bt_->world.stepSimulation(dt, 0, dt);
  for (Rigidbody* b : bodies_)
    if (b->inWorld_) b->PostStep(dt);
  // Comes after the solver, so that joints are judged by the step just simulated.
  CheckJointBreaks();
  contacts_->Collect(bt_->dispatcher);
  WriteBack();
  inStep_ = false;
}

void PhysicsWorld::CheckJointBreaks() {
  for (Joint* j : joints_) j->CheckBreak(stepDt_);
}

void PhysicsWorld::DispatchContacts() {
  if (!pendingBreaks_.empty()) {
    std::vector<JointBreak> breaks;
    // Breaks queued by a handler go into the emptied list and wait for the next call, so this loop
    // always ends.
    breaks.swap(pendingBreaks_);
    for (const JointBreak& br : breaks) {
      Joint* j = br.joint.Get();
      // The joint may have been destroyed between the step and this call.
      if (!j) continue;
      Object* o = j->gameObject();
      // Handlers may add or remove components, which would upset a loop over the object's own
      // list.
      std::vector<Component*> list;
      for (auto& c : o->components()) list.push_back(c.get());
      for (Component* c : list)
        if (c->IsAlive() && !c->IsDestroying()) c->OnJointBreak(br.force);
      // Destroyed only after the handlers have run, so they can still look at the joint, and
      // skipped if one of them destroyed it already.
      if (j->IsAlive() && !j->IsDestroying()) world_->Destroy(j);
    }
  }
  contacts_->Dispatch();
}

// Bodies linked by built joints share one number, the id of their root body; null gives -1. If the
// groups are out of date this runs the whole ResolveDirty, so a query can also rebuild queued
// colliders, bodies and joints.
int PhysicsWorld::AssemblyOf(const Rigidbody* body) {
  if (!body) return -1;
  if (assembliesDirty_) ResolveDirty();
  return body->assembly_;
}

}  // namespace eng
