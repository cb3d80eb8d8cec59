/*
 * Keeps two sets of tiers in step: the lifetime records in GameData and the live list that parts
 * and cards are dressed from. The constructor makes the live entries, LoadData lays the saved
 * tiers over them, and UpgradeLifetimeItem writes the save first and then calls LoadData, so a new
 * tier goes live by way of the saved one. SetupItemsOnScene reads the live list through
 * CurrentTier, so it has to run after LoadData for a new tier to be seen. The popup's saved choice
 * and its count of used cards are separate state that leaves the tiers alone.
 */
#include "progression/UpgradeManagerVAR2.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "foundation/LevelManager.hpp"
#include "progression/tiers/TierCap.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/inventory/ItemsPanel.hpp"
#include "truck/inventory/UIGameItem.hpp"

namespace {

// Falls back to the number when the tier has no name, so a warning about a bad saved value still
// shows that value.
std::string TierText(ItemLevelType tier) {
  const std::string_view name = ItemLevelTypeName(tier);
  return name.empty() ? std::to_string(static_cast<int>(tier)) : std::string(name);
}

}  // namespace

// LoadData only changes entries it finds and never appends, so a type left out here could not
// receive a saved tier.
UpgradeManagerVAR2::UpgradeManagerVAR2() {
  for (GameItemTypeEnum type : AllGameItemTypes()) {
    ItemUpgradeData entry;
    entry.ItemTypeEnum = type;
    CurrentUpgradedItemsData.push_back(entry);
  }
}

// Nothing is reset first: a type the save does not mention keeps the live tier it already has.
void UpgradeManagerVAR2::LoadData() {
  const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  if (!game || !game->CurrentLevelData || game->CurrentLevelData->LevelNO == 0) return;
  const UpgradeData& saved = game->LifetimeUpgradedItemsData;
  if (!saved.HasData) return;
  for (const ItemUpgradeData& item : saved.UpgradedItems) {
    const std::string typeName(GameItemTypeName(item.ItemTypeEnum));
    // Checked before the lookup, so a number outside the tiers never reaches the live list and
    // from there the parts.
    if (!TierCap::IsKnownTier(item.LevelTypeEnum)) {
      eng::Log::Warning("VORN| the saved lifetime tier " + TierText(item.LevelTypeEnum) + " of " +
                        (typeName.empty() ? std::to_string(static_cast<int>(item.ItemTypeEnum)) : typeName) +
                        " is no tier; the type keeps its tier");
      continue;
    }
    bool found = false;
    for (ItemUpgradeData& entry : CurrentUpgradedItemsData) {
      if (entry.ItemTypeEnum != item.ItemTypeEnum) continue;
      entry.LevelTypeEnum = item.LevelTypeEnum;
      found = true;
      break;
    }
    if (!found)
      DebugExtensions::Log("VORN| a saved lifetime tier of part type " + std::to_string(static_cast<int>(item.ItemTypeEnum)) +
                           ", which has no live tier, is skipped");
  }
}

void UpgradeManagerVAR2::SetUpgradeItems(const std::vector<GamePanelButtonData>&) {
  // Cleared before the checks, so a missing save or a choice made for another level leaves the
  // list empty instead of holding the last level's parts. A choice saved for level 7 is not used
  // on level 8.
  popupItems.clear();
  const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  if (!game || !game->CurrentLevelData) return;
  const UpgradedButtons& saved = game->UpgradedButtonsData;
  if (saved.LevelNo == game->CurrentLevelData->LevelNO && saved.Buttons) popupItems = *saved.Buttons;
}

ItemLevelType UpgradeManagerVAR2::CurrentTier(GameItemTypeEnum type) const {
  for (const ItemUpgradeData& item : CurrentUpgradedItemsData)
    if (item.ItemTypeEnum == type) return item.LevelTypeEnum;
  return ItemLevelType::Plastic;
}

ItemLevelType UpgradeManagerVAR2::MaxLevelTypeFor(int levelNo, bool newGamePlus) {
  return TierCap::MaxLevelType(levelNo, newGamePlus);
}

ItemLevelType UpgradeManagerVAR2::GetMaxLevelType() {
  return TierCap::MaxLevelType(Vornik::JsonDataSaveLoadManager::CurrentLevelNo(), Vornik::GameManager::IsNewGameUnlocked());
}

void UpgradeManagerVAR2::SetupItemsOnScene() {
  for (GameItem* part : eng::World::Current().FindObjectsOfType<GameItem>())
    if (part->PlayerTYPE == PlayerType::Player && !part->DontDestroy) part->ItemLevelTYPE = CurrentTier(part->Type);
  const Vornik::QV::Manager::LevelManager* levels = Vornik::QV::Manager::LevelManager::Instance();
  const ItemsPanel* strip = levels ? levels->CurrentItemsPanel.Get() : nullptr;
  // The parts are done by now; without a strip only the cards are left out.
  if (!strip) return;
  for (const auto& handle : strip->UISelectionItems) {
    UIGameItem* card = handle.Get();
    if (!card || !card->gameObject()->activeSelf()) continue;
    // The card's whole entry is read, its tier alone replaced, and the entry written back, so the
    // other fields keep their values.
    GamePanelButtonData entry = card->Data();
    entry.LevelType = CurrentTier(card->CurrentItemType);
    card->WriteData(entry);
  }
}

void UpgradeManagerVAR2::UpgradeLifetimeItem(GameItemTypeEnum itemType, ItemLevelType nextLevel) {
  auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  if (!game) return;
  const std::string typeName(GameItemTypeName(itemType));
  if (!TierCap::IsKnownTier(nextLevel)) {
    eng::Log::Warning("VORN| a lifetime tier " + TierText(nextLevel) + " of " + typeName +
                      " is beyond Diamond; nothing is stored");
    return;
  }
  UpgradeData& saved = game->LifetimeUpgradedItemsData;
  // LoadData ignores a record without HasData, so a fresh one is made before the first tier goes
  // in.
  if (!saved.HasData) saved = UpgradeData(true);
  bool found = false;
  for (ItemUpgradeData& item : saved.UpgradedItems) {
    if (item.ItemTypeEnum != itemType) continue;
    // Set before the tier is compared, so a type whose stored tier is kept does not get a second
    // record below.
    found = true;
    // Only a known tier can win over the new one. A stored Diamond stays when Plastic is asked
    // for, but a stored number outside the tiers is overwritten however large it is.
    if (TierCap::IsKnownTier(item.LevelTypeEnum) && item.LevelTypeEnum > nextLevel) {
      eng::Log::Info("VORN| " + typeName + " keeps its lifetime tier " + TierText(item.LevelTypeEnum) + " over " +
                     TierText(nextLevel));
      break;
    }
    item.LevelTypeEnum = nextLevel;
    break;
  }
  if (!found) {
    ItemUpgradeData item;
    item.ItemTypeEnum = itemType;
    item.LevelTypeEnum = nextLevel;
    saved.UpgradedItems.push_back(item);
  }
  // Runs even when the stored tier was kept. On level 0 it returns at once, so the tier is then
  // saved but not yet live.
  LoadData();
}

void UpgradeManagerVAR2::CheckCloseThePanel1ByDiamondItems() {
  if (!isUpgradePanel1Active) return;
  // Calls made while the popup is closed are not counted. Counting from 0 with three active cards,
  // the first two calls return below and the third clears the flag.
  ++unlockedItemsCount;
  if (unlockedItemsCount < popupActiveCardsCount) return;
  isUpgradePanel1Active = false;
  DebugExtensions::Log("VORN| every card of the upgrade popup is used: the popup closes");
}
