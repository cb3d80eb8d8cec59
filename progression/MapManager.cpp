#include "progression/MapManager.hpp"

#include "foundation/JsonDataSaveLoadManager.hpp"

void MapManager::Setup() {}

void MapManager::TryLoadSpecialLevels() {}

int MapManager::GetCurrentEnemyID() {
  const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  if (!game || !game->CurrentLevelData || game->CurrentLevelData->LevelNO == 0) return 0;
  return game->CurrentLevelData->EnemyDataIndex;
}
