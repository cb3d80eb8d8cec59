/*
 * Writes the requested part count to the developer log and changes nothing else.
 */
#include "progression/LevelsPrizeManager.hpp"

#include <string>

#include "foundation/DebugExtensions.hpp"

void LevelsPrizeManager::GiveAdditionalDetail(int count) {
  DebugExtensions::Log("VORN| LevelsPrizeManager::GiveAdditionalDetail " + std::to_string(count));
}
