// The build grid in the "Game" scene: a fresh game's grid with its first truck, and a saved build
// restored at its cells and tiers and saved back unchanged.
#include <set>
#include <utility>

#include "tests/truck/TruckFixture.hpp"
#include "engine/core/Json.hpp"
#include "foundation/GameSetup.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/inventory/PanelDataManager.hpp"
#include "truck/inventory/PlayerPresetManager.hpp"

namespace {

using eng::Vector3;
using T = GameItemTypeEnum;
using trucktest::TruckFixture;

// Both tests load the scene through StartGameScene and then read the grid through
// GridSystem::Instance. A saved game has to be in Game() before that call, because the parts are
// looked up on the grid straight after it.
class GameSceneTest : public TruckFixture {
 protected:
  // The scenes are registered first because the load finds its scene by name. The three frames let
  // the grid and its parts come to stand before a test reads them.
  void StartGameScene() {
    Vornik::RegisterGameScenes();
    world->LoadSceneNow(Vornik::kGameSceneName);
    Frames(3);
  }
};

TEST_F(GameSceneTest, AFreshGameShowsTheFirstPresetOnTheRegularGrid) {
  StartGameScene();
  GridSystem* system = GridSystem::Instance();
  ASSERT_NE(system, nullptr);
  // The grid is an optional, so the test stops here if it is empty; the lines below dereference
  // it.
  ASSERT_TRUE(system->grid.has_value());
  EXPECT_EQ(system->grid->GetWidth(), 6);
  EXPECT_EQ(system->grid->GetHeight(), 6);
  // The expected parts come from the same preset resource the game reads, so the count and the
  // anchor cells follow any change to the preset. Only the body's place at cell (2, 2) is fixed
  // here.
  const auto preset = Vornik::QV::PlayerPresetManager::GetPresetFromResource(1);
  ASSERT_TRUE(preset.has_value());
  EXPECT_EQ(system->GetGameItemsOnGrid().size(), preset->PlayerItems.Data.size());
  const GameItem* body = system->grid->GetValue(2, 2)->Item.Get();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->Type, T::Body);
  // A part stands at the middle of its cell, not at the corner: cell (2, 2) spans 2 to 3 on both
  // axes, which gives 2.5.
  EXPECT_EQ(body->transform()->position(), Vector3(2.5f, 2.5f, 0));

  // One visual per cell, each part's anchor cell coloured as an anchor, the others free.
  std::set<std::pair<int, int>> anchors;
  // Grid points are cell centres, so the cast drops the half and 2.5 becomes 2. Truncation agrees
  // with the grid's floor only because no point on this grid is negative.
  for (const GridItemData& entry : preset->PlayerItems.Data)
    anchors.emplace(static_cast<int>(entry.GridPoint.x), static_cast<int>(entry.GridPoint.y));
  int cells = 0;
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 6; ++y) {
      ASSERT_NE(system->gridVisualInstances[x][y].Get(), nullptr);
      ++cells;
      const auto colour = system->GetVisualInstanceColor(x, y);
      ASSERT_TRUE(colour.has_value());
      EXPECT_EQ(*colour, anchors.count({x, y}) ? system->SelectedGridColor : system->DeselectedGridColor);
    }
  EXPECT_EQ(cells, 36);
  // A grid save would write the build over this mark.
  Game().GridData.Data.front().UIIndex = 99;
  // Half a second is twice the time in which the restored build below has to be saved, so a save
  // started by the scene would have replaced the 99 by now.
  Seconds(0.5);
  EXPECT_EQ(Game().GridData.Data.front().UIIndex, 99) << "the tutorial's grid is never saved";
}

// What a player's "Game_data.json" holds after building at level 3: the body moved, a wheel, and
// a two-cell track turned upright.
constexpr const char* kSavedGame = R"({"CurrentLevelData":{"EnemyDataIndex":3,"LevelNO":3,"ChapterId":0},
 "Panel":{"HasData":true,"Data":[
  {"Name":"Body","IsActiveOnPanel":false,"HasNotificationIcon":false,"IsPremiumButton":false,"Type":0,"LevelType":1,"MaxItemsCount":0,"CurrentItemsCount":0,"MoreItemCount":0,"PremiumCount":0,"CurrentAdCount":0,"MaxAdCount":0,"CurrentLifetimeUpgradeAdCount":0,"MaxLifetimeUpgradeAdCount":1,"LifetimeUpgradeCoin":800},
  {"Name":"Wheel","IsActiveOnPanel":true,"HasNotificationIcon":false,"IsPremiumButton":false,"Type":1,"LevelType":2,"MaxItemsCount":4,"CurrentItemsCount":3,"MoreItemCount":1,"PremiumCount":0,"CurrentAdCount":0,"MaxAdCount":1,"CurrentLifetimeUpgradeAdCount":0,"MaxLifetimeUpgradeAdCount":1,"LifetimeUpgradeCoin":1500},
  {"Name":"Track","IsActiveOnPanel":true,"HasNotificationIcon":false,"IsPremiumButton":false,"Type":20,"LevelType":3,"MaxItemsCount":2,"CurrentItemsCount":1,"MoreItemCount":1,"PremiumCount":0,"CurrentAdCount":0,"MaxAdCount":1,"CurrentLifetimeUpgradeAdCount":0,"MaxLifetimeUpgradeAdCount":1,"LifetimeUpgradeCoin":250}]},
 "GridData":{"HasData":true,"Data":[
  {"ItemType":20,"LevelType":3,"GridPoint":{"x":1.5,"y":1.5,"z":0},"Rotation":{"x":0,"y":0,"z":0,"w":1},"StartPoint":{"x":-2,"y":-4,"z":0},"UIIndex":1},
  {"ItemType":0,"LevelType":0,"GridPoint":{"x":2.5,"y":2.5,"z":0},"Rotation":{"x":0,"y":0,"z":0,"w":1},"StartPoint":{"x":0,"y":0,"z":0},"UIIndex":0},
  {"ItemType":1,"LevelType":2,"GridPoint":{"x":4.5,"y":0.5,"z":0},"Rotation":{"x":0,"y":0,"z":0.7071068,"w":0.7071068},"StartPoint":{"x":1,"y":-4,"z":0},"UIIndex":0}]},
 "LifetimeUpgradedItemsData":{"HasData":true,"UpgradedItems":[
  {"ItemTypeEnum":1,"LevelTypeEnum":2,"UpgradedLevel":0},{"ItemTypeEnum":20,"LevelTypeEnum":3,"UpgradedLevel":0}]}})";

TEST_F(GameSceneTest, ASavedBuildIsRestoredAtItsCellsAndTiersAndSavedBackUnchanged) {
  // Reading the JSON has to come before the scene starts, as the grid is built from what Game()
  // holds at that moment.
  ASSERT_TRUE(eng::FromJson(kSavedGame, Game(), "Game_data.json"));
  // This is a copy because Game().GridData is emptied further down, while the wheel's rotation and
  // the last comparison still need the loaded values.
  const GameItemsGridData saved = Game().GridData;
  StartGameScene();
  GridSystem* system = GridSystem::Instance();
  ASSERT_NE(system, nullptr);

  struct Expect {
    int x, y;
    T type;
    ItemLevelType tier;
  };
  // The track is saved at (1.5, 1.5) without a turn, so its extra cell lies to the right and (1,
  // 1) and (2, 1) both hold it. The tiers follow each entry's LevelType, such as 3 for the track's
  // Diamond and 2 for the wheel's Gold.
  const Expect cells[] = {{1, 1, T::Track, ItemLevelType::Diamond}, {2, 1, T::Track, ItemLevelType::Diamond},
                          {2, 2, T::Body, ItemLevelType::Plastic}, {4, 0, T::Wheel, ItemLevelType::Gold}};
  for (const Expect& e : cells) {
    SCOPED_TRACE(std::to_string(e.x) + "," + std::to_string(e.y));
    const GameItem* part = system->grid->GetValue(e.x, e.y)->Item.Get();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Type, e.type);
    EXPECT_EQ(part->ItemLevelTYPE, e.tier);
    EXPECT_NE(part->ModelOf(e.tier), nullptr);
    EXPECT_TRUE(part->ModelOf(e.tier)->activeSelf()) << "the tier's model is the one shown";
  }
  // Four cells were checked above, but the track fills two of them and counts once.
  EXPECT_EQ(system->GetGameItemsOnGrid().size(), 3u);
  const GameItem* wheel = system->grid->GetValue(4, 0)->Item.Get();
  EXPECT_EQ(wheel->StartPoint, Vector3(1, -4, 0));
  // Index 2 is the wheel's place in the JSON's list. Its z and w of 0.7071068 are a quarter turn
  // about z, so a restore that dropped rotations would show here.
  EXPECT_EQ(wheel->transform()->rotation(), saved.Data[2].Rotation);

  // Without emptying the data first, the comparison would hold even if nothing had been saved. The
  // scene now has a quarter of a second to write its parts back.
  Game().GridData = GameItemsGridData();
  Seconds(0.25);
  // Comparing the text covers every written field and also the order of the entries, which
  // kSavedGame lists by rising column: track, body, wheel.
  EXPECT_EQ(eng::ToJson(Game().GridData), eng::ToJson(saved));
}

}  // namespace
