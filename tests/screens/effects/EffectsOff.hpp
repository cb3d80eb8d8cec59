#pragma once
// For fights whose tests look at something else than the effects of a part's death: the dead
// parts fly off whole, as parts of a type without debris do, or the fight runs at normal speed
// whatever dies, so its game seconds keep pace with the frames. Both act on the running game scene.
#include <limits>
#include <memory>

#include "foundation/GameManager.hpp"
#include "screens/effects/DestroyedItemSlowMotionManager.hpp"
#include "screens/effects/SlowMotion.hpp"
#include "truck/parts/GameDatabase.hpp"

namespace qvtest {

inline void WithoutDebris() {
  Vornik::GameManager* gm = Vornik::GameManager::Instance();
  auto database = std::make_shared<Vornik::Database::GameDatabase>(*gm->Database);
  database->propsDatabase = {};
  gm->Database = database;
}

inline void WithoutSlowMotion() {
  Vornik::SlowMotion::DestroyedItemSlowMotionManager::Instance()->slowMotionTime = std::numeric_limits<float>::max();
  // A pilot thrown out still starts its episode: at a floor of 1 with no hold it changes no speed.
  if (auto* system = Vornik::SlowMotion::SlowMotionSystem::Instance()) {
    system->slowdownFactor = 1;
    system->SlowMotionLength = 0;
  }
}

}  // namespace qvtest
