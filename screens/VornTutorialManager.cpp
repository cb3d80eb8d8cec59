/*
 * Treats every level as having no tutorial: both facts are fixed at false, so the caller's
 * condition alone decides whether the action runs.
 */
#include "screens/VornTutorialManager.hpp"

#include <string>

#include "foundation/DebugExtensions.hpp"

namespace Vornik::Tutorial {

void VornTutorialManager::CheckTutorialDoAction(int levelNo, const TotorialConditionHandler& condition,
                                                const std::function<void()>& action) {
  const bool hasTutorial = false;
  const bool isDone = false;
  DebugExtensions::Log("Level " + std::to_string(levelNo) + " has tutorial: " + (hasTutorial ? "true" : "false") +
                       ", saved as done: " + (isDone ? "true" : "false"));
  // An empty condition counts as a refusal, so the action is skipped.
  if (condition && condition(hasTutorial, isDone) && action) action();
}

void VornTutorialManager::TryShowTutorial(int) {}

}  // namespace Vornik::Tutorial
