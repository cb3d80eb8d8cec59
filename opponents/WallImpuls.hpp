#pragma once
// An arena wall that throws a truck back when one of its parts hits it: an impulse on the truck's
// body, stronger the more parts the truck has.
#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

class WallImpuls : public eng::Component {
 public:
  WallImpuls() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  std::string hitFXPrefab;  // template of the hit effect; none: no effect
  float power = 200;        // impulse per part of the truck (N s)
  eng::Vector3 direction;   // the way the truck is thrown, back into the arena

  static constexpr float kHitFXLifetime = 2;  // seconds

  void OnCollisionEnter(const eng::Collision& collision) override;
};
