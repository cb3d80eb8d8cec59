/*
 * Copies a saved grid size onto the live build grid and logs an earned upgrade. Loading leaves the
 * grid as it is unless the saved game, its level data, the game manager and the grid all exist, so
 * it belongs after their creation.
 */
#include "truck/GridSizeManager.hpp"

#include <string>

#include "foundation/DebugExtensions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "truck/GridSystem.hpp"

void GridSizeManager::LoadData() {
  const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  Vornik::GameManager* gm = Vornik::GameManager::Instance();
  if (!game || !game->CurrentLevelData || !gm) return;
  // The threshold level itself counts: with an enabling level of 5, level 5 opens the saved size,
  // while level 4 does so only once the new game is unlocked.
  const bool open = game->CurrentLevelData->LevelNO >= gm->GetGridSizeIncreaseEnableLevel() ||
                    Vornik::GameManager::IsNewGameUnlocked();
  if (!open || !game->GridSize.HasData) return;
  GridSystem* grid = GridSystem::Instance();
  if (!grid) return;
  grid->Width = game->GridSize.Width;
  grid->Height = game->GridSize.Height;
  grid->IsGridSizeIncreased = true;
}

void GridSizeManager::AdCompleted(bool isTutorial) {
  DebugExtensions::Log(std::string("VORN| GridSizeManager::AdCompleted, isTutorial: ") + (isTutorial ? "true" : "false"));
}
