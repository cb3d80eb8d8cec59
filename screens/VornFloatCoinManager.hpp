#pragma once
// The coins that fly from a prize to the coin balance. For now the flight takes no time: both
// moments of it are reported at once, the force field's first; the effect itself comes with the
// coin effects.
#include <functional>

#include "engine/core/Math.hpp"
#include "foundation/Singleton.hpp"

namespace Vornik {

class VornFloatCoinManager : public Singleton<VornFloatCoinManager> {
 public:
  VornFloatCoinManager() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  // From a world position; either callback may be empty. onForceFieldEnabled: the coins start
  // towards the balance; onCompleted: they have arrived.
  void PlayFloatCoinFX(eng::Vector3 position, const std::function<void()>& onForceFieldEnabled,
                       const std::function<void()>& onCompleted);
};

}  // namespace Vornik
