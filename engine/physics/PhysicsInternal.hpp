#pragma once
// Pieces shared by the physics layer's own files (never included by game code): the Bullet world
// with its pair filter, what each Bullet object stands for, and transform helpers.
#include <cstdint>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Object.hpp"
#include "engine/physics/BulletConvert.hpp"

namespace eng {
class PhysicsWorld;
class Rigidbody;
class Collider;
}  // namespace eng

namespace eng::phys {

// Stored in every Bullet object's user pointer.
struct ObjectRef {
  PhysicsWorld* world = nullptr;
  Rigidbody* body = nullptr;     // the body this object is, or the body a trigger follows
  Collider* collider = nullptr;  // the one collider of a static or trigger object
  bool isBody = false;           // this is the body's own Bullet body, made of its solids
};

inline ObjectRef* RefOf(const btCollisionObject* o) {
  return o ? static_cast<ObjectRef*>(o->getUserPointer()) : nullptr;
}

// The collider behind a point of contact or a hit: `childIndex` is the compound child, if any.
Collider* ColliderOf(const btCollisionObject* o, int childIndex);

// Which Bullet object pairs may meet at all: the layer matrix (through group and mask, where the
// group is the set of layers of the object's colliders), no pair within one body, and contacts
// only where something can move: two objects without a dynamic body meet only through a trigger,
// and a trigger needs a body on one side.
class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

class BulletWorld {
 public:
  BulletWorld();
  ~BulletWorld();
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
};

// Sum of the versions of a transform and its parents (up to, not including, `stop`). It grows
// with every change of any of them, so an unchanged sum means an unchanged pose.
inline uint64_t ChainVersion(const Transform* t, const Transform* stop = nullptr) {
  uint64_t sum = 0;
  for (; t && t != stop; t = t->parent()) sum += t->version();
  return sum;
}

inline Pose WorldPose(const Transform& t) { return Pose(t.position(), t.rotation()); }

// Bullet's compound-child hooks are process-wide; installed once, they test the layers of the two
// colliders behind a pair of child shapes and average their friction and bounciness.
void InstallGlobalHooks();

}  // namespace eng::phys
