#include "opponents/TrapManager.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "progression/MapRecords.hpp"

void TrapManager::LoadTraps(const SpecialLevelData* specialLevelData) {
  eng::Log::Info(specialLevelData ? "VORN| TrapManager: the trap set of level " +
                                        std::to_string(specialLevelData->SpecialLevelNo) + " is to be placed"
                                  : std::string("VORN| TrapManager: the level has no trap set"));
}
