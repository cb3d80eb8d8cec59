#include "progression/UpgradeManagerVAR2.hpp"

#include <string>

#include "engine/core/World.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "foundation/LevelManager.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/inventory/ItemsPanel.hpp"
#include "truck/inventory/UIGameItem.hpp"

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

ItemLevelType UpgradeManagerVAR2::CurrentTier(GameItemTypeEnum type) const {
  for (const ItemUpgradeData& item : currentUpgradedItems)
    if (item.ItemTypeEnum == type) return item.LevelTypeEnum;
  return ItemLevelType::Plastic;
}

void UpgradeManagerVAR2::SetupItemsOnScene() {
  for (GameItem* part : eng::World::Current().FindObjectsOfType<GameItem>())
    if (part->PlayerTYPE == PlayerType::Player) part->ItemLevelTYPE = CurrentTier(part->Type);
  const Vornik::QV::Manager::LevelManager* levels = Vornik::QV::Manager::LevelManager::Instance();
  const ItemsPanel* strip = levels ? levels->CurrentItemsPanel.Get() : nullptr;
  if (!strip) return;
  for (const auto& handle : strip->UISelectionItems) {
    UIGameItem* card = handle.Get();
    if (!card || !card->gameObject()->activeSelf()) continue;
    GamePanelButtonData entry = card->Data();
    entry.LevelType = CurrentTier(card->CurrentItemType);
    card->WriteData(entry);
  }
}

void UpgradeManagerVAR2::UpgradeLifetimeItem(GameItemTypeEnum itemType, ItemLevelType nextLevel) {
  auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  if (!game) return;
  UpgradeData& saved = game->LifetimeUpgradedItemsData;
  if (!saved.HasData) saved = UpgradeData(true);
  bool found = false;
  for (ItemUpgradeData& item : saved.UpgradedItems) {
    if (item.ItemTypeEnum != itemType) continue;
    item.LevelTypeEnum = nextLevel;
    found = true;
    break;
  }
  if (!found) {
    ItemUpgradeData item;
    item.ItemTypeEnum = itemType;
    item.LevelTypeEnum = nextLevel;
    saved.UpgradedItems.push_back(item);
  }
  LoadData();
}

void UpgradeManagerVAR2::CheckCloseThePanel1ByDiamondItems() {
  if (!isUpgradePanel1Active) return;
  ++unlockedItemsCount;
  if (unlockedItemsCount < popupActiveCardsCount) return;
  isUpgradePanel1Active = false;
  DebugExtensions::Log("VORN| every card of the upgrade popup is used: the popup closes");
}
