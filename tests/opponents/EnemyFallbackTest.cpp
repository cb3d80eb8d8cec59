// An opponent whose record cannot give the fight a body (no asset, an empty list, no Body entry)
// is replaced, with a log line, by the fallback record, or when that fails too by a small truck
// made in code: every fight has an enemy body to destroy.
#include <filesystem>
#include <fstream>

#include "engine/core/Content.hpp"
#include "tests/opponents/EnemyFixture.hpp"

namespace {

using enemytest::EnemyFixture;
using enemytest::EnemyManager;
using enemytest::Part;
using enemytest::Record;
using T = GameItemTypeEnum;

// Two parts and neither is a Body, so the record gets past the checks for a missing asset and an
// empty list and fails only at the last one. The same text is also written as enemy 1 when the
// fallback has to fail too.
constexpr const char* kNoBody =
    R"({"Enemies":[{"Name":"Enemy 8","ID":8,"EnemyName":"Ghost","PrefabData":{"EnemyGameItems":[
       {"ItemType":1,"LevelType":0,"GridPoint":{"x":0.5,"y":0.5,"z":0}},
       {"ItemType":3,"LevelType":0,"GridPoint":{"x":0.5,"y":1.5,"z":0}}]}}]})";

// Content is read from a temporary folder that holds only what a test puts there: 7 is an empty
// list, 8 has no Body, and 999 has no file at all. Enemy 1 is absent until a test adds it.
class EnemyFallbackTest : public EnemyFixture {
 protected:
  // The process id in the name keeps test processes that run at the same time apart, and the
  // folder is emptied first in case an earlier process with that id left files behind.
  EnemyFallbackTest() {
    content_ = std::filesystem::temp_directory_path() / ("qv-enemy-content-" + std::to_string(::getpid()));
    std::filesystem::remove_all(content_);
    std::filesystem::create_directories(content_ / "Enemy_Databases");
    Asset(7, R"({"Enemies":[]})");
    Asset(8, kNoBody);
    eng::Content::SetRoot(content_.string());
  }
  // The overload with an error code is used because a throw from a destructor would end the whole
  // test program.
  ~EnemyFallbackTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(content_, ignored);
  }
  // The stream is a temporary, so the file is closed and complete when the statement ends. Writing
  // an id again replaces its text.
  void Asset(int id, const std::string& text) {
    std::ofstream(content_ / "Enemy_Databases" / (std::to_string(id) + "_enemy.json")) << text;
  }
  // Without overwrite_existing the second call in a test would throw, since the copy is already
  // there.
  void ShipFallback() {
    std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/content/Enemy_Databases/1_enemy.json",
                               content_ / "Enemy_Databases" / "1_enemy.json",
                               std::filesystem::copy_options::overwrite_existing);
  }
  // Level 7 is no boss level, so the id given here is the one that Load looks up.
  void LoadAndBuild(int id) {
    Game().CurrentLevelData = Vornik::LevelData(id, 7, 0);
    enemy->Load();
    EnemyManager::CreateEnemyTruck();
  }
  std::vector<T> Types() const {
    std::vector<T> out;
    for (const GameItem* p : Parts()) out.push_back(p->Type);
    return out;
  }

 private:
  std::filesystem::path content_;
};

TEST_F(EnemyFallbackTest, AnUnusableRecordFightsTheFallbackRecordOrTheBuiltInTruck) {
  struct Case {
    int id;
    bool fallbackShipped;
    const char* logged;
  };
  const Case cases[] = {
      {999, true, "VORN| Enemy 999: no enemy asset \"Enemy_Databases/999_enemy\""},
      {7, true, "VORN| Enemy 7: the asset \"Enemy_Databases/7_enemy\" holds no enemy"},
      {8, true, "VORN| Enemy 8: its part list has no Body, so its fight could not be won"},
      {999, false, "VORN| Enemy 1 cannot be built either; a small built-in truck is fought instead"},
      {8, false, "VORN| Enemy 1 cannot be built either; a small built-in truck is fought instead"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + (c.fallbackShipped ? " with" : " without") + " the fallback record");
    // Enemy 1 is set up anew for each case, either from the shipped file or overwritten with the
    // record without a Body, so the cases do not depend on their order.
    if (c.fallbackShipped)
      ShipFallback();
    else
      Asset(EnemyManager::kFallbackEnemyId, kNoBody);
    log.clear();
    LoadAndBuild(c.id);
    EXPECT_TRUE(Logged(c.logged));
    EXPECT_EQ(Game().CurrentLevelData->EnemyDataIndex, c.id) << "the save is not touched";
    ASSERT_NE(record->GetBody(), nullptr) << "the fight can be won";
    EXPECT_EQ(record->GetBody()->Type, T::Body);
    if (c.fallbackShipped) {
      EXPECT_TRUE(Logged("VORN| Enemy " + std::to_string(c.id) + ": enemy 1 is fought instead"));
      EXPECT_EQ(enemy->CurrentEnemyData.ID, EnemyManager::kFallbackEnemyId);
      EXPECT_EQ(TruckObject()->name, "Enemy 1");
    } else {
      // The built-in truck goes under the id that was asked for, while the fallback record brings
      // its own name, Enemy 1.
      EXPECT_EQ(Types(), (std::vector<T>{T::Body, T::Block, T::Wheel, T::Wheel}));
      EXPECT_EQ(TruckObject()->name, "Enemy " + std::to_string(c.id));
    }
    EXPECT_EQ(enemy->MonsterNameText, enemy->CurrentEnemyData.EnemyName);
    eng::Destroy(TruckObject());
    Frames(1);
  }
}

TEST_F(EnemyFallbackTest, ABuildWithoutALoadedRecordAndAQuestRecordWithoutBodyGetTheFallback) {
  ShipFallback();
  // No Load has run here, so the builder itself must notice that the record has no body.
  EnemyManager::CreateEnemyTruck();  // the scene's empty record
  ASSERT_NE(record->GetBody(), nullptr);
  EXPECT_EQ(TruckObject()->name, "Enemy 1");
  EXPECT_EQ(enemy->MonsterNameText, enemy->CurrentEnemyData.EnemyName) << "the label names who is fought";

  quest->IsBattleQuestMenuOpened = true;
  EnemyManager::CreateOrEnableBattleQuestEnemy(Record(4, {Part(T::Wheel, 0.5f, 0.5f)}));
  EXPECT_TRUE(Logged("VORN| Battle enemy 4: its part list has no Body"));
  ASSERT_NE(record->GetBody(), nullptr);
  // Unlike a level's opponent, the battle opponent keeps the id of the quest's record in its name
  // even when the fallback's parts are fought.
  EXPECT_EQ(TruckObject()->name, "Battle Enemy 4");
}

}  // namespace
