#pragma once
// The all-parts lifetime-upgrade screen. For now it keeps the entries its rows would show; the
// rows themselves come with the economy's screens.
#include <vector>

#include "foundation/Singleton.hpp"
#include "services/AdTypes.hpp"
#include "truck/inventory/PanelData.hpp"

class UpgradePanelButtonsManager : public Vornik::Singleton<UpgradePanelButtonsManager> {
 public:
  // The non-premium entries the rows show.
  std::vector<GamePanelButtonData> rowsData;

  // Fills the rows from the non-premium entries, making them when generateButtons is true; with no
  // rows and generateButtons false it does nothing.
  void SetupUpgradeButtonsUI(const std::vector<GamePanelButtonData>& buttonsData, bool generateButtons);

  // Whether the level's tier cap lets the entry take its next step (always in new game+; a
  // Diamond entry also gives true, its rows show it finished).
  static bool IsNextLevelAvailable(const GamePanelButtonData& entry);

  // The reward kind every advertisement button of the screen carries.
  AdRewardType UpgradeAdRewardType = AdRewardType::lifetime_upgrade_build_1;
  // A lifetime-upgrade advertisement watched from this screen (developer log until its rows exist).
  void AdCompleted();
};
