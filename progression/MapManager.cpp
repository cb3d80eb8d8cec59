#include "progression/MapManager.hpp"

#include "engine/core/Log.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"

void MapManager::Setup() {}

void MapManager::TryLoadSpecialLevels() {}

int MapManager::GetCurrentEnemyID() {
  const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  if (!game || !game->CurrentLevelData || game->CurrentLevelData->LevelNO == 0) return 0;
  return game->CurrentLevelData->EnemyDataIndex;
}

void MapManager::UnlockTheNextLevel() {
  auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  if (!game || !game->CurrentLevelData) {
    eng::Log::Error("VORN| MapManager::UnlockTheNextLevel: no current level in the saved game; nothing is unlocked");
    return;
  }
  Vornik::LevelData& level = *game->CurrentLevelData;
  level.EnemyDataIndex += 1;
  level.LevelNO += 1;
  if (level.IsFirstLevelOfChapter()) level.ChapterId = (level.ChapterId + 1) % Vornik::LevelData::kChapterCount;
}
