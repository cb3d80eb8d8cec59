#pragma once
// The saved-game record and the quest-mode flags as the truck code reads them. The record lives
// in memory for the whole run; the truck code changes it there and never writes the file itself.
#include "foundation/JsonData.hpp"

namespace SavedGame {

Vornik::JsonData& Game();
bool HasCurrentLevel();
// The current level's number; 0 (the tutorial) while there is no current-level record.
int CurrentLevelNo();
// Quest mode: a battle-quest fight is being prepared or fought.
bool IsQuestEnable();
// The battle-quest menu is open.
bool IsBattleQuestMenuOpened();

}  // namespace SavedGame
