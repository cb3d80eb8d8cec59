// Which opponent a level loads: the chapter map's id, replaced on boss levels when the remote
// values ask to skip the robot boss; the saved enemy index always keeps the map's id.
#include <optional>
#include <set>

#include "engine/core/Random.hpp"
#include "foundation/DebugExtensions.hpp"
#include "tests/opponents/EnemyFixture.hpp"

namespace {

using enemytest::EnemyFixture;
using enemytest::EnemyManager;
using Vornik::FirebaseSystem::VornFirebaseEnemyHPResponse;
using Vornik::FirebaseSystem::VornFirebaseManager;

// The remote values sit in a static of VornFirebaseManager, so a test sets them with Remote before
// it loads a level or asks for an id.
class EnemyChoiceTest : public EnemyFixture {
 protected:
  // The reset comes first so that no answer from the case before survives. With nullopt the
  // response stays empty, which is a different state from a received false, though both must leave
  // the map's id alone.
  void Remote(std::optional<bool> skipRobotBoss) {
    VornFirebaseManager::EnemyHPResponse.reset();
    if (!skipRobotBoss) return;
    VornFirebaseEnemyHPResponse values;
    values.skipRobotBoss = *skipRobotBoss;
    VornFirebaseManager::EnemyHPResponse = values;
  }
  // LevelData takes the map id before the level number. It must be in place before Load, which
  // picks the opponent from it.
  void LoadLevel(int levelNo, int mapId) {
    Game().CurrentLevelData = Vornik::LevelData(mapId, levelNo, 0);
    enemy->Load();
  }
};

TEST_F(EnemyChoiceTest, TheMapsIdUnlessABossLevelSkipsItsRobotBoss) {
  struct Case {
    int level;
    std::optional<bool> skip;  // none: no remote values received
    int mapId;
    int loaded;
  };
  // On boss levels 10 to 70 the replacement is the level plus 40, so level 10 loads 50. Level 20
  // with map id 7 loads 60 and not 47, which shows that the level counts and not the map id. Level
  // 0 is no boss level although it divides by ten.
  const Case cases[] = {
      {10, true, 10, 50},   {40, true, 40, 80},   {70, true, 70, 110},
      {20, true, 7, 60},    // whatever the map names on a boss level
      {10, false, 10, 10},  {10, std::nullopt, 10, 10},
      {13, true, 13, 13},   {25, true, 25, 25},  {5, true, 5, 5},
      {0, true, 0, 0},      {3, std::nullopt, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " map id " + std::to_string(c.mapId));
    Remote(c.skip);
    LoadLevel(c.level, c.mapId);
    EXPECT_EQ(enemy->CurrentEnemyData.ID, c.loaded);
    EXPECT_EQ(Game().CurrentLevelData->EnemyDataIndex, c.mapId) << "the save keeps the map's id";
    EXPECT_EQ(enemy->MonsterNameText, enemy->CurrentEnemyData.EnemyName);
    EXPECT_FALSE(enemy->MonsterNameText.empty());
  }
}

TEST_F(EnemyChoiceTest, PastTheLastBossLevelASkipDrawsATruckOfTheBossLevelIds) {
  Remote(true);
  std::set<int> drawn;
  // From level 80 on, level plus 40 would be 120 or more, past the last id of 110, so an id is
  // drawn instead.
  for (int level : {80, 90, 100, 110, 150}) {
    // Fixed seeds make the 200 draws repeatable.
    for (uint64_t seed = 0; seed < 40; ++seed) {
      eng::Random::InitState(seed);
      const int id = EnemyManager::ChooseEnemyId(level, level);
      ASSERT_TRUE(id >= 50 && id <= 110 && id % 10 == 0) << "level " << level << " drew " << id;
      drawn.insert(id);
    }
  }
  EXPECT_EQ(drawn, (std::set<int>{50, 60, 70, 80, 90, 100, 110})) << "every replacement can be drawn";

  eng::Random::InitState(7);
  const int first = EnemyManager::ChooseEnemyId(80, 80);
  eng::Random::InitState(7);
  EXPECT_EQ(EnemyManager::ChooseEnemyId(80, 80), first) << "the draw follows the seed";

  LoadLevel(80, 80);
  EXPECT_EQ(enemy->CurrentEnemyData.ID % 10, 0);
  EXPECT_GE(enemy->CurrentEnemyData.ID, 50);
  EXPECT_EQ(Game().CurrentLevelData->EnemyDataIndex, 80);
}

TEST_F(EnemyChoiceTest, TheDeveloperLogNamesTheBossFlagAndEachId) {
  eng::Storage::SetInt(DebugExtensions::kSwitchKey, 5);
  Remote(true);
  EnemyManager::ChooseEnemyId(20, 20);
  EXPECT_TRUE(Logged("isBossLevel: True, enemyDataIndex: 20"));
  EXPECT_TRUE(Logged("isSkipRobotBoss: True, enemyDataIndex: 20"));
  EXPECT_TRUE(Logged("isBossLevel: True, enemyDataIndex: 60"));
  // Emptied so that the line about skipping from level 20 cannot spoil the negative check below.
  log.clear();
  EnemyManager::ChooseEnemyId(21, 21);
  EXPECT_TRUE(Logged("isBossLevel: False, enemyDataIndex: 21"));
  EXPECT_FALSE(Logged("isSkipRobotBoss"));
}

}  // namespace
