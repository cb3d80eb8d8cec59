#pragma once
// The slow-motion moments of a fight. Only the entry the pilots call is here for now: an episode
// that ends at once, so what waits for its end runs on the spot.
#include <functional>

#include "foundation/Singleton.hpp"

namespace Vornik::SlowMotion {

class SlowMotionSystem : public Singleton<SlowMotionSystem> {
 public:
  // Starts an episode whose end calls onCompleted.
  void DoSlowMotion(std::function<void()> onCompleted);
};

}  // namespace Vornik::SlowMotion
