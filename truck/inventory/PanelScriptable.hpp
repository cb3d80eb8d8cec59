#pragma once
// A panel asset: one list of inventory entries in card order (content/Panels/*.json), with the
// designers' bulk commands that fill and adjust it. Nothing at run time calls the commands; the
// content tool (tools/panel_tool) applies them to a shipped asset.
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Json.hpp"
#include "truck/inventory/PanelData.hpp"

struct PanelScriptable {
  std::vector<GamePanelButtonData> PanelButtonsData;

  // A new list: one entry per part type in value order but the bonus box, the body, wheel and gun
  // owned, 10 blocks and 3 of every other type, all Plastic, no offers.
  void SetupButtonsData();
  void SetAllMaxCountsTo1();
  // Every type owned but the body, which is never taken from the strip.
  void EnableAllItems();
  void DeactivateAllItems();
  void SetCurrentCountAsMaxCount();
  void SetMoreCounts();
  void SetMaxAdCounts();
  // The first lifetime step's price: 250 coins or 1 advertisement.
  void SetMaxLifetimeUpgradeAdCounts();
  void SetAllItemsLevelTypeToPLASTIC();
  void SetAllItemsLevelTypeToIRON();
  void SetAllItemsLevelTypeToGOLD();
  void SetAllItemsLevelTypeToDIAMOND();
  void SetEnableAllItemsNotification();
  void SetDisableAllItemsNotification();

  // The types whose parts only stand on the truck and do nothing of their own in a fight.
  static bool CheckIfSimpleItem(GameItemTypeEnum type);

  // The commands by name, in the order above.
  static std::span<const std::string_view> CommandNames();
  // Runs the named command; false, with the list untouched, for a name that is no command.
  bool RunCommand(std::string_view name);
};
QV_FIELDS(PanelScriptable, PanelButtonsData)
