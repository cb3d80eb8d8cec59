/*
 * Offers bulk edits over one list of inventory entries, run directly or by name. CommandNames
 * lists the names, and RunCommand finds the method at the same position in a second table, so the
 * two tables must keep one order. SetupButtonsData rebuilds the list from the part types, while
 * the other edits change the entries it already holds and do nothing on an empty list. The changes
 * stay in this object's PanelButtonsData.
 */
#include "truck/inventory/PanelScriptable.hpp"

#include <array>
#include <string>

#include "engine/core/Log.hpp"

namespace {

template <class F>
void ForEach(std::vector<GamePanelButtonData>& list, F change) {
  for (GamePanelButtonData& entry : list) change(entry);
}

// The tier and notification commands tell the designer what they did, on a list that has entries.
void Report(const std::vector<GamePanelButtonData>& list, std::string_view line) {
  if (!list.empty()) eng::Log::Error(std::string(line));
}

void SetAllTiers(std::vector<GamePanelButtonData>& list, ItemLevelType tier, std::string_view line) {
  ForEach(list, [tier](GamePanelButtonData& e) { e.LevelType = tier; });
  Report(list, line);
}

// Position is the only link to kRun in RunCommand. A new name needs a larger size here and its
// method at the same position there; a method left out would still compile and leave a null
// pointer.
constexpr std::array<std::string_view, 14> kCommands = {
    "SetupButtonsData",         "SetAllMaxCountsTo1",
    "EnableAllItems",           "DeactivateAllItems",
    "SetCurrentCountAsMaxCount", "SetMoreCounts",
    "SetMaxAdCounts",           "SetMaxLifetimeUpgradeAdCounts",
    "SetAllItemsLevelTypeToPLASTIC", "SetAllItemsLevelTypeToIRON",
    "SetAllItemsLevelTypeToGOLD",    "SetAllItemsLevelTypeToDIAMOND",
    "SetEnableAllItemsNotification", "SetDisableAllItemsNotification",
};

}  // namespace

void PanelScriptable::SetupButtonsData() {
  PanelButtonsData.clear();
  // Entries follow the type order, but the skipped BonusBox shifts those after it, so an entry's
  // index is not always its type value.
  for (int i = 0; i < kGameItemTypeCount; ++i) {
    const auto type = static_cast<GameItemTypeEnum>(i);
    if (type == GameItemTypeEnum::BonusBox) continue;
    GamePanelButtonData entry;
    entry.Name = std::string(GameItemTypeName(type));
    entry.Type = type;
    // Only types with values below 3 start active.
    entry.IsActiveOnPanel = i < 3;
    entry.MaxItemsCount = entry.CurrentItemsCount = type == GameItemTypeEnum::Block ? 10 : 3;
    PanelButtonsData.push_back(entry);
  }
}

// Leaves CurrentItemsCount alone, so 3 of 3 becomes 3 of 1 until SetCurrentCountAsMaxCount runs.
void PanelScriptable::SetAllMaxCountsTo1() {
  ForEach(PanelButtonsData, [](GamePanelButtonData& e) { e.MaxItemsCount = 1; });
}

// Body is switched off here, not merely passed over, even if it was active.
void PanelScriptable::EnableAllItems() {
  ForEach(PanelButtonsData, [](GamePanelButtonData& e) { e.IsActiveOnPanel = e.Type != GameItemTypeEnum::Body; });
}

// Premium entries keep their flag, so GetPanelButtonsData still returns them.
void PanelScriptable::DeactivateAllItems() {
  ForEach(PanelButtonsData, [](GamePanelButtonData& e) { e.IsActiveOnPanel = false; });
}

void PanelScriptable::SetCurrentCountAsMaxCount() {
  ForEach(PanelButtonsData, [](GamePanelButtonData& e) { e.CurrentItemsCount = e.MaxItemsCount; });
}

// One is enough for the strip to show its get-more button once a card runs empty.
void PanelScriptable::SetMoreCounts() {
  ForEach(PanelButtonsData, [](GamePanelButtonData& e) { e.MoreItemCount = 1; });
}

void PanelScriptable::SetMaxAdCounts() {
  ForEach(PanelButtonsData, [](GamePanelButtonData& e) {
    e.CurrentAdCount = 0;
    e.MaxAdCount = 1;
  });
}

// Clears the advertisement progress as well as setting its goal. The 250 is also the first of
// ItemsPanel::lifetimeUpgradeCoinValues.
void PanelScriptable::SetMaxLifetimeUpgradeAdCounts() {
  ForEach(PanelButtonsData, [](GamePanelButtonData& e) {
    e.CurrentLifetimeUpgradeAdCount = 0;
    e.MaxLifetimeUpgradeAdCount = 1;
    e.LifetimeUpgradeCoin = 250;
  });
}

void PanelScriptable::SetAllItemsLevelTypeToPLASTIC() {
  SetAllTiers(PanelButtonsData, ItemLevelType::Plastic, "ALL ITEMS LEVEL TYPE CHANGED to PLASTIC");
}
void PanelScriptable::SetAllItemsLevelTypeToIRON() {
  SetAllTiers(PanelButtonsData, ItemLevelType::Iron, "ALL ITEMS LEVEL TYPE CHANGED to IRON");
}
void PanelScriptable::SetAllItemsLevelTypeToGOLD() {
  SetAllTiers(PanelButtonsData, ItemLevelType::Gold, "ALL ITEMS LEVEL TYPE CHANGED to GOLD");
}
void PanelScriptable::SetAllItemsLevelTypeToDIAMOND() {
  SetAllTiers(PanelButtonsData, ItemLevelType::Diamond, "ALL ITEMS LEVEL TYPE CHANGED to DIAMOND");
}

void PanelScriptable::SetEnableAllItemsNotification() {
  ForEach(PanelButtonsData, [](GamePanelButtonData& e) { e.HasNotificationIcon = true; });
  Report(PanelButtonsData, "ALL ITEMS NOTIFICATIONS ENABLED!");
}

void PanelScriptable::SetDisableAllItemsNotification() {
  ForEach(PanelButtonsData, [](GamePanelButtonData& e) { e.HasNotificationIcon = false; });
  Report(PanelButtonsData, "ALL ITEMS NOTIFICATIONS DISABLED!");
}

bool PanelScriptable::CheckIfSimpleItem(GameItemTypeEnum type) {
  using T = GameItemTypeEnum;
  switch (type) {
    case T::Body:
    case T::Wheel:
    case T::Block:
    case T::Shield:
    case T::Excavator:
    case T::Wheel_2:
    case T::Nos: return true;
    // A type not listed, including one added later, counts as not simple.
    default: return false;
  }
}

// The view stays valid for the whole program, since kCommands has static storage.
std::span<const std::string_view> PanelScriptable::CommandNames() { return kCommands; }

// The name must match exactly, case included; an unknown one changes nothing and returns false.
bool PanelScriptable::RunCommand(std::string_view name) {
  using Command = void (PanelScriptable::*)();
  static constexpr std::array<Command, kCommands.size()> kRun = {
      &PanelScriptable::SetupButtonsData,          &PanelScriptable::SetAllMaxCountsTo1,
      &PanelScriptable::EnableAllItems,            &PanelScriptable::DeactivateAllItems,
      &PanelScriptable::SetCurrentCountAsMaxCount, &PanelScriptable::SetMoreCounts,
      &PanelScriptable::SetMaxAdCounts,            &PanelScriptable::SetMaxLifetimeUpgradeAdCounts,
      &PanelScriptable::SetAllItemsLevelTypeToPLASTIC, &PanelScriptable::SetAllItemsLevelTypeToIRON,
      &PanelScriptable::SetAllItemsLevelTypeToGOLD,    &PanelScriptable::SetAllItemsLevelTypeToDIAMOND,
      &PanelScriptable::SetEnableAllItemsNotification, &PanelScriptable::SetDisableAllItemsNotification,
  };
  for (size_t i = 0; i < kCommands.size(); ++i) {
    if (kCommands[i] != name) continue;
    (this->*kRun[i])();
    return true;
  }
  return false;
}
