#pragma once
// The player's inventory: one entry per part type in three lists (the designers' defaults, the
// normal game's working list and the battle quest's), loaded from and written back into the saved
// record in memory. While the battle-quest menu is open the type-keyed lookups, writes and saving
// work on the battle-quest list unless the caller forces the normal list.
#include <string_view>
#include <vector>

#include "foundation/Singleton.hpp"
#include "engine/core/Json.hpp"
#include "truck/inventory/PanelData.hpp"
#include "truck/inventory/PanelScriptable.hpp"

class GameItem;

class PanelDataManager : public Vornik::Singleton<PanelDataManager> {
 public:
  static constexpr std::string_view kDefaultPanelPath = "Panels/DefaultPanel";

  PanelScriptable defaultData;      // only read at run time
  PanelScriptable currentData;      // the normal game's working list
  PanelScriptable battleQuestData;  // the battle quest's working list

  // Current list from the saved Panel (one entry per part type with a tier inside 0..3; the rest
  // refused, logged), or from the defaults (level 0 gets 2 wheels and 1 of every other type, no
  // get-more offers); returns whether more than 6 entries are active, which is whether the strip
  // scrolls sideways.
  bool LoadData();
  void LoadBattleQuestPanelData();

  std::vector<GamePanelButtonData> GetPanelButtonsData() const;             // active or premium
  std::vector<GamePanelButtonData> GetBattleQuestPanelButtonsData() const;  // active, not premium
  std::vector<GamePanelButtonData> GetDefaultButtonItemsData() const;
  std::vector<GamePanelButtonData> GetPanelWithDefaultOrderButtonsData(
      const std::vector<GameItemTypeEnum>& unlockOrder) const;

  // The empty entry / -1 for a type without an entry.
  GamePanelButtonData GetButtonData(GameItemTypeEnum itemType, bool forceToUncheckBattleQuest) const;
  int GetIndexOfButtonData(GameItemTypeEnum itemType, bool forceToUncheckBattleQuest) const;
  void SetPanelButtonData(const GamePanelButtonData& data, int index, bool forceToUncheckBattleQuest);

  void InsertButtonData(int _index, const GamePanelButtonData& _data);
  void RemoveButtonData(const GamePanelButtonData& _data);
  void ChangeButtonIndexTo(int newIndex, const GamePanelButtonData& buttonData);
  void UnlockNewItem(GameItemTypeEnum itemType);
  void DisableAllPremiumButtons();
  void ResetButtonsData();
  void SaveDataIntoJsonFile(bool forceToUncheckBattleQuest);

  void LoadBattleQuestPanelItemsLevel();
  void UpdateBattleQuestPanelItemsLevel();
  void UpgradeBattleQuestPanelItemsLevel();

  static GamePanelButtonData GameItemConvertToButtonData(const GameItem& _gameItem, int _currentItemCount,
                                                         int _maxItemCount, bool _hasNotificationIcon);

  void Awake() override;

 private:
  bool UsesBattleQuestList(bool forceToUncheckBattleQuest) const;
  PanelScriptable& ListFor(bool forceToUncheckBattleQuest);
  const PanelScriptable& ListFor(bool forceToUncheckBattleQuest) const;
};
