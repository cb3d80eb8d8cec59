/*
 * Filters the entries the upgrade screen shows and passes the question of the next tier on to
 * TierCap, adding the current level and the new game+ state.
 */
#include "progression/UpgradePanelButtonsManager.hpp"

#include "foundation/DebugExtensions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "progression/tiers/TierCap.hpp"

void UpgradePanelButtonsManager::SetupUpgradeButtonsUI(const std::vector<GamePanelButtonData>& buttonsData,
                                                       bool generateButtons) {
  // Only an empty list is held back by the flag: rows that already exist are rebuilt from the new
  // entries even when generateButtons is false.
  if (rowsData.empty() && !generateButtons) return;
  rowsData.clear();
  for (const GamePanelButtonData& entry : buttonsData)
    if (!entry.IsPremiumButton) rowsData.push_back(entry);
}

void UpgradePanelButtonsManager::AdCompleted() { DebugExtensions::Log("VORN| UpgradePanelButtonsManager::AdCompleted"); }

bool UpgradePanelButtonsManager::IsNextLevelAvailable(const GamePanelButtonData& entry) {
  return TierCap::IsNextLevelAvailable(entry.LevelType, Vornik::JsonDataSaveLoadManager::CurrentLevelNo(),
                                       Vornik::GameManager::IsNewGameUnlocked());
}
