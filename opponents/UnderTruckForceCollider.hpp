#pragma once
// The trigger under the animated boss: a player part running into it throws the player's truck
// sideways, towards the side the boss's animation last set, once per entering collider.
#include "engine/core/Object.hpp"

namespace eng {
class Collider;
}

class UnderTruckForceCollider : public eng::Component {
 public:
  UnderTruckForceCollider() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  int currentDir = 0;       // along x; the animation sets it, typically -1 or 1
  float forcePower = 500;   // N·s of the sideways impulse; a tenth of it lifts

  void SetForceDirection(int dir) { currentDir = dir; }

  void OnTriggerEnter(eng::Collider* other) override;
};
