#pragma once
// The inventory records: one entry per part type, and the saved container of one list ("Panel"
// and "BattleQuestPanel" of the saved game, and each preset's own). Entries are values: a read
// hands out a copy and a change writes a whole modified copy back at an index.
#include <string>
#include <vector>

#include "engine/core/Json.hpp"
#include "truck/parts/GameItemTypes.hpp"

struct GamePanelButtonData {
  std::string Name;                  // the part type's value name
  bool IsActiveOnPanel = false;      // owned: its card is in the strip
  bool HasNotificationIcon = false;  // the card shows its mark until a part is first taken
  bool IsPremiumButton = false;      // the battle quest's advertised loan offer
  GameItemTypeEnum Type = GameItemTypeEnum::Body;
  ItemLevelType LevelType = ItemLevelType::Plastic;  // tier given to parts taken from the strip
  int MaxItemsCount = 0;             // parts owned; the strip refills to this
  int CurrentItemsCount = 0;         // parts still in the strip
  int MoreItemCount = 0;             // parts the get-more advertisements add; 0: no offer
  int PremiumCount = 0;              // above 0: premium colours, no get-more offer
  int CurrentAdCount = 0;
  int MaxAdCount = 0;
  int CurrentLifetimeUpgradeAdCount = 0;
  int MaxLifetimeUpgradeAdCount = 0;
  int LifetimeUpgradeCoin = 0;       // coin price of the next tier

  bool operator==(const GamePanelButtonData&) const = default;
};
QV_FIELDS(GamePanelButtonData, Name, IsActiveOnPanel, HasNotificationIcon, IsPremiumButton, Type,
          LevelType, MaxItemsCount, CurrentItemsCount, MoreItemCount, PremiumCount, CurrentAdCount,
          MaxAdCount, CurrentLifetimeUpgradeAdCount, MaxLifetimeUpgradeAdCount, LifetimeUpgradeCoin)

struct PanelJsonData {
  bool HasData = false;  // the list was saved and is to be used
  std::vector<GamePanelButtonData> Data;

  PanelJsonData() = default;
  explicit PanelJsonData(bool hasData) : HasData(hasData) {}
};
QV_FIELDS(PanelJsonData, HasData, Data)
