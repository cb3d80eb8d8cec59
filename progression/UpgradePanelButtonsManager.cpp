#include "progression/UpgradePanelButtonsManager.hpp"

#include "foundation/DebugExtensions.hpp"

void UpgradePanelButtonsManager::SetupUpgradeButtonsUI(const std::vector<GamePanelButtonData>& buttonsData,
                                                       bool generateButtons) {
  if (rowsData.empty() && !generateButtons) return;
  rowsData.clear();
  for (const GamePanelButtonData& entry : buttonsData)
    if (!entry.IsPremiumButton) rowsData.push_back(entry);
}

void UpgradePanelButtonsManager::AdCompleted() { DebugExtensions::Log("VORN| UpgradePanelButtonsManager::AdCompleted"); }
