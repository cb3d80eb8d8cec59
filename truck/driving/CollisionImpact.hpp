#pragma once
// On a part that can ram: a collision with a part of the other truck while this part moves faster
// than the collision manager's threshold asks for a push of both trucks.
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"

namespace eng {
class Rigidbody;
}

class CollisionImpact : public eng::Component {
 public:
  CollisionImpact() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  eng::Handle<eng::Rigidbody> rb;

  void Awake() override;
  void OnCollisionEnter(const eng::Collision& collision) override;
};
