/*
 * Turns Bullet's contact manifolds into enter, stay and exit calls on components. Collect boils
 * the manifolds down to one record per collider pair, sorted by key, and walks that list beside
 * previous_ to queue a notice for each pair found in either. Dispatch later passes the notices to
 * Deliver, once for each side. Notices hold handles and their points are copied to queuePoints_,
 * so several Collect calls may run before one Dispatch. previous_ holds raw collider pointers, so
 * Forget must be called before a collider goes away.
 */
#include "engine/physics/ContactTracker.hpp"

#include <algorithm>

#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsInternal.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace eng::phys {

namespace {

// Solid pairs count as touching up to this gap, so a body resting on the ground, whose contact
// distance hovers around zero, does not flicker between enter and exit.
constexpr float kContactOffset = 0.01f;

// Receivers of a side's notices: the collider's object and, when it differs, its body's object.
void Receivers(Collider* self, Rigidbody* body, std::vector<Component*>& out) {
  out.clear();
  auto add = [&out](Object* o) {
    for (auto& c : o->components()) out.push_back(c.get());
  };
  Object* own = self->gameObject();
  add(own);
  if (body && body->gameObject() != own) add(body->gameObject());
}

// Asked right before each call, because an earlier handler in the same list may have destroyed
// this component.
bool Receives(Component* c) { return c->IsAlive() && !c->IsDestroying(); }

}  // namespace

void ContactTracker::Collect(btDispatcher& dispatcher) {
  current_.clear();
  points_.clear();
  struct Keyed {
    uint64_t key;
    Point p;
  };
  // Kept between calls for its capacity; the points gather here with their pair's key until the
  // pairs are merged.
  static thread_local std::vector<Keyed> keyed;
  keyed.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    // Bullet keeps manifolds for pairs that are merely near each other; getContactPoint(0) below
    // also needs at least one point.
    if (count == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!RefOf(o0) || !RefOf(o1)) continue;
    const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
    // Bullet keeps a trigger's old points until they drift apart along the stored normal, so a
    // body that passed deep through would seem to stay inside. The points are read once and
    // dropped; the next step finds the overlap afresh. Pairs where nothing is awake are not
    // recomputed, so they keep theirs.
    const bool clear = trigger && (o0->isActive() || o1->isActive());
    // Distance is negative when shapes overlap. A gap of 0.005 therefore counts as touching for a
    // solid pair but not for a trigger.
    const float threshold = trigger ? 0.0f : kContactOffset;
    const btManifoldPoint& first = m->getContactPoint(0);
    // The first point's indices pick the colliders for the whole manifold; the other points are
    // credited to the same pair.
    Collider* c0 = ColliderOf(o0, first.m_index0);
    Collider* c1 = ColliderOf(o1, first.m_index1);
    bool touching = false;
    for (int k = 0; k < count; ++k) touching |= m->getContactPoint(k).getDistance() <= threshold;
    if (touching && c0 && c1 && c0 != c1) {
      // Bullet may list the two bodies in either order, so the smaller id goes first to give a
      // pair the same key in every step. Ids 7 and 3 become a = 3, b = 7 and key (3 << 32) | 7,
      // which also sorts by a's id and then b's.
      const bool swap = c0->physicsId() > c1->physicsId();
      Pair p{};
      p.a = swap ? c1 : c0;
      p.b = swap ? c0 : c1;
      p.key = (static_cast<uint64_t>(p.a->physicsId()) << 32) | p.b->physicsId();
      p.trigger = trigger;
      if (!trigger) {
        for (int k = 0; k < count; ++k) {
          const btManifoldPoint& cp = m->getContactPoint(k);
          if (cp.getDistance() > threshold) continue;
          // Bullet's normal points from body 1 towards body 0.
          const Vector3 n0 = FromBt(cp.m_normalWorldOnB);
          Point q;
          q.point = FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
          // After a swap, a is body 1's collider, so the normal is turned to keep pointing from b
          // towards a.
          q.normalOnA = swap ? -n0 : n0;
          q.separation = cp.getDistance();
          q.impulse = cp.getAppliedImpulse();
          // This sums normal impulses; Bullet keeps friction impulses in separate fields, and they
          // are not added.
          p.impulseOnA += q.normalOnA * q.impulse;
          keyed.push_back({p.key, q});
        }
      }
      current_.push_back(p);
    }
    if (clear) m->clearManifold();
  }
  // One collider pair may come from several manifolds; merge them, in a fixed order.
  std::stable_sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
  // Equal keys are now neighbours: the first record of a run stays, and later ones add their
  // impulse to it. Their points need no work here, as they carry the key themselves.
  size_t w = 0;
  for (size_t i = 0; i < current_.size(); ++i) {
    if (w > 0 && current_[w - 1].key == current_[i].key) {
      current_[w - 1].impulseOnA += current_[i].impulseOnA;
      continue;
    }
    current_[w++] = current_[i];
  }
  current_.resize(w);
  // With points in the same key order as the pairs, one forward pass gives each pair a contiguous
  // range in points_.
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& x, const Keyed& y) { return x.key < y.key; });
  size_t k = 0;
  for (Pair& p : current_) {
    while (k < keyed.size() && keyed[k].key < p.key) ++k;
    p.firstPoint = static_cast<uint32_t>(points_.size());
    while (k < keyed.size() && keyed[k].key == p.key) points_.push_back(keyed[k++].p);
    p.pointCount = static_cast<uint32_t>(points_.size()) - p.firstPoint;
  }

  // Both lists are sorted and free of duplicate keys, so one merge pass finds the differences.
  // With current keys {2, 5} and previous keys {2, 3}, 2 stays, 3 exits and 5 enters.
  size_t i = 0, j = 0;
  while (i < current_.size() || j < previous_.size()) {
    if (j == previous_.size() || (i < current_.size() && current_[i].key < previous_[j].key)) {
      Queue(Phase::Enter, current_[i++]);
    } else if (i == current_.size() || previous_[j].key < current_[i].key) {
      Queue(Phase::Exit, previous_[j++]);
    } else {
      Queue(Phase::Stay, current_[i++]);
      ++j;
    }
  }
  // The old list ends up in current_ and is cleared by the next Collect. The point ranges kept in
  // previous_ go stale then, which is harmless because Queue reads no points for an exit.
  previous_.swap(current_);
}

void ContactTracker::Queue(Phase phase, const Pair& p) {
  Notice n;
  n.phase = phase;
  n.trigger = p.trigger;
  n.a = p.a;
  n.b = p.b;
  // Reads through the raw pointers, for exits as well, so both colliders must still exist here.
  Rigidbody* ra = p.a->attachedRigidbody();
  Rigidbody* rb = p.b->attachedRigidbody();
  n.bodyA = ra;
  n.bodyB = rb;
  n.impulseOnA = phase == Phase::Exit ? Vector3::zero() : p.impulseOnA;
  // A collider without a body counts as standing still.
  const Vector3 va = ra ? ra->stepStartVelocity() : Vector3::zero();
  const Vector3 vb = rb ? rb->stepStartVelocity() : Vector3::zero();
  n.relativeVelocityA = va - vb;
  // The points are copied because the next Collect clears points_, possibly while this notice
  // still waits.
  n.firstPoint = static_cast<uint32_t>(queuePoints_.size());
  n.pointCount = 0;
  if (!p.trigger && phase != Phase::Exit) {
    for (uint32_t k = 0; k < p.pointCount; ++k) queuePoints_.push_back(points_[p.firstPoint + k]);
    n.pointCount = p.pointCount;
  }
  queue_.push_back(std::move(n));
}

void ContactTracker::Dispatch() {
  if (queue_.empty()) return;
  std::vector<Notice>& queue = dispatching_;
  // Swapping leaves queue_ empty before a handler runs, so a nested Dispatch returns at the check
  // above, and both vectors keep their capacity.
  queue.swap(queue_);
  // Six filtered passes stand in for a sort and keep the queued order within each group.
  for (Phase phase : {Phase::Enter, Phase::Stay, Phase::Exit})
    for (bool trigger : {true, false})
      for (const Notice& n : queue) {
        if (n.phase != phase || n.trigger != trigger) continue;
        Deliver(n, true);
        Deliver(n, false);
      }
  queue.clear();
  // Handlers never add notices (only a step does), so what is left is this dispatch's.
  queuePoints_.clear();
}

void ContactTracker::Deliver(const Notice& n, bool sideA) {
  Collider* self = sideA ? n.a.Get() : n.b.Get();
  Collider* other = sideA ? n.b.Get() : n.a.Get();
  // Tested for each side anew, since side a's handlers may have destroyed or disabled either
  // collider before side b's turn. Exit notices are dropped in that case too.
  if (!self || !other || !self->isActiveAndEnabled() || !other->isActiveAndEnabled()) return;
  Rigidbody* body = sideA ? n.bodyA.Get() : n.bodyB.Get();
  std::vector<Component*>& list = receivers_;
  Receivers(self, body, list);
  if (n.trigger) {
    for (Component* c : list) {
      if (!Receives(c)) continue;
      switch (n.phase) {
        case Phase::Enter: c->OnTriggerEnter(other); break;
        case Phase::Stay: c->OnTriggerStay(other); break;
        case Phase::Exit: c->OnTriggerExit(other); break;
      }
    }
    return;
  }
  // Filled once per side and shared by that side's receivers; the next solid delivery overwrites
  // it.
  Collision& col = scratch_;
  col.contacts.clear();
  col.colliderRef = sideA ? n.b : n.a;
  col.rigidbodyRef = sideA ? n.bodyB : n.bodyA;
  // Vectors are stored as a sees them, so b gets the opposite: (0, 5, 0) on a is (0, -5, 0) on b.
  col.impulse = sideA ? n.impulseOnA : -n.impulseOnA;
  col.relativeVelocity = sideA ? n.relativeVelocityA : -n.relativeVelocityA;
  for (uint32_t k = 0; k < n.pointCount; ++k) {
    const Point& p = queuePoints_[n.firstPoint + k];
    ContactPoint cp;
    cp.point = p.point;
    cp.normal = sideA ? p.normalOnA : -p.normalOnA;
    cp.separation = p.separation;
    cp.impulse = p.impulse;
    cp.thisColliderRef = self;
    cp.otherColliderRef = other;
    col.contacts.push_back(std::move(cp));
  }
  for (Component* c : list) {
    if (!Receives(c)) continue;
    switch (n.phase) {
      case Phase::Enter: c->OnCollisionEnter(col); break;
      case Phase::Stay: c->OnCollisionStay(col); break;
      case Phase::Exit: c->OnCollisionExit(col); break;
    }
  }
}

// Notices already queued are left alone; Deliver checks their handles. If the collider touches
// something at a later Collect, that pair enters again.
void ContactTracker::Forget(const Collider* collider) {
  // remove_if keeps the remaining pairs in order, which Collect's merge relies on.
  previous_.erase(std::remove_if(previous_.begin(), previous_.end(),
                                 [collider](const Pair& p) { return p.a == collider || p.b == collider; }),
                  previous_.end());
}

void ContactTracker::Clear() {
  current_.clear();
  previous_.clear();
  points_.clear();
  queue_.clear();
  dispatching_.clear();
  queuePoints_.clear();
}

}  // namespace eng::phys
