#include "progression/UpgradeManagerVAR2.hpp"

#include "foundation/JsonDataSaveLoadManager.hpp"

void UpgradeManagerVAR2::LoadData() {
  const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  if (!game || !game->CurrentLevelData || game->CurrentLevelData->LevelNO < 1) return;
  currentUpgradedItems = game->LifetimeUpgradedItemsData.UpgradedItems;
}

void UpgradeManagerVAR2::SetUpgradeItems(const std::vector<GamePanelButtonData>&) {
  popupItems.clear();
  const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  if (!game || !game->CurrentLevelData) return;
  const UpgradedButtons& saved = game->UpgradedButtonsData;
  if (saved.LevelNo == game->CurrentLevelData->LevelNO && saved.Buttons) popupItems = *saved.Buttons;
}

void UpgradeManagerVAR2::SetupItemsOnScene() {}
