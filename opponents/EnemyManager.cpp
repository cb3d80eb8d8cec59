#include "opponents/EnemyManager.hpp"

#include "foundation/JsonDataSaveLoadManager.hpp"
#include "progression/MapManager.hpp"

namespace Vornik::QV::Manager {

void EnemyManager::Load() {
  auto& game = JsonDataSaveLoadManager::GameData;
  if (!game || !game->CurrentLevelData) return;
  game->CurrentLevelData->EnemyDataIndex = MapManager::GetCurrentEnemyID();
}

void EnemyManager::CreateEnemyTruck() {}

}  // namespace Vornik::QV::Manager
