#include "truck/build/SavedGame.hpp"

#include "foundation/JsonDataSaveLoadManager.hpp"
#include "progression/BattleQuestManager.hpp"

namespace SavedGame {

Vornik::JsonData& Game() {
  auto& data = Vornik::JsonDataSaveLoadManager::GameData;
  // The loading scene reads the record before the game scene exists; a game scene started on its
  // own (tests, developer scenes) works on a fresh one.
  if (!data) data.emplace();
  return *data;
}

bool HasCurrentLevel() { return Game().CurrentLevelData.has_value(); }

int CurrentLevelNo() { return Vornik::JsonDataSaveLoadManager::CurrentLevelNo(); }

bool IsQuestEnable() { return BattleQuestManager::IsQuestEnable; }

bool IsBattleQuestMenuOpened() {
  const BattleQuestManager* quest = BattleQuestManager::Instance();
  return quest && quest->IsBattleQuestMenuOpened;
}

}  // namespace SavedGame
