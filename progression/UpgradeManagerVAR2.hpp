#pragma once
// The lifetime tier of each part type and the post-level upgrade popup's choice of parts. For now
// it loads the saved tiers and restores the popup's saved choice; the tier cap, the upgrade
// itself and the popup's screens come with the economy.
#include <vector>

#include "foundation/Singleton.hpp"
#include "progression/ProgressionRecords.hpp"
#include "truck/PanelData.hpp"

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

  // From level 1 on, the saved lifetime tiers become the current tiers.
  void LoadData();
  // The popup's parts: the saved choice of this level when there is one.
  void SetUpgradeItems(const std::vector<GamePanelButtonData>& buttonsData);
  // Gives the parts in the scene their stored lifetime tier (with the tier rules, later).
  void SetupItemsOnScene();
};
