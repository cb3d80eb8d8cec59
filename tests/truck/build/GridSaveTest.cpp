// The saved build: the scan order, the delayed save and where it writes, the start-up save rule,
// a save while a part is held, the body's fallback placement, saved builds and sizes that do not
// fit the grid, hostile entries, entries the content cannot make, and the tiers restored parts take.
#include "tests/truck/LogLines.hpp"
#include "tests/truck/TruckFixture.hpp"
#include "foundation/GameManager.hpp"
#include "truck/parts/GameDatabase.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/inventory/PanelDataManager.hpp"
#include "truck/parts/PartTemplates.hpp"

namespace {

using eng::Vector3;
using T = GameItemTypeEnum;
using trucktest::TruckFixture;

class GridSaveTest : public TruckFixture {
 protected:
  void SetUp() override {
    world->CreateObject("PanelDataManager")->AddComponent<PanelDataManager>();
    system = world->CreateObject("GridSystem")->AddComponent<GridSystem>();
    system->Width = 6;
    system->Height = 6;
    PartTemplates::RegisterAll();
    system->GridVisualPrefab = PartTemplates::kGridCellTemplate;
    body = MakePart(T::Body, Vector3(), {});
    body->GridPoint = Vector3(2.5f, 2.5f, 0);
    system->staticItems.emplace_back(body);
  }
  // Puts a part down on the grid the way a drop does: anchor, extra cells, last cell.
  GameItem* Put(T type, Vector3 at, std::vector<Vector3> blocks = {}, ItemLevelType tier = ItemLevelType::Plastic) {
    GameItem* part = MakePart(type, at, std::move(blocks));
    Place(part, at);
    part->ItemLevelTYPE = tier;
    return part;
  }
  void Place(GameItem* part, Vector3 at) {
    part->transform()->SetPosition(at);
    part->GridPoint = at;
    part->BeforeGridPoint = at;
    system->grid->UpdateGridData(at, GridData(eng::Handle<GameItem>(part)));
    system->SetItemBlocks(*part, true);
  }
  // Picks a part up the way a drag does: its cells are freed and it becomes the held target.
  void Hold(GameItem* part) {
    system->grid->UpdateGridData(part->GridPoint, GridData());
    system->SetItemBlocks(*part, false);
    system->Target.Reset(part);
    part->GridPoint = Vector3(eng::Mathf::Infinity, eng::Mathf::Infinity, 0);
    part->transform()->SetPosition(Vector3(7, 7, 1));
  }
  static std::vector<std::pair<T, Vector3>> Entries(const GameItemsGridData& build) {
    std::vector<std::pair<T, Vector3>> out;
    for (const auto& e : build.Data) out.emplace_back(e.ItemType, e.GridPoint);
    return out;
  }
  GridSystem* system = nullptr;
  GameItem* body = nullptr;
};

TEST_F(GridSaveTest, EntriesRunColumnByColumnBottomToTopEachPartAtItsFirstCell) {
  SetLevel(0);
  system->CreateGridSystem();
  Put(T::Wheel, {3.5f, 0.5f, 0});
  Put(T::Block, {2.5f, 1.5f, 0}, {}, ItemLevelType::Gold);
  Put(T::Wheel, {1.5f, 0.5f, 0});
  // A two-cell part whose extra cell lies left of its anchor is listed at that cell's column.
  GameItem* saw = Put(T::LongCircularSaw, {1.5f, 4.5f, 0});
  saw->Blocks.push_back(LockedDirection{"Locked Direction", {-1, 0, 0}});
  Place(saw, {1.5f, 4.5f, 0});

  const GameItemsGridData build = system->ScanBuild();
  ASSERT_TRUE(build.HasData);
  const std::vector<std::pair<T, Vector3>> expected{{T::LongCircularSaw, {1.5f, 4.5f, 0}},
                                                    {T::Wheel, {1.5f, 0.5f, 0}},
                                                    {T::Block, {2.5f, 1.5f, 0}},
                                                    {T::Body, {2.5f, 2.5f, 0}},
                                                    {T::Wheel, {3.5f, 0.5f, 0}}};
  EXPECT_EQ(Entries(build), expected);
  EXPECT_EQ(build.Data[2].LevelType, ItemLevelType::Gold);
  std::vector<GameItem*> parts = system->GetGameItemsOnGrid();
  ASSERT_EQ(parts.size(), 5u);
  EXPECT_EQ(parts[0], saw);
}

TEST_F(GridSaveTest, TheStartUpSaveIsSkippedInTheTutorialAndInQuestMode) {
  struct Case {
    int level;
    bool quest;
    bool saved;
  };
  for (const Case c : {Case{0, false, false}, Case{1, false, true}, Case{25, true, false}}) {
    SCOPED_TRACE(c.level);
    SetLevel(c.level);
    BattleQuestManager::IsQuestEnable = c.quest;
    Game().GridData = GameItemsGridData();
    Game().BattleQuestGridData = GameItemsGridData();
    system->CreateGridSystem();
    EXPECT_EQ(system->GetItemsCount() > 0, true);
    Seconds(0.15);
    EXPECT_FALSE(Game().GridData.HasData) << "not before 0.2 s";
    Seconds(0.1);
    EXPECT_EQ(Game().GridData.HasData, c.saved);
    EXPECT_FALSE(Game().BattleQuestGridData.HasData);
    if (c.saved) {
      EXPECT_EQ(Entries(Game().GridData), (std::vector<std::pair<T, Vector3>>{{T::Body, {2.5f, 2.5f, 0}}}));
    }
  }
}

TEST_F(GridSaveTest, PendingSavesEachWriteTheGridAsItIsWhenTheirWaitEnds) {
  SetLevel(3);
  system->CreateGridSystem();
  Seconds(0.3);
  GameItem* wheel = Put(T::Wheel, {1.5f, 0.5f, 0});
  system->SaveGridDataLater();
  Seconds(0.1);
  Put(T::Block, {2.5f, 1.5f, 0});
  system->SaveGridDataLater();
  Seconds(0.12);  // the first save is due: it already sees the block
  EXPECT_EQ(Game().GridData.Data.size(), 3u);
  system->grid->UpdateGridData(wheel->GridPoint, GridData());
  eng::Destroy(wheel->gameObject());
  Seconds(0.12);  // the second save: the last one wins
  EXPECT_EQ(Entries(Game().GridData),
            (std::vector<std::pair<T, Vector3>>{{T::Block, {2.5f, 1.5f, 0}}, {T::Body, {2.5f, 2.5f, 0}}}));
}

TEST_F(GridSaveTest, QuestModeSavesIntoTheQuestBuildOnly) {
  SetLevel(22);
  system->CreateGridSystem();
  Game().GridData = GameItemsGridData(true);
  BattleQuestManager::IsQuestEnable = true;
  Put(T::Wheel, {1.5f, 0.5f, 0});
  system->SaveGridDataLater();
  Seconds(0.25);
  EXPECT_TRUE(Game().GridData.Data.empty());
  EXPECT_EQ(Game().BattleQuestGridData.Data.size(), 2u);

  // Without a current level nothing is written at all.
  Game().CurrentLevelData.reset();
  Game().BattleQuestGridData = GameItemsGridData();
  system->SaveGridDataLater();
  Seconds(0.25);
  EXPECT_FALSE(Game().BattleQuestGridData.HasData);
}

TEST_F(GridSaveTest, ASaveWhileAPartIsHeldKeepsItAtTheCellItWasLiftedFrom) {
  SetLevel(4);
  system->CreateGridSystem();
  Put(T::Wheel, {1.5f, 0.5f, 0});
  Put(T::Wheel, {3.5f, 0.5f, 0});
  GameItem* track = Put(T::Track, {2.5f, 1.5f, 0}, {{1, 0, 0}});
  const auto before = Entries(system->ScanBuild());

  for (GameItem* held : {body, track}) {
    SCOPED_TRACE(GameItemTypeName(held->Type));
    const Vector3 cell = held->GridPoint;
    Hold(held);
    system->SaveGridDataLater();
    Seconds(0.25);
    EXPECT_EQ(Entries(Game().GridData), before);
    // Dropped back where it was: the build is as it was.
    system->Target.Reset();
    Place(held, cell);
  }
  // A part taken fresh from the strip and never put down is not part of the build.
  GameItem* fresh = MakePart(T::Block, {9, 9, 1});
  system->Target.Reset(fresh);
  EXPECT_EQ(Entries(system->ScanBuild()), before);
}

TEST_F(GridSaveTest, ARestoredBuildWithoutABodyEntryStillGetsTheBody) {
  SetLevel(6);
  Game().GridData = GameItemsGridData(true);  // saved while the body was held, by an older build
  system->CreateGridSystem();
  EXPECT_EQ(system->grid->GetValue(2, 2)->Item, body);
  EXPECT_TRUE(body->IsStaticOnGrid);
  EXPECT_EQ(body->transform()->position(), Vector3(2.5f, 2.5f, 0));

  // A saved body entry moves the body to its saved cell instead.
  GridItemData entry;
  entry.ItemType = T::Body;
  entry.GridPoint = Vector3(1.5f, 3.5f, 0);
  Game().GridData.Data = {entry};
  system->CreateGridSystem();
  EXPECT_EQ(system->grid->GetValue(1, 3)->Item, body);
  EXPECT_FALSE(system->grid->GetValue(2, 2)->HaveSlotItem());
  EXPECT_EQ(body->BeforeGridPoint, Vector3(1.5f, 3.5f, 0));
}

TEST_F(GridSaveTest, RefreshGridTakesTheRecordsSizeAndClearsTheUpgradeFlagWithoutOne) {
  SetLevel(22);
  system->CreateGridSystem();
  Vornik::JsonData quest;
  quest.GridSize = GridSizeData(true);
  quest.GridSize.Width = 10;
  quest.GridSize.Height = 8;
  bool refreshed = false;
  system->RefreshGrid(quest, [&] { refreshed = true; });
  EXPECT_TRUE(refreshed) << "an empty build calls back at once";
  EXPECT_EQ(system->grid->GetWidth(), 10);
  EXPECT_TRUE(system->IsGridSizeIncreased);
  EXPECT_EQ(system->grid->GetValue(2, 2)->Item, body) << "the body keeps its cell on the new grid";

  // A body held while the grid is rebuilt from a build without it goes back to its last cell.
  Hold(body);
  quest.GridData = GameItemsGridData(true);
  system->RefreshGrid(quest, nullptr);
  EXPECT_EQ(system->grid->GetValue(2, 2)->Item, body);
  EXPECT_EQ(body->transform()->position(), Vector3(2.5f, 2.5f, 0));

  Vornik::JsonData back;
  back.GridData = GameItemsGridData(true);
  GridItemData entry;
  entry.ItemType = T::Body;
  entry.GridPoint = Vector3(2.5f, 2.5f, 0);
  back.GridData.Data = {entry};
  refreshed = false;
  system->RefreshGrid(back, [&] { refreshed = true; });
  EXPECT_EQ(system->grid->GetWidth(), 6);
  EXPECT_EQ(system->grid->GetHeight(), 6);
  EXPECT_FALSE(system->IsGridSizeIncreased) << "back at the regular size";
  EXPECT_EQ(back.GridSize.CameraOrtoSize, 10);
  EXPECT_EQ(back.GridSize.CameraPos, Vector3(3, 0.3f, -10));
  EXPECT_FALSE(back.GridSize.HasData);
  EXPECT_FALSE(refreshed) << "the connection check runs first";
  Seconds(0.15);
  EXPECT_TRUE(refreshed);
  EXPECT_EQ(system->GetItemsCount(), 1);
}

}  // namespace

namespace {

// Saved builds restored through the shipped catalog.
class GridRestoreTest : public GridSaveTest {
 protected:
  void SetUp() override {
    GridSaveTest::SetUp();
    auto* manager = world->CreateObject("GameManager")->AddComponent<Vornik::GameManager>();
    manager->Database = Vornik::Database::GameDatabase::Shipped();
    manager->SetEnabled(false);  // holds the catalog; its start routine stays out of these tests
  }
  static GridItemData Entry(T type, Vector3 at) {
    GridItemData entry;
    entry.ItemType = type;
    entry.GridPoint = at;
    return entry;
  }
};

TEST_F(GridRestoreTest, AnEntryAnchoredOffTheGridHoldsNoCellAndIsNotSavedAgain) {
  SetLevel(6);
  // A track's extra cell lies one to the right of its anchor: here on cell (0, 1).
  Game().GridData = GameItemsGridData(true);
  Game().GridData.Data = {Entry(T::Body, Vector3(2.5f, 2.5f, 0)), Entry(T::Track, Vector3(-0.5f, 1.5f, 0))};
  system->CreateGridSystem();
  EXPECT_FALSE(system->grid->GetValue(0, 1)->HaveSlotItem());
  EXPECT_EQ(Entries(system->ScanBuild()), (std::vector<std::pair<T, Vector3>>{{T::Body, Vector3(2.5f, 2.5f, 0)}}));
}

TEST_F(GridRestoreTest, ACorruptSavedSizeFallsBackToTheRegularGrid) {
  SetLevel(6);
  struct Case {
    int width;
    int height;
  };
  for (const Case c : {Case{2000000000, 8}, Case{10, -3}, Case{0, 0}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Vornik::JsonData record;
    record.GridSize = GridSizeData(true);
    record.GridSize.Width = c.width;
    record.GridSize.Height = c.height;
    system->RefreshGrid(record, nullptr);
    EXPECT_EQ(system->grid->GetWidth(), 6);
    EXPECT_EQ(system->grid->GetHeight(), 6);
    const GridData* bodyCell = system->grid->GetValue(2, 2);
    ASSERT_NE(bodyCell, nullptr);
    EXPECT_EQ(bodyCell->Item, body);
  }
}


// Every live part of a type in the scene, on the grid or not.
int LiveParts(T type) {
  int n = 0;
  for (const GameItem* part : eng::FindObjectsOfType<GameItem>(true)) n += part->Type == type && !part->IsDestroying();
  return n;
}

TEST_F(GridRestoreTest, ABuildWithoutABodyNeverPushesThePartOnTheBodysCellOut) {
  SetLevel(6);
  trucktest::LogLines log;
  Game().GridData = GameItemsGridData(true);
  Game().GridData.Data = {Entry(T::Wheel, Vector3(2.5f, 2.5f, 0))};
  system->CreateGridSystem();
  EXPECT_EQ(system->grid->GetValue(2, 2)->Item->Type, T::Wheel);
  EXPECT_EQ(system->grid->GetValue(1, 2)->Item, body) << "the nearest free cell, first in scan order";
  EXPECT_EQ(log.With("has no body").size(), 1u);
  Seconds(0.25);
  EXPECT_EQ(Entries(Game().GridData),
            (std::vector<std::pair<T, Vector3>>{{T::Body, {1.5f, 2.5f, 0}}, {T::Wheel, {2.5f, 2.5f, 0}}}));

  // A full grid has no cell to spare: the part on the body's cell gives way, loudly.
  body->GridPoint = Vector3(2.5f, 2.5f, 0);
  Game().GridData.Data.clear();
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 6; ++y) Game().GridData.Data.push_back(Entry(T::Block, Vector3(x + 0.5f, y + 0.5f, 0)));
  system->CreateGridSystem();
  Frames(1);
  EXPECT_EQ(system->grid->GetValue(2, 2)->Item, body);
  EXPECT_EQ(LiveParts(T::Block), 35);
  EXPECT_EQ(log.With("gives way").size(), 1u);
}

TEST_F(GridRestoreTest, EntriesThatTakeATakenCellAreRefusedWithOneLogLine) {
  SetLevel(6);
  struct Case {
    const char* name;
    std::vector<GridItemData> entries;
    int wheels;  // made; nothing else is, but the body
  };
  std::vector<GridItemData> flood(100000, Entry(T::Wheel, Vector3(1.5f, 0.5f, 0)));
  flood.push_back(Entry(T::Body, Vector3(2.5f, 2.5f, 0)));
  std::vector<GridItemData> offGrid(1000, Entry(T::Wheel, Vector3(-5.5f, 0.5f, 0)));
  offGrid.insert(offGrid.begin(), Entry(T::Body, Vector3(2.5f, 2.5f, 0)));
  const Case cases[] = {
      {"a second part and a second body on taken cells",
       {Entry(T::Body, {2.5f, 2.5f, 0}), Entry(T::Wheel, {1.5f, 0.5f, 0}), Entry(T::Block, {1.5f, 0.5f, 0}),
        Entry(T::Body, {3.5f, 3.5f, 0})},
       1},
      // A track's extra cell lies one to the right of its anchor.
      {"an extra cell on a taken cell",
       {Entry(T::Body, {2.5f, 2.5f, 0}), Entry(T::Wheel, {2.5f, 0.5f, 0}), Entry(T::Track, {1.5f, 0.5f, 0})},
       1},
      {"100,000 entries on one cell", flood, 1},
      {"more parts off the grid than it has cells", offGrid, 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trucktest::LogLines log;
    Game().GridData = GameItemsGridData(true);
    Game().GridData.Data = c.entries;
    system->CreateGridSystem();
    Frames(1);
    EXPECT_EQ(LiveParts(T::Wheel), c.wheels);
    EXPECT_EQ(eng::FindObjectsOfType<GameItem>(true).size(), static_cast<size_t>(c.wheels) + 1);
    EXPECT_EQ(system->grid->GetValue(2, 2)->Item, body);
    EXPECT_EQ(system->GetGameItemsOnGrid().size(), c.wheels == 1 ? 2u : 1u) << "no cell held by a part not on the grid";
    EXPECT_EQ(log.lines.size(), 1u) << (log.lines.empty() ? "" : log.lines.back());
    for (GameItem* part : eng::FindObjectsOfType<GameItem>(true))
      if (part != body) eng::Destroy(part->gameObject());
    Frames(1);
  }
}

TEST_F(GridRestoreTest, AnEntryTheContentCannotMakeIsSavedAgainAsItWas) {
  SetLevel(3);
  // A wrong content folder: the database holds no catalog rows.
  Vornik::GameManager::Instance()->Database = std::make_shared<Vornik::Database::GameDatabase>();
  trucktest::LogLines log;
  GridItemData track = Entry(T::Track, Vector3(1.5f, 1.5f, 0));
  track.LevelType = ItemLevelType::Diamond;
  track.StartPoint = Vector3(-2, -4, 0);
  track.UIIndex = 1;
  GridItemData wheel = Entry(T::Wheel, Vector3(4.5f, 0.5f, 0));
  wheel.Rotation = eng::Quaternion(0, 0, 0.7071068f, 0.7071068f);
  Game().GridData = GameItemsGridData(true);
  Game().GridData.Data = {track, Entry(T::Body, Vector3(2.5f, 2.5f, 0)), wheel};
  const std::string saved = eng::ToJson(Game().GridData);
  system->CreateGridSystem();
  EXPECT_EQ(log.With("cannot be made").size(), 1u);
  Seconds(0.25);
  EXPECT_EQ(eng::ToJson(Game().GridData), saved);

  // Back from the quest grid the build is still whole.
  system->RefreshGrid(Game(), nullptr);
  EXPECT_EQ(eng::ToJson(system->ScanBuild()), saved);

  // A part the player puts on a kept entry's cell is listed before it; the first wins the cell
  // when the build is next restored.
  Put(T::Block, Vector3(1.5f, 1.5f, 0));
  const GameItemsGridData build = system->ScanBuild();
  ASSERT_EQ(build.Data.size(), 4u);
  EXPECT_EQ(build.Data[0].ItemType, T::Block);
  EXPECT_EQ(eng::ToJson(build.Data[1]), eng::ToJson(track));
}

TEST_F(GridRestoreTest, ARestoredPartTakesItsTierFromTheInventoryNotTheSaveAndIsSeen) {
  SetLevel(5);
  trucktest::LogLines log;
  auto inventoryEntry = [](T type, ItemLevelType tier) {
    GamePanelButtonData e;
    e.Name = std::string(GameItemTypeName(type));
    e.Type = type;
    e.IsActiveOnPanel = true;
    e.LevelType = tier;
    return e;
  };
  Game().Panel = PanelJsonData(true);
  Game().Panel.Data = {inventoryEntry(T::Wheel, ItemLevelType::Iron),
                       inventoryEntry(T::Track, static_cast<ItemLevelType>(9))};
  PanelDataManager::Instance()->LoadData();
  struct Case {
    T type;
    Vector3 at;
    ItemLevelType saved, restored;
  };
  const Case cases[] = {{T::Wheel, {1.5f, 0.5f, 0}, ItemLevelType::Gold, ItemLevelType::Iron},
                        {T::Block, {2.5f, 1.5f, 0}, ItemLevelType::Diamond, ItemLevelType::Plastic},  // no entry
                        {T::Track, {3.5f, 0.5f, 0}, ItemLevelType::Gold, ItemLevelType::Plastic}};   // tier 9
  Game().GridData = GameItemsGridData(true);
  for (const Case& c : cases) {
    GridItemData entry = Entry(c.type, c.at);
    entry.LevelType = c.saved;
    Game().GridData.Data.push_back(entry);
  }
  system->CreateGridSystem();
  Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(GameItemTypeName(c.type));
    int x = 0, y = 0;
    system->grid->GetXYFromWorldPosition(c.at, x, y);
    const GameItem* part = system->grid->GetValue(x, y)->Item.Get();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->ItemLevelTYPE, c.restored);
    ASSERT_NE(part->ModelOf(c.restored), nullptr);
    EXPECT_TRUE(part->ModelOf(c.restored)->activeSelf()) << "the part is seen";
  }
  EXPECT_EQ(log.With("tiers outside 0..3").size(), 1u);
}

TEST_F(GridRestoreTest, RefreshGridGivesNoCountsBackAndTheBodyTheInventorysTier) {
  SetLevel(22);
  GamePanelButtonData bodyEntry;
  bodyEntry.Type = T::Body;
  bodyEntry.LevelType = ItemLevelType::Gold;
  PanelDataManager::Instance()->currentData.PanelButtonsData = {bodyEntry};
  Game().GridData = GameItemsGridData(true);
  Game().GridData.Data = {Entry(T::Body, Vector3(2.5f, 2.5f, 0))};
  system->CreateGridSystem();
  EXPECT_EQ(body->ItemLevelTYPE, ItemLevelType::Plastic) << "the scene start keeps the body's tier";
  GameItem* wheel = Put(T::Wheel, Vector3(1.5f, 0.5f, 0));
  int countsBack = 0;
  wheel->OnItemDestroyed.AddListener([&](int) { ++countsBack; });
  Seconds(0.15);
  ASSERT_EQ(system->GetItemsCount(), 2);

  Vornik::JsonData quest;
  quest.GridData = GameItemsGridData(true);
  quest.GridData.Data = {Entry(T::Body, Vector3(3.5f, 3.5f, 0)), Entry(T::Block, Vector3(3.5f, 2.5f, 0)),
                         Entry(T::Block, Vector3(3.5f, 1.5f, 0))};
  system->RefreshGrid(quest, nullptr);
  EXPECT_EQ(body->ItemLevelTYPE, ItemLevelType::Gold);
  EXPECT_EQ(system->GetItemsCount(), 2) << "not counted while restoring";
  Seconds(0.15);
  EXPECT_EQ(countsBack, 0);
  EXPECT_EQ(LiveParts(T::Wheel), 0);
  EXPECT_EQ(system->GetItemsCount(), 3) << "the connection check counts";
}

}  // namespace
