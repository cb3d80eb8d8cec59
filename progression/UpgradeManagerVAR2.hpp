#pragma once
// The lifetime tier of each part type and the post-level upgrade popup's choice of parts. It holds
// one live tier per part type, lays the saved tiers over them, stores a tier step, caps the steps
// by level, hands the tiers to the player's parts and the strip's entries, and restores the
// popup's saved choice.
#include <vector>

#include "foundation/Singleton.hpp"
#include "progression/ProgressionRecords.hpp"
#include "truck/parts/GameItemTypes.hpp"
#include "truck/inventory/PanelData.hpp"

class UpgradeManagerVAR2 : public Vornik::Singleton<UpgradeManagerVAR2> {
 public:
  using UpgradeData = UpgradeManagerVAR2Records::UpgradeData;
  using ItemUpgradeData = UpgradeManagerVAR2Records::ItemUpgradeData;
  using UpgradedButtons = UpgradeManagerVAR2Records::UpgradedButtons;
  using UpgradeButtonData = UpgradeManagerVAR2Records::UpgradeButtonData;

  UpgradeManagerVAR2();

  // The tiers in force this level: one entry per part type, Plastic as designed. Entries are
  // never added or removed, only their tiers change.
  std::vector<ItemUpgradeData> CurrentUpgradedItemsData;
  // The parts the post-level popup offers this level.
  std::vector<UpgradeButtonData> popupItems;
  // The popup is open, and how many of its cards have been used since it opened.
  bool isUpgradePanel1Active = false;
  int unlockedItemsCount = 0;
  int popupActiveCardsCount = 0;

  // From level 1 on, each saved tier is laid over the live entry of its type. A saved type the
  // list has no entry of, or a tier outside Plastic to Diamond, is skipped (logged).
  void LoadData();
  // The popup's parts: the saved choice of this level when there is one.
  void SetUpgradeItems(const std::vector<GamePanelButtonData>& buttonsData);
  // Every player part in the scene (display copies aside), and the entry of every shown card of
  // the strip in use, takes the current tier of its type (Plastic when the list has none).
  void SetupItemsOnScene();
  // Stores nextLevel as the saved lifetime tier of the type and reloads the current tiers. A tier
  // beyond Diamond, or one below the stored tier, is not stored (logged): a free tier never
  // takes back a bought one.
  void UpgradeLifetimeItem(GameItemTypeEnum itemType, ItemLevelType nextLevel);
  // One more popup card used; the popup closes when every card it showed has been used.
  void CheckCloseThePanel1ByDiamondItems();

  // The current tier of a type; Plastic when the list has none.
  ItemLevelType CurrentTier(GameItemTypeEnum type) const;
  // The highest tier the current level allows (any tier in new game+).
  static ItemLevelType GetMaxLevelType();
  static ItemLevelType MaxLevelTypeFor(int levelNo, bool newGamePlus);
};
