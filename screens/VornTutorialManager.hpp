#pragma once
// The step tutorials' registry. For now no step tutorial is registered, so every level reads as
// having none; the tutorials and their pointer come with the interface.
#include <functional>

#include "engine/core/Math.hpp"
#include "foundation/Singleton.hpp"

namespace Vornik::Tutorial {

class VornTutorialManager : public Vornik::Singleton<VornTutorialManager> {
 public:
  // (this level has a step tutorial, that tutorial is saved as done)
  using TotorialConditionHandler = std::function<bool(bool hasTutorial, bool isDone)>;

  static inline bool IsTutorialLive = false;
  static inline eng::Vector3 TargetEndPoint;

  // Works out both facts for the level, writes them to the developer log and runs action when
  // condition accepts them.
  static void CheckTutorialDoAction(int levelNo, const TotorialConditionHandler& condition,
                                    const std::function<void()>& action);
  // Lets every registered step tutorial start itself for this level.
  static void TryShowTutorial(int levelNo);
};

}  // namespace Vornik::Tutorial
