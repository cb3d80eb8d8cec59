#include "progression/BattleQuestManager.hpp"

void BattleQuestManager::Load() {}

void BattleQuestManager::SetPlayerCharacter() {}

void BattleQuestManager::SetCharacters() {}
