// The saved build: the scan order, the delayed save and where it writes, the start-up save rule,
// a save while a part is held, the body's fallback placement, and saved builds and sizes that
// do not fit the grid.
#include "TruckFixture.hpp"
#include "foundation/GameManager.hpp"
#include "truck/GameDatabase.hpp"
#include "truck/GridSystem.hpp"
#include "truck/PanelDataManager.hpp"
#include "truck/PartTemplates.hpp"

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

}  // namespace
