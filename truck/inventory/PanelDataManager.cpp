/*
 * Holds the inventory lists and moves them between the saved record and the working copies.
 * LoadData must run before LoadBattleQuestPanelData, which reads the normal list to build or
 * update the quest list. Quest tiers take a path of their own: they are kept by part type in
 * TempUpgradeBattleQuestPanelData and copied from there onto the quest entries and the player's
 * parts. A later edit to a working list stays there until SaveDataIntoJsonFile or ResetButtonsData
 * writes the list out, and both do nothing on level 0.
 */
#include "truck/inventory/PanelDataManager.hpp"

#include <algorithm>
#include <array>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/build/SavedGame.hpp"

namespace {

int FindIndex(const std::vector<GamePanelButtonData>& list, GameItemTypeEnum type) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].Type == type) return static_cast<int>(i);
  return -1;
}

// A saved inventory holds one entry per part type, each with a tier the part models have. Every
// lookup takes the first entry of a type, so later ones are refused, as are entries that name no
// part type; a tier outside 0..3 becomes Plastic. However much a hostile file holds, one log line
// says what was changed.
void MendSavedInventory(std::vector<GamePanelButtonData>& list, std::string_view what) {
  std::array<bool, kGameItemTypeCount> seen{};
  // kept is both the count and the next free slot. Kept entries slide down over refused ones, so
  // Wheel, Block, Wheel, Shield ends as Wheel, Block, Shield with kept 3 and one refused.
  size_t kept = 0, tiers = 0;
  for (GamePanelButtonData& entry : list) {
    const int type = static_cast<int>(entry.Type);
    // The range test comes first because type is used as the index into seen.
    if (type < 0 || type >= kGameItemTypeCount || seen[type]) continue;
    seen[type] = true;
    if (ItemLevelTypeName(entry.LevelType).empty()) {
      entry.LevelType = ItemLevelType::Plastic;
      ++tiers;
    }
    // An entry still in its own slot is not moved onto itself, which could lose its Name.
    if (&list[kept] != &entry) list[kept] = std::move(entry);
    ++kept;
  }
  const size_t refused = list.size() - kept;
  if (refused == 0 && tiers == 0) return;
  list.resize(kept);
  eng::Log::Warning("VORN| " + std::string(what) + ": refused " + std::to_string(refused) +
                    " entries that repeat a part type or name none; " + std::to_string(tiers) +
                    " tiers outside 0..3 made Plastic; " + std::to_string(kept) + " entries kept");
}

}  // namespace

void PanelDataManager::Awake() {
  Vornik::Singleton<PanelDataManager>::Awake();
  if (defaultData.PanelButtonsData.empty() && !eng::Content::Load(kDefaultPanelPath, defaultData))
    eng::Log::Error("VORN| no default inventory at " + std::string(kDefaultPanelPath));
}

bool PanelDataManager::UsesBattleQuestList(bool forceToUncheckBattleQuest) const {
  return SavedGame::IsBattleQuestMenuOpened() && !forceToUncheckBattleQuest;
}

PanelScriptable& PanelDataManager::ListFor(bool force) { return UsesBattleQuestList(force) ? battleQuestData : currentData; }

const PanelScriptable& PanelDataManager::ListFor(bool force) const {
  return UsesBattleQuestList(force) ? battleQuestData : currentData;
}

bool PanelDataManager::LoadData() {
  auto& list = currentData.PanelButtonsData;
  list.clear();
  PanelJsonData& saved = SavedGame::Game().Panel;
  if (saved.HasData) {
    // Mended in the record too, so what was refused is not written back with the next save.
    MendSavedInventory(saved.Data, "saved inventory");
    // A copy: from here the working list and the record change separately until the next save.
    list = saved.Data;
  } else {
    list = defaultData.PanelButtonsData;
    if (SavedGame::CurrentLevelNo() == 0) {
      // The tutorial hands out one of each part and a pair of wheels, with no get-more offers.
      for (auto& entry : list) {
        const int count = entry.Type == GameItemTypeEnum::Wheel ? 2 : 1;
        entry.MaxItemsCount = count;
        entry.CurrentItemsCount = count;
        entry.MoreItemCount = 0;
      }
    }
  }
  const auto active = std::count_if(list.begin(), list.end(), [](const auto& e) { return e.IsActiveOnPanel; });
  // Six active entries fill one page and return false; the seventh makes it true.
  return active > 6;
}

void PanelDataManager::LoadBattleQuestPanelData() {
  auto& quest = battleQuestData.PanelButtonsData;
  quest.clear();
  auto& game = SavedGame::Game();
  if (game.BattleQuestPanel.HasData) {
    MendSavedInventory(game.BattleQuestPanel.Data, "saved quest inventory");
    for (size_t i = 0; i < game.BattleQuestPanel.Data.size(); ++i) {
      GamePanelButtonData copy = game.BattleQuestPanel.Data[i];
      // The flag reads the normal list even while the quest menu is open. A type missing there
      // gives an empty, inactive entry and so changes nothing.
      const GamePanelButtonData current = GetButtonData(copy.Type, true);
      // A part active in the normal list becomes active here too, in both the record and the
      // working list. A premium loan does not, and nothing is switched off.
      if (current.IsActiveOnPanel && !current.IsPremiumButton && !copy.IsActiveOnPanel) {
        copy.IsActiveOnPanel = true;
        game.BattleQuestPanel.Data[i] = copy;
      }
      quest.push_back(copy);
    }
  } else {
    quest = currentData.PanelButtonsData;
    for (auto& entry : quest) entry.CurrentItemsCount = entry.MaxItemsCount;
    // The parts standing on the build grid join the quest inventory.
    std::vector<GameItem*> gridParts;
    if (GridSystem* grid = GridSystem::Instance()) gridParts = grid->GetGameItemsOnGrid();
    for (GameItem* part : gridParts) {
      if (part->Type == GameItemTypeEnum::Body) continue;
      const int index = FindIndex(quest, part->Type);
      if (index < 0) {
        eng::Log::Warning("VORN| quest inventory has no entry for " + std::string(GameItemTypeName(part->Type)));
        continue;
      }
      // A part on the grid raises the maximum but not the count left in the strip. With 3 of 3
      // owned and two on the grid, the entry ends at 3 of 5; an inactive type starts at 0 of 1,
      // and a second such part makes it 0 of 2.
      GamePanelButtonData entry = quest[index];
      if (entry.IsActiveOnPanel) {
        entry.MaxItemsCount += 1;
      } else {
        entry.MaxItemsCount = 1;
        entry.CurrentItemsCount = 0;
        entry.HasNotificationIcon = false;
      }
      entry.IsActiveOnPanel = true;
      quest[index] = entry;
    }
    // HasData makes the next load take the saved branch, so the grid parts are not added a second
    // time.
    game.BattleQuestPanel = PanelJsonData(true);
    game.BattleQuestPanel.Data = quest;
  }
  LoadBattleQuestPanelItemsLevel();
}

void PanelDataManager::LoadBattleQuestPanelItemsLevel() {
  auto& temp = SavedGame::Game().TempUpgradeBattleQuestPanelData;
  if (temp.HasData) {
    // The quest tier never falls below the lifetime tier.
    for (auto& item : temp.UpgradedItems) {
      // Tiers are compared by number: a stored 1 under a normal 2 becomes 2, while a stored 3
      // stays 3.
      const GamePanelButtonData current = GetButtonData(item.ItemTypeEnum, true);
      if (static_cast<int>(current.LevelType) > static_cast<int>(item.LevelTypeEnum)) item.LevelTypeEnum = current.LevelType;
    }
  } else {
    temp.HasData = true;
    temp.UpgradedItems.clear();
    for (const auto& entry : battleQuestData.PanelButtonsData) {
      typename std::decay_t<decltype(temp.UpgradedItems)>::value_type item{};
      item.ItemTypeEnum = entry.Type;
      item.LevelTypeEnum = entry.LevelType;
      temp.UpgradedItems.push_back(item);
    }
  }
  UpdateBattleQuestPanelItemsLevel();
}

void PanelDataManager::UpdateBattleQuestPanelItemsLevel() {
  auto& quest = battleQuestData.PanelButtonsData;
  const auto& temp = SavedGame::Game().TempUpgradeBattleQuestPanelData;
  if (temp.HasData) {
    for (const auto& item : temp.UpgradedItems) {
      const int index = FindIndex(quest, item.ItemTypeEnum);
      if (index >= 0) quest[index].LevelType = item.LevelTypeEnum;
    }
  }
  for (GameItem* part : eng::FindObjectsOfType<GameItem>()) {
    if (part->PlayerTYPE != PlayerType::Player || part->DontDestroy) continue;
    const int index = FindIndex(quest, part->Type);
    part->ItemLevelTYPE = index >= 0 ? quest[index].LevelType : ItemLevelType::Plastic;
  }
}

// Moves each quest entry on by one NextTier step. The update at the end writes the result into the
// quest list, from which the next call starts, so two calls apply NextTier twice.
void PanelDataManager::UpgradeBattleQuestPanelItemsLevel() {
  auto& temp = SavedGame::Game().TempUpgradeBattleQuestPanelData;
  temp.HasData = true;
  temp.UpgradedItems.clear();
  for (const auto& entry : battleQuestData.PanelButtonsData) {
    typename std::decay_t<decltype(temp.UpgradedItems)>::value_type item{};
    item.ItemTypeEnum = entry.Type;
    item.LevelTypeEnum = NextTier(entry.LevelType);
    temp.UpgradedItems.push_back(item);
  }
  UpdateBattleQuestPanelItemsLevel();
}

// Inactive entries drop out, so a position in the result is not a position in the working list: of
// active, inactive, active, the third comes out at 1. Use GetIndexOfButtonData before writing
// back.
std::vector<GamePanelButtonData> PanelDataManager::GetPanelButtonsData() const {
  std::vector<GamePanelButtonData> out;
  for (const auto& e : currentData.PanelButtonsData)
    if (e.IsActiveOnPanel || e.IsPremiumButton) out.push_back(e);
  return out;
}

std::vector<GamePanelButtonData> PanelDataManager::GetBattleQuestPanelButtonsData() const {
  std::vector<GamePanelButtonData> out;
  for (const auto& e : battleQuestData.PanelButtonsData)
    if (e.IsActiveOnPanel && !e.IsPremiumButton) out.push_back(e);
  return out;
}

std::vector<GamePanelButtonData> PanelDataManager::GetDefaultButtonItemsData() const { return defaultData.PanelButtonsData; }

// Builds three groups: three fixed types in list order whether active or not, the active types of
// unlockOrder in that order, then four fixed types if active or premium. unlockOrder should name
// no type of the fixed groups, or its entry can come out twice.
std::vector<GamePanelButtonData> PanelDataManager::GetPanelWithDefaultOrderButtonsData(
    const std::vector<GameItemTypeEnum>& unlockOrder) const {
  const auto& list = currentData.PanelButtonsData;
  std::vector<GamePanelButtonData> out;
  for (const auto& e : list)
    if (e.Type == GameItemTypeEnum::Wheel || e.Type == GameItemTypeEnum::Block || e.Type == GameItemTypeEnum::ShortCircularSaw)
      out.push_back(e);
  for (GameItemTypeEnum type : unlockOrder) {
    const int index = FindIndex(list, type);
    if (index >= 0 && list[index].IsActiveOnPanel) out.push_back(list[index]);
  }
  for (const auto& e : list) {
    const bool last = e.Type == GameItemTypeEnum::TeslaGun || e.Type == GameItemTypeEnum::Track ||
                      e.Type == GameItemTypeEnum::Shotgun || e.Type == GameItemTypeEnum::Blazer;
    if (last && (e.IsActiveOnPanel || e.IsPremiumButton)) out.push_back(e);
  }
  return out;
}

// The empty entry has Type Body and zero counts, so it can pass for a real one;
// GetIndexOfButtonData returns -1 and tells the two apart.
GamePanelButtonData PanelDataManager::GetButtonData(GameItemTypeEnum itemType, bool forceToUncheckBattleQuest) const {
  const auto& list = ListFor(forceToUncheckBattleQuest).PanelButtonsData;
  const int index = FindIndex(list, itemType);
  return index >= 0 ? list[index] : GamePanelButtonData{};
}

int PanelDataManager::GetIndexOfButtonData(GameItemTypeEnum itemType, bool forceToUncheckBattleQuest) const {
  return FindIndex(ListFor(forceToUncheckBattleQuest).PanelButtonsData, itemType);
}

// The index must come from GetIndexOfButtonData with the same flag and the menu unchanged, or it
// points into the other list. A -1 from that lookup is logged and dropped.
void PanelDataManager::SetPanelButtonData(const GamePanelButtonData& data, int index, bool forceToUncheckBattleQuest) {
  auto& list = ListFor(forceToUncheckBattleQuest).PanelButtonsData;
  if (index < 0 || index >= static_cast<int>(list.size())) {
    eng::Log::Error("VORN| inventory write for " + data.Name + " at index " + std::to_string(index) + " outside the list");
    return;
  }
  list[index] = data;
}

void PanelDataManager::InsertButtonData(int _index, const GamePanelButtonData& _data) {
  auto& list = currentData.PanelButtonsData;
  if (_index < 0 || _index > static_cast<int>(list.size())) {
    eng::Log::Error("VORN| inventory insert at index " + std::to_string(_index) + " outside the list");
    return;
  }
  list.insert(list.begin() + _index, _data);
}

// Matches on every field, so a copy taken before a count changed finds nothing and the list stays
// as it is.
void PanelDataManager::RemoveButtonData(const GamePanelButtonData& _data) {
  auto& list = currentData.PanelButtonsData;
  const auto it = std::find(list.begin(), list.end(), _data);
  if (it != list.end()) list.erase(it);
}

// newIndex counts in the list after removal: moving A to 2 in A, B, C gives B, C, A. buttonData
// must equal the stored entry, since the insert follows even when nothing was removed.
void PanelDataManager::ChangeButtonIndexTo(int newIndex, const GamePanelButtonData& buttonData) {
  RemoveButtonData(buttonData);
  InsertButtonData(newIndex, buttonData);
}

void PanelDataManager::UnlockNewItem(GameItemTypeEnum itemType) {
  auto& list = currentData.PanelButtonsData;
  const int index = FindIndex(list, itemType);
  if (index < 0) {
    eng::Log::Error("VORN| cannot unlock " + std::string(GameItemTypeName(itemType)) + ": the inventory has no entry");
    return;
  }
  // Clearing the premium flag below keeps DisableAllPremiumButtons from taking the part away
  // later. The caller has to save.
  list[index].IsActiveOnPanel = true;
  list[index].HasNotificationIcon = true;
  list[index].IsPremiumButton = false;
}

void PanelDataManager::DisableAllPremiumButtons() {
  for (auto& e : currentData.PanelButtonsData) {
    if (!e.IsPremiumButton) continue;
    e.IsActiveOnPanel = false;
    e.IsPremiumButton = false;
  }
  // Forced, because the loop changed the normal list, even if the quest menu is open.
  SaveDataIntoJsonFile(true);
}

void PanelDataManager::ResetButtonsData() {
  if (SavedGame::CurrentLevelNo() == 0) return;
  for (auto& e : currentData.PanelButtonsData) e.CurrentItemsCount = e.MaxItemsCount;
  auto& game = SavedGame::Game();
  game.Panel = PanelJsonData(true);
  game.Panel.Data = currentData.PanelButtonsData;
}

void PanelDataManager::SaveDataIntoJsonFile(bool forceToUncheckBattleQuest) {
  // The tutorial's reduced counts stay out of the record, so a game not saved before still loads
  // the defaults afterwards.
  if (SavedGame::CurrentLevelNo() == 0) return;
  auto& game = SavedGame::Game();
  if (!SavedGame::IsBattleQuestMenuOpened() || forceToUncheckBattleQuest) {
    game.Panel = PanelJsonData(true);
    game.Panel.Data = currentData.PanelButtonsData;
  } else {
    game.BattleQuestPanel = PanelJsonData(true);
    game.BattleQuestPanel.Data = battleQuestData.PanelButtonsData;
  }
}

GamePanelButtonData PanelDataManager::GameItemConvertToButtonData(const GameItem& _gameItem, int _currentItemCount,
                                                                  int _maxItemCount, bool _hasNotificationIcon) {
  GamePanelButtonData data;
  data.Name = std::string(GameItemTypeName(_gameItem.Type));
  data.IsActiveOnPanel = true;
  data.HasNotificationIcon = _hasNotificationIcon;
  data.IsPremiumButton = false;
  data.Type = _gameItem.Type;
  data.LevelType = _gameItem.ItemLevelTYPE;
  data.MaxItemsCount = _maxItemCount;
  data.CurrentItemsCount = _currentItemCount;
  // These are the same starting offers that SetMoreCounts, SetMaxAdCounts and
  // SetMaxLifetimeUpgradeAdCounts give; keep them in step.
  data.MoreItemCount = 1;
  data.PremiumCount = 0;
  data.CurrentAdCount = 0;
  data.MaxAdCount = 1;
  data.CurrentLifetimeUpgradeAdCount = 0;
  data.MaxLifetimeUpgradeAdCount = 1;
  data.LifetimeUpgradeCoin = 250;
  return data;
}
