// The larger build grid in the game scene: who is offered it, and the upgrade itself: the grid
// grows by four columns and two rows, the build moves by (2, 1), the border cells pop in and the
// build camera zooms out; the size and the moved build are saved, and written at once.
#include "tests/truck/BuildSceneFixture.hpp"
#include "engine/core/Storage.hpp"
#include "engine/ui/CameraRig.hpp"
#include "truck/camera/CameraManager.hpp"
#include "truck/build/GridSizeManager.hpp"
#include "truck/parts/PartCatalog.hpp"

namespace {

using eng::Vector3;
using T = GameItemTypeEnum;
using trucktest::BuildSceneFixture;
using trucktest::Entry;
using trucktest::Placed;

class GridUpgradeTest : public BuildSceneFixture {
 protected:
  void StartWith(int level, std::vector<GridItemData> entries) {
    SetLevel(level);
    Game().GridData = GameItemsGridData(true);
    Game().GridData.Data = std::move(entries);
    StartScene();
  }
  GridSizeManager& Sizes() { return *GridSizeManager::Instance(); }
  eng::VirtualCamera& Camera() { return *Vornik::QV::Manager::CameraManager::Instance()->OrtographicVirtualCamera; }
  bool Shown(const eng::Handle<eng::Object>& o) { return o && o->activeSelf(); }
  // Across and in depth: its height follows the interface, which lines the grid up with the build
  // panel (tests/screens/ScreenFitTest.cpp).
  void ExpectCameraAt(Vector3 at) {
    const Vector3 p = Camera().transform()->position();
    EXPECT_FLOAT_EQ(p.x, at.x);
    EXPECT_FLOAT_EQ(p.z, at.z);
  }

  eng::Transform* PopIn(int x, int y) { return Grid().gridVisualInstances[x][y]->transform().GetChild(0); }
};

TEST_F(GridUpgradeTest, TheOfferOpensOneLevelAfterTheGridSizeLevelOrInNewGamePlus) {
  struct Case {
    int level;
    bool newGame;
    bool savedSize;
    bool parent;
    bool watchAd;
  };
  const Case cases[] = {
      {19, false, false, false, false},
      {20, false, false, true, false},
      {21, false, false, true, true},
      {1, true, false, true, true},
      {21, false, true, false, false},  // already larger: nothing more to offer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level * 100 + c.newGame * 10 + c.savedSize);
    Vornik::JsonDataSaveLoadManager::GameData.emplace();
    eng::Storage::SetInt(Vornik::GameManager::newGameKey, c.newGame ? Vornik::GameManager::kNewGameUnlocked : 0);
    if (c.savedSize) {
      Game().GridSize = GridSizeData(true);
      Game().GridSize.Width = 10;
      Game().GridSize.Height = 8;
      Game().GridSize.CameraOrtoSize = 13;
      Game().GridSize.CameraPos = Vector3(5, 0.3f, -10);
    }
    StartWith(c.level, {Entry(T::Body, 2, 2)});
    const auto* offer = Sizes().watchAdButton->transform().parent()->gameObject();
    EXPECT_EQ(offer->activeSelf(), c.parent);
    EXPECT_EQ(Shown(Sizes().watchAdButton), c.watchAd);
    EXPECT_FALSE(Shown(Sizes().gridLockButton));
    EXPECT_EQ(Grid().grid->GetWidth(), c.savedSize ? 10 : 6);
    if (c.savedSize) {
      EXPECT_FLOAT_EQ(Camera().orthographicSize, 13);
      ExpectCameraAt(Vector3(5, 0.3f, -10));
    }
  }
}

TEST_F(GridUpgradeTest, TheGridGrowsAroundTheBuildAndTheCameraZoomsOut) {
  StartWith(21, {Entry(T::Wheel, 1, 0), Entry(T::Body, 2, 2)});
  const Vector3 p = Camera().transform()->position();
  const Vector3 innerScale = PopIn(2, 2)->localScale();
  Sizes().AdCompleted(false);
  EXPECT_FALSE(Sizes().watchAdButton->activeSelf());

  Seconds(0.55);
  EXPECT_FLOAT_EQ(Camera().orthographicSize, 13);
  EXPECT_NEAR(Camera().transform()->position().y, p.y - 1, 1e-4f) << "sunk by one";
  EXPECT_EQ(Grid().grid->GetWidth(), 6) << "rebuilt only after 0.8 s";

  Seconds(0.3);
  ASSERT_EQ(Grid().grid->GetWidth(), 10);
  EXPECT_EQ(Grid().grid->GetHeight(), 8);
  EXPECT_TRUE(Grid().IsGridSizeIncreased);
  const std::vector<Placed> moved{{T::Wheel, 3, 1}, {T::Body, 4, 3}};
  EXPECT_EQ(OnGrid(), moved);
  EXPECT_EQ(Entries(Game().GridData), moved);
  ExpectCameraAt(Vector3(5, p.y, p.z));
  const GridSizeData& size = Game().GridSize;
  EXPECT_TRUE(size.HasData);
  EXPECT_EQ(size.Width, 10);
  EXPECT_EQ(size.Height, 8);
  EXPECT_FLOAT_EQ(size.CameraOrtoSize, 13);
  EXPECT_EQ(size.CameraPos, Vector3(5, p.y, p.z));
  // Written at once: a crash now keeps the larger grid and the moved build.
  const auto disk = DataSaveLoad::ReadFromJson<Vornik::JsonData>(Vornik::JsonData::FileName);
  ASSERT_TRUE(disk);
  EXPECT_EQ(eng::ToJson(disk->GridSize), eng::ToJson(size));
  EXPECT_EQ(Entries(disk->GridData), moved);

  // The new cells pop in; the old ones stand as they were.
  Seconds(0.1);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1, 4}, {8, 3}, {9, 7}, {5, 0}, {5, 7}}) {
    SCOPED_TRACE(x * 10 + y);
    EXPECT_GT(PopIn(x, y)->localScale().x, 0);
    EXPECT_LT(PopIn(x, y)->localScale().x, 0.38f);
  }
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{2, 1}, {7, 6}, {4, 3}})
    EXPECT_EQ(PopIn(x, y)->localScale(), innerScale);
  Seconds(0.5);
  EXPECT_NEAR(PopIn(0, 0)->localScale().x, 0.38f, 1e-4f);
}

// A part put a moment before the upgrade, whose save has not run yet, moves with the others.
TEST_F(GridUpgradeTest, APartPutJustBeforeTheUpgradeMovesWithTheBuild) {
  StartWith(21, {Entry(T::Body, 2, 2)});
  GameItem* block = PartCatalog::Create(T::Block, Vector3(3.5f, 2.5f, 0), eng::Quaternion::identity());
  ASSERT_NE(block, nullptr);
  block->GridPoint = block->BeforeGridPoint = Vector3(3.5f, 2.5f, 0);
  Grid().grid->SetValue(3, 2, GridData(eng::Handle<GameItem>(block)));
  ASSERT_EQ(Game().GridData.Data.size(), 1u) << "not saved yet";
  Sizes().AdCompleted(false);
  Seconds(0.85);
  EXPECT_EQ(OnGrid(), (std::vector<Placed>{{T::Body, 4, 3}, {T::Block, 5, 3}}));
  EXPECT_EQ(block->transform()->position(), Vector3(5.5f, 3.5f, 0));
  EXPECT_EQ(Entries(Game().GridData), OnGrid());
}

// Rebuilding the grid from another record (the quest's truck and back) frames the camera by its
// size, or by the regular framing when it has none.
TEST_F(GridUpgradeTest, ARebuildFromAnotherRecordFramesTheCameraByItsSize) {
  StartWith(21, {Entry(T::Body, 2, 2)});
  Vornik::JsonData quest;
  ASSERT_TRUE(eng::Content::Load("Player_Battle_datas/Player_1_game_data", quest));
  Vornik::JsonData level;
  level.GridData = GameItemsGridData(true);
  level.GridData.Data = {Entry(T::Body, 2, 2)};
  struct Case {
    Vornik::JsonData* record;
    int width;
    float size;
    Vector3 at;
  };
  for (const Case& c : {Case{&quest, 10, 13, Vector3(5, -1.218f, -10)}, Case{&level, 6, 10, Vector3(3, 0.3f, -10)}}) {
    SCOPED_TRACE(c.width);
    Grid().RefreshGrid(*c.record, nullptr);
    EXPECT_EQ(Grid().grid->GetWidth(), c.width);
    EXPECT_FLOAT_EQ(Camera().orthographicSize, c.size);
    ExpectCameraAt(c.at);
  }
}

}  // namespace
