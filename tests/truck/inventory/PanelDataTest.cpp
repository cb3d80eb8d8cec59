// The inventory: its load from the saved record or the defaults, which list each operation works
// on while the battle-quest menu is open, and what goes back into the saved record.
#include "tests/truck/LogLines.hpp"
#include "tests/truck/TruckFixture.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/inventory/PanelDataManager.hpp"

namespace {

using T = GameItemTypeEnum;
using trucktest::TruckFixture;

// Drives PanelDataManager through a fixture world and checks its two live lists, currentData for
// the normal game and battleQuestData for the battle quest, against the saved records reached
// through Game(). A test sets the level, seeds the defaults or a record, loads, then runs one or
// more operations and compares whole rows. The level comes first because loading and saving depend
// on it: level 0 rewrites the counts and leaves the record empty. Rows built here carry a
// MoreItemCount of 1, so a load that clears it can be told from one that copies the row.
GamePanelButtonData Entry(T type, bool active, int max, int current, ItemLevelType tier = ItemLevelType::Plastic) {
  GamePanelButtonData e;
  e.Name = std::string(GameItemTypeName(type));
  e.Type = type;
  e.IsActiveOnPanel = active;
  e.LevelType = tier;
  e.MaxItemsCount = max;
  e.CurrentItemsCount = current;
  e.MoreItemCount = 1;
  return e;
}

class PanelDataTest : public TruckFixture {
 protected:
  // The order of these rows matters: tests address them by position, with the body at 0, the wheel
  // at 1, the block at 2 and the gun at 3. Inserting a row at the front shifts each of them by
  // one.
  void SetUp() override {
    panel = world->CreateObject("PanelDataManager")->AddComponent<PanelDataManager>();
    panel->defaultData.PanelButtonsData = {Entry(T::Body, false, 0, 0), Entry(T::Wheel, true, 4, 4),
                                           Entry(T::Block, true, 5, 5), Entry(T::Gun, false, 3, 3)};
  }
  // The quest manager is created on the first call and reused afterwards, so a test that never
  // calls this runs with no quest manager made by the fixture class.
  void OpenQuestMenu(bool open) {
    if (!quest) quest = world->CreateObject("BattleQuestManager")->AddComponent<BattleQuestManager>();
    quest->IsBattleQuestMenuOpened = open;
  }
  PanelDataManager* panel = nullptr;
  BattleQuestManager* quest = nullptr;
};

TEST_F(PanelDataTest, TheTutorialHandsOutOneOfEachAndTwoWheelsWithoutSaving) {
  SetLevel(0);
  panel->LoadData();
  const auto& list = panel->currentData.PanelButtonsData;
  ASSERT_EQ(list.size(), 4u);
  for (const auto& e : list) {
    // The defaults hold other counts, such as wheels 4 of 4 and a gun 3 of 3, so these values
    // appear only if the load overwrites them: wheels become 2 of 2 and the gun 1 of 1.
    const int n = e.Type == T::Wheel ? 2 : 1;
    EXPECT_EQ(e.MaxItemsCount, n) << e.Name;
    EXPECT_EQ(e.CurrentItemsCount, n) << e.Name;
    EXPECT_EQ(e.MoreItemCount, 0) << e.Name;
  }
  EXPECT_FALSE(Game().Panel.HasData);
  panel->SaveDataIntoJsonFile(true);
  // At level 5 the same call does fill the record, so here it is the level that holds the save
  // back.
  panel->ResetButtonsData();
  EXPECT_FALSE(Game().Panel.HasData) << "level 0 never saves";
}

TEST_F(PanelDataTest, LaterLevelsTakeTheDefaultsUnchangedOrTheSavedList) {
  SetLevel(1);
  panel->LoadData();
  EXPECT_EQ(panel->currentData.PanelButtonsData, panel->defaultData.PanelButtonsData);

  // With HasData set, the saved list replaces the defaults as a whole. Its single saw row is not
  // merged with the four default rows.
  Game().Panel = PanelJsonData(true);
  Game().Panel.Data = {Entry(T::ShortCircularSaw, true, 1, 0)};
  panel->LoadData();
  EXPECT_EQ(panel->currentData.PanelButtonsData, Game().Panel.Data);
}

TEST_F(PanelDataTest, TheStripScrollsWithMoreThanSixActiveEntries) {
  SetLevel(3);
  for (int active = 5; active <= 7; ++active) {
    panel->defaultData.PanelButtonsData.clear();
    // The list has eight rows in each round and only the number of active ones changes, so the
    // result depends on active rows rather than on the list's size: 5 and 6 give false, 7 gives
    // true.
    for (int i = 1; i <= 8; ++i) panel->defaultData.PanelButtonsData.push_back(Entry(static_cast<T>(i), i <= active, 1, 1));
    EXPECT_EQ(panel->LoadData(), active > 6) << active;
  }
}

TEST_F(PanelDataTest, TypeKeyedOperationsFollowTheQuestMenuUnlessForced) {
  SetLevel(4);
  panel->LoadData();
  // The quest list differs from the normal one on purpose: its wheel has 9 where the normal wheel
  // has 4, and it has no block, so a lookup shows which list answered.
  panel->battleQuestData.PanelButtonsData = {Entry(T::Wheel, true, 9, 9, ItemLevelType::Gold)};
  struct Case {
    bool menuOpen;
    bool force;
    bool questList;
  };
  // The quest list is used only when the menu is open and force is false. With the menu open, an
  // unforced wheel lookup gives 9 and a forced one gives 4.
  for (const Case c : {Case{false, false, false}, Case{false, true, false}, Case{true, false, true}, Case{true, true, false}}) {
    OpenQuestMenu(c.menuOpen);
    // Both records are emptied in each round, so HasData further down tells only of the save made
    // in this round.
    Game().Panel = PanelJsonData();
    Game().BattleQuestPanel = PanelJsonData();
    EXPECT_EQ(panel->GetButtonData(T::Wheel, c.force).MaxItemsCount, c.questList ? 9 : 4);
    EXPECT_EQ(panel->GetIndexOfButtonData(T::Block, c.force), c.questList ? -1 : 2);

    // This is a copy, so the change reaches the list only through SetPanelButtonData. The index
    // must be looked up with the same force flag, or it would belong to the other list.
    GamePanelButtonData changed = panel->GetButtonData(T::Wheel, c.force);
    changed.CurrentItemsCount = 1;
    panel->SetPanelButtonData(changed, panel->GetIndexOfButtonData(T::Wheel, c.force), c.force);
    // Together the two checks prove that exactly one list took the write and the other kept its
    // count.
    EXPECT_EQ(panel->battleQuestData.PanelButtonsData[0].CurrentItemsCount == 1, c.questList);
    EXPECT_EQ(panel->currentData.PanelButtonsData[1].CurrentItemsCount == 1, !c.questList);

    panel->SaveDataIntoJsonFile(c.force);
    EXPECT_EQ(Game().BattleQuestPanel.HasData, c.questList);
    EXPECT_EQ(Game().Panel.HasData, !c.questList);
    // Restore for the next case.
    panel->currentData.PanelButtonsData[1].CurrentItemsCount = 4;
    panel->battleQuestData.PanelButtonsData[0].CurrentItemsCount = 9;
  }
}

TEST_F(PanelDataTest, LookupsAndWritesOfMissingTypesAreHarmless) {
  SetLevel(2);
  panel->LoadData();
  // A type without a row gives a default-built entry, and its index is -1. That -1 is then passed
  // on to SetPanelButtonData, which has to ignore it.
  EXPECT_EQ(panel->GetButtonData(T::Laser, true), GamePanelButtonData{});
  EXPECT_EQ(panel->GetIndexOfButtonData(T::Laser, true), -1);
  // A copy and not a reference, otherwise the last check would compare the list with itself.
  const auto before = panel->currentData.PanelButtonsData;
  panel->SetPanelButtonData(Entry(T::Laser, true, 1, 1), -1, true);
  panel->RemoveButtonData(Entry(T::Laser, true, 1, 1));
  panel->UnlockNewItem(T::Laser);
  EXPECT_EQ(panel->currentData.PanelButtonsData, before);
}

TEST_F(PanelDataTest, StripListsAndWonFightRefill) {
  SetLevel(5);
  panel->LoadData();
  GamePanelButtonData premium = Entry(T::Laser, false, 1, 1);
  premium.IsPremiumButton = true;
  panel->InsertButtonData(0, premium);
  // The premium row now stands at 0, so the wheel has moved from index 1 to 2.
  panel->currentData.PanelButtonsData[2].CurrentItemsCount = 1;  // three wheels taken from the strip

  std::vector<T> strip;
  for (const auto& e : panel->GetPanelButtonsData()) strip.push_back(e.Type);
  // The laser is inactive but premium, which is enough for the normal strip. The body and the gun
  // are neither active nor premium and are left out.
  EXPECT_EQ(strip, (std::vector<T>{T::Laser, T::Wheel, T::Block}));

  panel->battleQuestData.PanelButtonsData = {premium, Entry(T::Wheel, true, 2, 2), Entry(T::Gun, false, 1, 1)};
  // The quest strip goes by the active flag alone: the same premium laser is dropped here, and so
  // is the inactive gun.
  ASSERT_EQ(panel->GetBattleQuestPanelButtonsData().size(), 1u);
  EXPECT_EQ(panel->GetBattleQuestPanelButtonsData()[0].Type, T::Wheel);

  panel->ResetButtonsData();
  // The refill raises the current count from 1 back to the maximum of 4, and the record then
  // receives the refilled list.
  EXPECT_EQ(panel->currentData.PanelButtonsData[2].CurrentItemsCount, 4);
  ASSERT_TRUE(Game().Panel.HasData);
  EXPECT_EQ(Game().Panel.Data, panel->currentData.PanelButtonsData);

  panel->DisableAllPremiumButtons();
  EXPECT_FALSE(panel->currentData.PanelButtonsData[0].IsPremiumButton);
  EXPECT_FALSE(panel->currentData.PanelButtonsData[0].IsActiveOnPanel);
  // The record's row matches the changed one, so switching premium off is saved as well.
  EXPECT_EQ(Game().Panel.Data[0], panel->currentData.PanelButtonsData[0]);

  panel->UnlockNewItem(T::Gun);
  const auto gun = panel->GetButtonData(T::Gun, true);
  EXPECT_TRUE(gun.IsActiveOnPanel);
  EXPECT_TRUE(gun.HasNotificationIcon);
}

TEST_F(PanelDataTest, FreshQuestInventoryCountsThePartsOnTheGrid) {
  SetLevel(25);
  // The wheel's current count of 1 differs from its maximum of 3, so the result shows which of the
  // two the quest count is built from.
  panel->defaultData.PanelButtonsData = {Entry(T::Body, false, 0, 0), Entry(T::Wheel, true, 3, 1),
                                         Entry(T::Laser, false, 0, 0)};
  panel->LoadData();
  auto* grid = world->CreateObject("GridSystem")->AddComponent<GridSystem>();
  grid->grid.emplace(6, 6, 1, eng::Vector3());
  const std::pair<T, eng::Vector3> onGrid[] = {{T::Body, {2.5f, 2.5f, 0}}, {T::Wheel, {1.5f, 0.5f, 0}},
                                                {T::Laser, {3.5f, 2.5f, 0}}, {T::Laser, {4.5f, 2.5f, 0}}};
  for (const auto& [type, at] : onGrid)
    grid->grid->UpdateGridData(at, GridData(eng::Handle<GameItem>(MakePart(type, at))));

  panel->LoadBattleQuestPanelData();
  const auto& quest = panel->battleQuestData.PanelButtonsData;
  ASSERT_EQ(quest.size(), 3u);
  EXPECT_EQ(quest[0], panel->currentData.PanelButtonsData[0]) << "a body changes nothing";
  // Parts on the grid are added to the maximum, and what is left for the strip is that sum less
  // those parts. One wheel gives 3 + 1 = 4 and 4 - 1 = 3; two lasers give 0 + 2 = 2 and 2 - 2 = 0,
  // and the laser row is switched on.
  EXPECT_EQ(quest[1].MaxItemsCount, 4);
  EXPECT_EQ(quest[1].CurrentItemsCount, 3);
  EXPECT_TRUE(quest[2].IsActiveOnPanel);
  EXPECT_EQ(quest[2].MaxItemsCount, 2);
  EXPECT_EQ(quest[2].CurrentItemsCount, 0);
  ASSERT_TRUE(Game().BattleQuestPanel.HasData);
  EXPECT_EQ(Game().BattleQuestPanel.Data, quest);
  EXPECT_TRUE(Game().TempUpgradeBattleQuestPanelData.HasData);
}

TEST_F(PanelDataTest, SavedQuestInventorySwitchesOnOwnedTypesAndTiersRiseToDiamondAtMost) {
  SetLevel(25);
  panel->defaultData.PanelButtonsData = {Entry(T::Wheel, true, 3, 3, ItemLevelType::Iron),
                                         Entry(T::Block, true, 2, 2, ItemLevelType::Diamond)};
  panel->LoadData();
  Game().BattleQuestPanel = PanelJsonData(true);
  // The saved wheel is inactive while the normal inventory has it active, so the load has
  // something to switch on. The block already has the top tier, which later shows that an upgrade
  // stops there.
  Game().BattleQuestPanel.Data = {Entry(T::Wheel, false, 1, 0), Entry(T::Block, true, 2, 1, ItemLevelType::Diamond)};

  panel->LoadBattleQuestPanelData();
  EXPECT_TRUE(panel->battleQuestData.PanelButtonsData[0].IsActiveOnPanel);
  EXPECT_EQ(panel->battleQuestData.PanelButtonsData[0].CurrentItemsCount, 0) << "saved counts kept";
  EXPECT_TRUE(Game().BattleQuestPanel.Data[0].IsActiveOnPanel) << "written back into the record";
  EXPECT_EQ(panel->battleQuestData.PanelButtonsData[0].LevelType, ItemLevelType::Plastic);

  GameItem* wheel = MakePart(T::Wheel);
  // One call moves each row up a single tier: the wheel goes from Plastic to Iron and the block
  // stays at Diamond.
  panel->UpgradeBattleQuestPanelItemsLevel();
  EXPECT_EQ(panel->battleQuestData.PanelButtonsData[0].LevelType, ItemLevelType::Iron);
  EXPECT_EQ(panel->battleQuestData.PanelButtonsData[1].LevelType, ItemLevelType::Diamond);
  EXPECT_EQ(wheel->ItemLevelTYPE, ItemLevelType::Iron) << "the player's parts in the scene follow";

  // Loading again raises the quest tiers to at least the lifetime tiers.
  Game().TempUpgradeBattleQuestPanelData.UpgradedItems[0].LevelTypeEnum = ItemLevelType::Plastic;
  panel->LoadBattleQuestPanelItemsLevel();
  EXPECT_EQ(Game().TempUpgradeBattleQuestPanelData.UpgradedItems[0].LevelTypeEnum, ItemLevelType::Iron);
}

TEST_F(PanelDataTest, AHostileSavedInventoryKeepsOneEntryPerTypeWithASoundTierInOneLogLine) {
  SetLevel(25);
  trucktest::LogLines log;
  Game().Panel = PanelJsonData(true);
  Game().Panel.Data.assign(115000, Entry(T::Wheel, true, 4, 2));
  // Only the first of the 115000 wheel rows is Gold, so a Gold result proves that the first row of
  // a type is the one kept.
  Game().Panel.Data[0].LevelType = ItemLevelType::Gold;
  Game().Panel.Data.push_back(Entry(static_cast<T>(57), true, 1, 1));
  Game().Panel.Data.push_back(Entry(T::Block, true, 5, 5, static_cast<ItemLevelType>(-3)));
  // The row of type 57 is dropped, while the block with tier -3 is kept and falls back to Plastic.
  const std::vector<GamePanelButtonData> expected{Entry(T::Wheel, true, 4, 2, ItemLevelType::Gold),
                                                  Entry(T::Block, true, 5, 5)};
  panel->LoadData();
  EXPECT_EQ(panel->currentData.PanelButtonsData, expected);
  EXPECT_EQ(Game().Panel.Data, expected) << "what was refused is not saved back";
  EXPECT_EQ(log.lines.size(), 1u);

  Game().BattleQuestPanel = PanelJsonData(true);
  // The quest record gets the same treatment: three equal blocks of tier 7 become one Plastic
  // block, with one more log line for the whole load.
  Game().BattleQuestPanel.Data.assign(3, Entry(T::Block, true, 2, 1, static_cast<ItemLevelType>(7)));
  panel->LoadBattleQuestPanelData();
  ASSERT_EQ(panel->battleQuestData.PanelButtonsData.size(), 1u);
  EXPECT_EQ(panel->battleQuestData.PanelButtonsData[0].LevelType, ItemLevelType::Plastic);
  EXPECT_EQ(Game().BattleQuestPanel.Data.size(), 1u);
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(PanelDataTest, TheLifetimeUpgradeOrderRunsFixedTypesThenUnlocksThenTheLateTypes) {
  SetLevel(14);
  GamePanelButtonData premiumTrack = Entry(T::Track, false, 1, 0);
  premiumTrack.IsPremiumButton = true;
  // The list is set directly, without a load. Its order differs from the expected one, so row
  // order cannot produce the result: the track comes first here and sixth in the answer.
  panel->currentData.PanelButtonsData = {premiumTrack,
                                         Entry(T::Laser, true, 1, 1),
                                         Entry(T::Block, false, 1, 1),
                                         Entry(T::Gun, false, 1, 1),
                                         Entry(T::Blazer, false, 1, 1),
                                         Entry(T::ShortCircularSaw, false, 1, 1),
                                         Entry(T::Shotgun, true, 1, 1),
                                         Entry(T::Wheel, true, 1, 1),
                                         Entry(T::Rocket, true, 1, 1)};
  std::vector<T> order;
  // The gun is unlocked but inactive and the harpoon has no row, so both are skipped. The blazer
  // is neither active nor premium and is skipped too.
  for (const auto& e : panel->GetPanelWithDefaultOrderButtonsData({T::Rocket, T::Gun, T::Harpoon, T::Laser}))
    order.push_back(e.Type);
  // Wheel, block and short saw whatever their state; active unlocks in unlock order; the late
  // types when active or premium.
  EXPECT_EQ(order,
            (std::vector<T>{T::Block, T::ShortCircularSaw, T::Wheel, T::Rocket, T::Laser, T::Track, T::Shotgun}));
}

TEST_F(PanelDataTest, UnlockingAPremiumOfferMakesItAnOwnedMarkedEntryAndSavesNothing) {
  SetLevel(22);
  panel->LoadData();
  GamePanelButtonData premium = Entry(T::Laser, false, 1, 0);
  premium.IsPremiumButton = true;
  premium.PremiumCount = 2;
  panel->InsertButtonData(0, premium);
  panel->UnlockNewItem(T::Laser);
  // Starting from the offer itself means that only the three flags below may differ; the premium
  // count of 2 and the current count of 0 must survive the unlock.
  GamePanelButtonData expected = premium;
  expected.IsActiveOnPanel = true;
  expected.HasNotificationIcon = true;
  expected.IsPremiumButton = false;
  EXPECT_EQ(panel->GetButtonData(T::Laser, true), expected);
  EXPECT_FALSE(Game().Panel.HasData);
}

TEST(PanelDataStaticTest, APartBecomesAFreshEntry) {
  eng::World world;
  auto* item = world.CreateObject("Saw")->AddComponent<GameItem>();
  item->Type = GameItemTypeEnum::ShortCircularSaw;
  item->ItemLevelTYPE = ItemLevelType::Gold;
  const GamePanelButtonData e = PanelDataManager::GameItemConvertToButtonData(*item, 2, 3, true);
  // The values are matched to fields by position, so the call's 2 and 3 stand here as 3 and then
  // 2. Reordering the fields of GamePanelButtonData means reordering this list.
  GamePanelButtonData expected{"ShortCircularSaw", true, true, false, GameItemTypeEnum::ShortCircularSaw,
                               ItemLevelType::Gold, 3, 2, 1, 0, 0, 1, 0, 1, 250};
  EXPECT_EQ(e, expected);
}

}  // namespace
