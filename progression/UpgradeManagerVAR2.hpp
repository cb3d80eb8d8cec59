#pragma once
// The lifetime tier of each part type and the post-level upgrade popup's choice of parts. It loads
// the saved tiers, stores a tier step, hands the tiers to the player's parts and the strip's
// entries, and restores the popup's saved choice; the tier cap and the popup's screens come with
// the economy.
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

  // The tiers in force this level.
  std::vector<ItemUpgradeData> currentUpgradedItems;
  // The parts the post-level popup offers this level.
  std::vector<UpgradeButtonData> popupItems;
  // The popup is open, and how many of its cards have been used since it opened.
  bool isUpgradePanel1Active = false;
  int unlockedItemsCount = 0;
  int popupActiveCardsCount = 0;

  // From level 1 on, the saved lifetime tiers become the current tiers.
  void LoadData();
  // The popup's parts: the saved choice of this level when there is one.
  void SetUpgradeItems(const std::vector<GamePanelButtonData>& buttonsData);
  // Every player part in the scene, and the entry of every shown card of the strip in use, takes
  // the current tier of its type (Plastic when none is stored).
  void SetupItemsOnScene();
  // Stores nextLevel as the saved lifetime tier of the type and reloads the current tiers.
  void UpgradeLifetimeItem(GameItemTypeEnum itemType, ItemLevelType nextLevel);
  // One more popup card used; the popup closes when every card it showed has been used.
  void CheckCloseThePanel1ByDiamondItems();

  // The current tier of a type; Plastic when none is stored.
  ItemLevelType CurrentTier(GameItemTypeEnum type) const;
};
