// The traps in the game scene: a level's set placed under the stage's trap holder at the stage's
// trap points when the level loads, the trap icon of the fight screen, and the banner of a level
// without walls on the build screen.
#include "engine/core/Content.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "opponents/ThornController.hpp"
#include "opponents/TrapBase.hpp"
#include "opponents/TrapManager.hpp"
#include "progression/MapRecords.hpp"
#include "screens/UIManager.hpp"
#include "tests/truck/TruckFixture.hpp"

namespace {

class TrapSceneTest : public trucktest::TruckFixture {
 protected:
  void StartGameScene(int level) {
    Game().CurrentLevelData = Vornik::LevelData(level, level, 0);
    Vornik::RegisterGameScenes();
    world->LoadSceneNow(Vornik::kGameSceneName);
    Frames(3);
  }
  static std::vector<TrapBase*> Traps() {
    std::vector<TrapBase*> out;
    for (eng::Transform* child : TrapManager::Instance()->TrapHolder->transform().children())
      if (auto* trap = child->gameObject()->GetComponent<TrapBase>()) out.push_back(trap);
    return out;
  }
};

// Level 8 of the shipped map: a rocket at its fixed place and an ice zone at a trap point.
TEST_F(TrapSceneTest, TheLevelsSetStandsOnTheStageInBuildMode) {
  StartGameScene(8);
  TrapManager* traps = TrapManager::Instance();
  ASSERT_NE(traps, nullptr);
  ASSERT_EQ(Traps().size(), 2u);
  EXPECT_EQ(Traps()[0]->TrapType, TrapEnumType::Rocket);  // rockets are placed before ice zones
  EXPECT_EQ(Traps()[0]->transform()->localPosition(), eng::Vector3(5, 0, 0));
  EXPECT_EQ(Traps()[1]->TrapType, TrapEnumType::Ice);
  EXPECT_EQ(traps->trapInstancePoints.size(), 4u) << "the ice zone took one of the stage's points";
  const eng::Vector3 ice = Traps()[1]->transform()->localPosition();
  EXPECT_LT(std::abs(ice.x), 14.5f) << "inside the stage's walls";
  EXPECT_EQ(eng::Storage::GetInt("Trap_Level_Key", 0), 8);

  ASSERT_EQ(traps->trap_IconOnUI.size(), 1u);
  eng::Object* icon = traps->trap_IconOnUI[0].Get();
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->activeSelf());
  EXPECT_TRUE(icon->transform().IsChildOf(&UIManager::Instance()->gameMenu->transform())) << "on the fight screen";
  for (eng::Object* banner : {traps->lowGravityTextGMO.Get(), traps->noWallsTextGMO.Get()}) {
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->activeSelf());
    EXPECT_TRUE(banner->transform().IsChildOf(&UIManager::Instance()->mainBuildingMenu->transform()));
  }
  for (const auto& wall : Vornik::GameManager::Instance()->ThornControllers)
    EXPECT_TRUE(wall->gameObject()->activeSelf());
}

TEST_F(TrapSceneTest, ALevelWithoutWallsShowsItsBannerAndHasNoThornWalls) {
  LevelScriptableData map;
  ASSERT_TRUE(eng::Content::Load("Databases/LevelDatabase", map));
  SpecialLevelData set(6, SpecialLevelEnumType::NoWalls);
  set.SpikeDataList.resize(1);
  set.SpikeDataList[0].IsRandomPos = true;
  map.Chapters[0].SpecialLevelsData = {set};
  ASSERT_TRUE(DataSaveLoad::SaveIntoJsonFile(map, LevelScriptableData::FileName));

  StartGameScene(6);
  TrapManager* traps = TrapManager::Instance();
  ASSERT_EQ(Traps().size(), 1u);
  EXPECT_TRUE(traps->noWallsTextGMO->activeSelf());
  EXPECT_FALSE(traps->lowGravityTextGMO->activeSelf());
  const auto& walls = Vornik::GameManager::Instance()->ThornControllers;
  ASSERT_EQ(walls.size(), 2u);
  for (const auto& wall : walls) {
    EXPECT_FALSE(wall->gameObject()->activeSelf()) << wall->name();
    EXPECT_FALSE(wall->isThornsActiveTimer) << wall->name();
  }
}

}  // namespace
