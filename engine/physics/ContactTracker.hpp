#pragma once
// Contact notices from one step to the next. After each step the touching collider pairs are
// read from Bullet's manifolds and compared with the last step's: new pairs enter, kept pairs
// stay, missing pairs exit. The notices wait in a queue until Dispatch, so the handlers, which
// may add or remove bodies, never run while Bullet's lists are being walked.
#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsTypes.hpp"

class btDispatcher;

namespace eng {
class Component;
}

namespace eng::phys {

class ContactTracker {
 public:
  // Reads this step's touching pairs and queues the notices.
  void Collect(btDispatcher& dispatcher);
  // Calls the handlers of the queued notices: enters, then stays, then exits; triggers first in
  // each, pairs in the order of their colliders' ids.
  void Dispatch();
  // The collider is gone or disabled: its pairs end without an exit notice.
  void Forget(const Collider* collider);
  void Clear();

 private:
  enum class Phase { Enter, Stay, Exit };
  struct Point {
    Vector3 point;
    Vector3 normalOnA;  // from b towards a
    float separation;
    float impulse;
  };
  struct Pair {
    uint64_t key;
    Collider* a;  // the collider with the smaller id
    Collider* b;
    bool trigger;
    uint32_t firstPoint;
    uint32_t pointCount;
    Vector3 impulseOnA;
  };
  struct Notice {
    Phase phase;
    bool trigger;
    Handle<Collider> a, b;
    Handle<Rigidbody> bodyA, bodyB;
    uint32_t firstPoint;
    uint32_t pointCount;
    Vector3 impulseOnA;
    Vector3 relativeVelocityA;
  };

  void Queue(Phase phase, const Pair& p);
  void Deliver(const Notice& n, bool sideA);

  std::vector<Pair> current_;
  std::vector<Point> points_;
  std::vector<Pair> previous_;
  std::vector<Notice> queue_;
  std::vector<Notice> dispatching_;  // the notices being handed out; kept for its room
  std::vector<Point> queuePoints_;
  std::vector<Component*> receivers_;
  Collision scratch_;  // reused, so a step's stays do not allocate
};

}  // namespace eng::phys
