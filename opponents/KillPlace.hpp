#pragma once
// The kill zone below and beside the stage: a part that falls into it dies at once, with the
// cause "out_of_map".
#include "engine/core/Object.hpp"

namespace eng {
class Collider;
}

class KillPlace : public eng::Component {
 public:
  KillPlace() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  static constexpr const char* kDamageCause = "out_of_map";

  void OnTriggerEnter(eng::Collider* other) override;
};
