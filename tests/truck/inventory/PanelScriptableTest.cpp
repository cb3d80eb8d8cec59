// The panel asset's bulk commands and the default inventory the game ships with.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "tests/truck/LogLines.hpp"
#include "engine/core/Content.hpp"
#include "truck/inventory/PanelDataManager.hpp"
#include "truck/inventory/PanelScriptable.hpp"

namespace {

using T = GameItemTypeEnum;
using Entry = GamePanelButtonData;

// A list made by the first command, then given values every other command would change.
PanelScriptable Scrambled() {
  PanelScriptable panel;
  panel.SetupButtonsData();
  for (Entry& e : panel.PanelButtonsData) {
    e.LevelType = ItemLevelType::Gold;
    // The maximum and the current count differ, so copying one to the other is visible: 2 becomes
    // 7.
    e.MaxItemsCount = 7;
    e.CurrentItemsCount = 2;
    e.MoreItemCount = 5;
    e.CurrentAdCount = e.MaxAdCount = 4;
    e.CurrentLifetimeUpgradeAdCount = e.MaxLifetimeUpgradeAdCount = 6;
    e.LifetimeUpgradeCoin = 999;
    // One row is marked and the rest are not, so both the enabling and the disabling command have
    // rows to change.
    e.HasNotificationIcon = e.Type == T::Gun;
  }
  return panel;
}

TEST(PanelScriptable, SetupButtonsDataListsEveryPlaceableTypeOnce) {
  PanelScriptable panel;
  // A row that is already there must vanish: 23 rows afterwards show that the command rebuilds the
  // list instead of adding to it.
  panel.PanelButtonsData.push_back(Entry{});
  panel.SetupButtonsData();
  ASSERT_EQ(panel.PanelButtonsData.size(), 23u);
  std::set<T> seen;
  for (const Entry& e : panel.PanelButtonsData) {
    SCOPED_TRACE(e.Name);
    // The insert reports false for a type already seen, so a duplicate fails here by name.
    EXPECT_TRUE(seen.insert(e.Type).second);
    EXPECT_NE(e.Type, T::BonusBox);
    EXPECT_EQ(e.Name, GameItemTypeName(e.Type));
    EXPECT_EQ(e.IsActiveOnPanel, e.Type == T::Body || e.Type == T::Wheel || e.Type == T::Gun);
    const int n = e.Type == T::Block ? 10 : 3;
    EXPECT_EQ(e.MaxItemsCount, n);
    EXPECT_EQ(e.CurrentItemsCount, n);
    // The fields checked above are reset on a copy, and the rest is then compared in one go with a
    // default-built row. A field added to the entry is covered too, as long as equality compares
    // it.
    Entry bare = e;
    bare.IsActiveOnPanel = false;
    bare.MaxItemsCount = bare.CurrentItemsCount = 0;
    EXPECT_EQ(bare, (Entry{e.Name, false, false, false, e.Type})) << "no offers, Plastic";
  }
}

TEST(PanelScriptable, EachCommandChangesItsFieldsOnEveryEntryAndSaysSoWhenItLogs) {
  struct Case {
    const char* command;
    std::function<void(Entry&)> expect;  // what the command does to one scrambled entry
    const char* line;                    // its log line, or ""
  };
  // A new command needs a row here, because the number of rows is checked against the list of
  // command names at the end.
  const Case cases[] = {
      {"SetAllMaxCountsTo1", [](Entry& e) { e.MaxItemsCount = 1; }, ""},
      {"EnableAllItems", [](Entry& e) { e.IsActiveOnPanel = e.Type != T::Body; }, ""},
      {"DeactivateAllItems", [](Entry& e) { e.IsActiveOnPanel = false; }, ""},
      {"SetCurrentCountAsMaxCount", [](Entry& e) { e.CurrentItemsCount = e.MaxItemsCount; }, ""},
      {"SetMoreCounts", [](Entry& e) { e.MoreItemCount = 1; }, ""},
      {"SetMaxAdCounts",
       [](Entry& e) {
         e.CurrentAdCount = 0;
         e.MaxAdCount = 1;
       },
       ""},
      {"SetMaxLifetimeUpgradeAdCounts",
       [](Entry& e) {
         e.CurrentLifetimeUpgradeAdCount = 0;
         e.MaxLifetimeUpgradeAdCount = 1;
         // The lifetime command sets the coin price along with the two counters, here from 999 to
         // 250.
         e.LifetimeUpgradeCoin = 250;
       },
       ""},
      {"SetAllItemsLevelTypeToPLASTIC", [](Entry& e) { e.LevelType = ItemLevelType::Plastic; },
       "ALL ITEMS LEVEL TYPE CHANGED to PLASTIC"},
      {"SetAllItemsLevelTypeToIRON", [](Entry& e) { e.LevelType = ItemLevelType::Iron; },
       "ALL ITEMS LEVEL TYPE CHANGED to IRON"},
      {"SetAllItemsLevelTypeToGOLD", [](Entry& e) { e.LevelType = ItemLevelType::Gold; },
       "ALL ITEMS LEVEL TYPE CHANGED to GOLD"},
      {"SetAllItemsLevelTypeToDIAMOND", [](Entry& e) { e.LevelType = ItemLevelType::Diamond; },
       "ALL ITEMS LEVEL TYPE CHANGED to DIAMOND"},
      {"SetEnableAllItemsNotification", [](Entry& e) { e.HasNotificationIcon = true; }, "ALL ITEMS NOTIFICATIONS ENABLED!"},
      {"SetDisableAllItemsNotification", [](Entry& e) { e.HasNotificationIcon = false; },
       "ALL ITEMS NOTIFICATIONS DISABLED!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    PanelScriptable panel = Scrambled();
    // The expected list starts as a copy of the same scrambled list, so a command that also
    // touches some other field fails the comparison.
    PanelScriptable expected = panel;
    for (Entry& e : expected.PanelButtonsData) c.expect(e);
    // Capturing starts after the list is built, so only lines logged while the command runs are
    // counted.
    trucktest::LogLines log;
    ASSERT_TRUE(panel.RunCommand(c.command));
    EXPECT_EQ(panel.PanelButtonsData, expected.PanelButtonsData);
    const std::vector<std::string> lines = log.With(c.line);
    // An empty string's first character is zero, so a command without a log line must log nothing
    // at all, while the others log exactly one line.
    EXPECT_EQ(log.lines.size(), *c.line ? 1u : 0u);
    if (*c.line) {
      EXPECT_EQ(lines.size(), 1u);
    }

    PanelScriptable empty;
    trucktest::LogLines quiet;
    // A known command still reports true on an empty list, so the result says that the name was
    // found and not that something changed.
    ASSERT_TRUE(empty.RunCommand(c.command));
    EXPECT_TRUE(empty.PanelButtonsData.empty());
    EXPECT_TRUE(quiet.lines.empty()) << "an empty list logs nothing";
  }
  EXPECT_EQ(PanelScriptable::CommandNames().size(), std::size(cases) + 1) << "every command but SetupButtonsData above";
  PanelScriptable panel = Scrambled();
  const PanelScriptable before = panel;
  // An unknown name returns false and leaves the list as it was.
  EXPECT_FALSE(panel.RunCommand("SetEverythingToDiamond"));
  EXPECT_EQ(panel.PanelButtonsData, before.PanelButtonsData);
}

TEST(PanelScriptable, SimpleItemsAreTheOnesThatOnlyStandOnTheTruck) {
  const std::set<T> simple = {T::Body, T::Wheel, T::Block, T::Shield, T::Excavator, T::Wheel_2, T::Nos};
  // The loop runs over the whole enum range, so a type outside the set must give false and a newly
  // added type is checked without touching this test.
  for (int i = 0; i < kGameItemTypeCount; ++i) {
    const auto type = static_cast<T>(i);
    EXPECT_EQ(PanelScriptable::CheckIfSimpleItem(type), simple.count(type) == 1) << GameItemTypeName(type);
  }
}

// The shipped inventory: a first game owns wheels, a gun and blocks; every part the player can
// place has an offer of more parts that advertisements can complete; the body never stands in the
// strip nor has an offer; nothing is premium; every first lifetime step is the command's price.
TEST(PanelScriptable, TheShippedInventoryOffersMorePartsOfEveryPlaceableType) {
  // The content root has to be set before the load, which finds the asset by its path below that
  // root.
  eng::Content::SetRoot(std::string(QV_SOURCE_DIR) + "/content");
  PanelScriptable shipped;
  ASSERT_TRUE(eng::Content::Load(PanelDataManager::kDefaultPanelPath, shipped));
  // The command runs on a copy, and equality means that it had nothing to change: the asset
  // already holds 0 of 1 advertisements and 250 coins in each row.
  PanelScriptable lifetime = shipped;
  lifetime.SetMaxLifetimeUpgradeAdCounts();
  EXPECT_EQ(shipped.PanelButtonsData, lifetime.PanelButtonsData) << "the first step: 250 coins or 1 advertisement";
  std::set<T> owned;
  for (const Entry& e : shipped.PanelButtonsData) {
    SCOPED_TRACE(e.Name);
    EXPECT_FALSE(e.IsPremiumButton);
    EXPECT_EQ(e.PremiumCount, 0);
    EXPECT_EQ(e.CurrentAdCount, 0);
    EXPECT_EQ(e.LevelType, ItemLevelType::Plastic);
    if (e.IsActiveOnPanel) owned.insert(e.Type);
    if (e.Type == T::Body) {
      EXPECT_FALSE(e.IsActiveOnPanel);
      EXPECT_EQ(e.MoreItemCount, 0);
      // The body leaves the loop here because its offer of 0 parts would fail the lower bound
      // below.
      continue;
    }
    EXPECT_GE(e.MoreItemCount, 1);
    EXPECT_LE(e.MoreItemCount, 2) << "an offer adds a part or two, never a strip's worth";
    EXPECT_GE(e.MaxAdCount, 1);
    EXPECT_LE(e.MaxAdCount, 2);
  }
  EXPECT_EQ(owned, (std::set<T>{T::Wheel, T::Gun, T::Block}));
}

}  // namespace
