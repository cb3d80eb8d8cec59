/*
 * Runs the completion callback before DoSlowMotion returns; an empty one is skipped.
 */
#include "screens/SlowMotionSystem.hpp"

namespace Vornik::SlowMotion {

void SlowMotionSystem::DoSlowMotion(std::function<void()> onCompleted) {
  if (onCompleted) onCompleted();
}

}  // namespace Vornik::SlowMotion
