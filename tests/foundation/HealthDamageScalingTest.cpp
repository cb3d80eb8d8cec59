/*
 * Checks how a part's base health and damage become battle values, first against small hand-made
 * tables, then against the shipped ones. The fixture puts the managers, their row tables and one
 * reusable part into a world. The scaling takes just the base and the part as arguments, so a test
 * has to write the level, loss streak, quest and remote values into static state before it asks
 * for a result. The table check at the end loads both content files and looks for rows that would
 * leave a type at zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Content.hpp"
#include "foundation/DHLevelDatabase.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "opponents/EnemyManager.hpp"
#include "progression/BattleQuestManager.hpp"
#include "services/VornFirebaseManager.hpp"
#include "tests/foundation/GameFixture.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/driving/PlayerManager.hpp"

namespace {

using T = GameItemTypeEnum;
using L = ItemLevelType;
using Vornik::GameManager;
using Vornik::QV::Database::CurrentLevelDHValuePercents;
using Vornik::QV::Database::DHLevelDatabase;

// A type left out of a list scales to 0, not to its base value, so an empty damage list means no
// damage for enemy parts that use the row.
CurrentLevelDHValuePercents Row(int key, std::vector<GameItemValue> health, std::vector<GameItemValue> damage) {
  CurrentLevelDHValuePercents row;
  row.LevelNO = key;
  row.HealthValues = std::move(health);
  row.DamageValues = std::move(damage);
  return row;
}

// The two lists stay empty because the flag makes the one percent stand for them: at 50, a Diamond
// gun's 40 becomes 40 * 2 * 0.5 = 40.
CurrentLevelDHValuePercents SamePercentRow(int key, float percent) {
  CurrentLevelDHValuePercents row;
  row.LevelNO = key;
  row.IsAllItemsValueChangeSamePercent = true;
  row.Percent = percent;
  return row;
}

// Enemy rows: 4 at one percent for every type, 7 with a block's health only, 10 with a block's
// health; player rows: 4 at 80 percent.
class HealthDamageScalingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Object* managers = f.world->CreateObject("Managers");
    managers->AddComponent<GameManager>();
    auto* enemy = managers->AddComponent<Vornik::QV::Manager::EnemyManager>();
    auto* player = managers->AddComponent<Vornik::QV::Manager::PlayerManager>();
    auto enemyTable = std::make_shared<DHLevelDatabase>();
    // Block health is 100 percent in row 7 and 50 in row 10, so the result tells which row was
    // used. Keys 23 and 30 have no row, for the cases where none may apply.
    enemyTable->DHValuesPercent = {SamePercentRow(4, 50), Row(7, {GameItemValue(T::Block, 100)}, {}),
                                   Row(10, {GameItemValue(T::Block, 50)}, {})};
    enemy->DamageHealthValueByLevelNo = enemyTable;
    auto playerTable = std::make_shared<DHLevelDatabase>();
    playerTable->DHValuesPercent = {SamePercentRow(4, 80)};
    player->DamageHealthValuesByLevelNo = playerTable;
    part = f.world->CreateObject("Part")->AddComponent<GameItem>();
    Vornik::JsonDataSaveLoadManager::GameData.emplace();
  }

  qvtest::GameFixture f;
  GameItem* part = nullptr;
};

TEST_F(HealthDamageScalingTest, BaseValuesScaleByTierLevelRowLossStreakQuestAndRemoteValues) {
  struct Case {
    const char* name;
    PlayerType side;
    L tier;
    T type;
    // The level comes before the index here, the reverse of LevelData's arguments.
    int levelNo, enemyIndex, loseStrike;
    bool quest = false;
    float relief = 0;
    bool remoteGroup = false;
    bool health = true;  // else damage
    float base = 0, expected = 0;
  };
  const PlayerType P = PlayerType::Player, E = PlayerType::Enemy;
  // Tiers multiply by 1 for Plastic, 1.33 for Iron, 1.67 for Gold and 2 for Diamond. A loss streak
  // of 2 takes 30 percent and the first levels' cut another 30, so 10 becomes 10 * 0.7 * 0.7 =
  // 4.9. The remote step adds 40 percent to damage and the relief then takes 25: 10 * 1.4 * 0.75 =
  // 10.5; on a boss level neither applies and 10 stays 10. A quest opponent gets 100 * 1.67 * 0.8
  // = 133.6, without the relief or the 50 percent of enemy row 4.
  const std::vector<Case> cases{
      {"player Gold, no row", P, L::Gold, T::Block, 23, 23, 0, false, 0, false, true, 200, 334},
      {"player row of 80 percent, Iron", P, L::Iron, T::Gun, 4, 4, 0, false, 0, false, false, 10, 10.64f},
      {"player damage has no first-levels cut", P, L::Plastic, T::Gun, 3, 3, 3, false, 0, false, false, 10, 10},
      {"enemy health from level 10 on: row 10, whatever the index", E, L::Iron, T::Block, 12, 23, 0, false, 0, false,
       true, 100, 66.5f},
      {"a row's health ignores the loss streak", E, L::Plastic, T::Block, 12, 23, 3, false, 0, false, true, 100, 50},
      {"enemy damage keeps the index: no row, tier only", E, L::Iron, T::Gun, 12, 23, 0, false, 0, false, false, 10,
       13.3f},
      {"same-percent row, Diamond", E, L::Diamond, T::Gun, 4, 4, 0, false, 0, false, false, 40, 40},
      {"first levels: loss streak 2, then the cut", E, L::Plastic, T::Gun, 3, 30, 2, false, 0, false, false, 10, 4.9f},
      {"level 6: no cut", E, L::Plastic, T::Gun, 6, 30, 2, false, 0, false, false, 10, 7},
      {"row without the type: no health", E, L::Gold, T::Gun, 7, 7, 0, false, 0, false, true, 100, 0},
      {"row without the type: no damage", E, L::Gold, T::Gun, 7, 7, 0, false, 0, false, false, 10, 0},
      {"loss streak 5 takes 60 percent", E, L::Plastic, T::Block, 8, 23, 5, false, 0, false, true, 100, 40},
      {"loss streak 0 takes none", E, L::Plastic, T::Block, 8, 23, 0, false, 0, false, true, 100, 100},
      {"quest opponent's health", E, L::Gold, T::Block, 30, 4, 1, true, 25, false, true, 100, 133.6f},
      {"quest opponent's damage, no remote step", E, L::Gold, T::Gun, 30, 4, 1, true, 25, true, false, 100, 133.6f},
      {"remote raise, then the relief", E, L::Plastic, T::Gun, 7, 30, 0, false, 25, true, false, 10, 10.5f},
      {"boss level: no remote step", E, L::Plastic, T::Gun, 20, 30, 0, false, 25, true, false, 10, 10},
      // The level boundaries: the first levels' cut ends after 5; enemy health takes row 10 from
      // level 10 on; level 10 is the first boss level and 11 is none.
      {"level 5: still cut", E, L::Plastic, T::Gun, 5, 30, 0, false, 0, false, false, 10, 7},
      {"level 9: health by the index's row", E, L::Plastic, T::Block, 9, 7, 0, false, 0, false, true, 100, 100},
      {"level 10: health by row 10", E, L::Plastic, T::Block, 10, 7, 0, false, 0, false, true, 100, 50},
      {"level 11: health by row 10", E, L::Plastic, T::Block, 11, 7, 0, false, 0, false, true, 100, 50},
      {"level 9: the remote step", E, L::Plastic, T::Gun, 9, 30, 0, false, 25, true, false, 10, 10.5f},
      {"level 10: a boss level, no remote step", E, L::Plastic, T::Gun, 10, 30, 0, false, 25, true, false, 10, 10},
      {"level 11: the remote step again", E, L::Plastic, T::Gun, 11, 30, 0, false, 25, true, false, 10, 10.5f},
  };
  auto& game = *Vornik::JsonDataSaveLoadManager::GameData;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    part->PlayerTYPE = c.side;
    part->ItemLevelTYPE = c.tier;
    part->Type = c.type;
    game.CurrentLevelData = Vornik::LevelData(c.enemyIndex, c.levelNo, 0);
    game.CurrentAutoBalance.LoseStrike = c.loseStrike;
    game.EnemyDecreaseHPPercent = c.relief;
    BattleQuestManager::IsQuestEnable = c.quest;
    // Cleared as well as set, since the response is static and one case's 60 and 40 would
    // otherwise carry over into the next.
    auto& remote = Vornik::FirebaseSystem::VornFirebaseManager::EnemyHPResponse;
    if (c.remoteGroup)
      remote.emplace(60, 40);
    else
      remote.reset();
    const float got = c.health ? GameManager::GetHealthFromUpgrade(c.base, *part)
                               : GameManager::GetDamageFromUpgrade(c.base, *part);
    EXPECT_NEAR(got, c.expected, 1e-4f * std::max(1.0f, c.expected));
  }
}

// The enemy's remote health step is the callers': the part's set-up raises and relieves it.
TEST_F(HealthDamageScalingTest, AnEnemyPartsSetUpTakesTheRemoteHealthAfterTheScaling) {
  auto& game = *Vornik::JsonDataSaveLoadManager::GameData;
  game.CurrentLevelData = Vornik::LevelData(30, 7, 0);
  game.EnemyDecreaseHPPercent = 25;
  Vornik::FirebaseSystem::VornFirebaseManager::EnemyHPResponse.emplace(60, 40);
  part->Type = T::Block;
  part->ItemLevelTYPE = L::Iron;
  part->PlayerTYPE = PlayerType::Enemy;
  part->Setup(7, GameItemValue(T::Block, 100), GameItemValue(T::Block, 0));
  // Iron makes 133 of the 100, the remote health percent of 60 raises it to 212.8 and the relief
  // of 25 leaves 159.6. The 40 beside the 60 is for damage and plays no part here.
  EXPECT_NEAR(part->Health, (133 + 133 * 0.6f) * 0.75f, 1e-3f);
  // The same part is set up again with the remote values still in place, so 133 also shows that
  // Setup starts from the base value and not from the earlier 159.6.
  part->PlayerTYPE = PlayerType::Player;
  part->Setup(6, GameItemValue(T::Block, 100), GameItemValue(T::Block, 0));
  EXPECT_NEAR(part->Health, 133, 1e-3f) << "a player part has no remote step";
}

}  // namespace

namespace {

// A shipped row that forgets a type gives that type's parts no health at all on its levels.
TEST(ShippedLevelTables, EveryRowGivesEveryPartTypeHealthAndDamage) {
  eng::Content::SetRoot(std::string(QV_SOURCE_DIR) + "/content");
  for (const auto& [side, path] : {std::pair{PlayerType::Player, DHLevelDatabase::kPlayerContentPath},
                                   std::pair{PlayerType::Enemy, DHLevelDatabase::kEnemyContentPath}}) {
    DHLevelDatabase table;
    ASSERT_TRUE(eng::Content::Load(path, table)) << path;
    // An empty table would skip the loop below and pass without a row being checked.
    ASSERT_FALSE(table.DHValuesPercent.empty()) << path;
    for (const CurrentLevelDHValuePercents& row : table.DHValuesPercent) {
      SCOPED_TRACE(row.name);
      // Compared by address: if two rows shared a key, FindRow could return just one of them and
      // the other would fail here.
      EXPECT_EQ(table.FindRow(row.LevelNO), &row) << "one row per key";
      if (row.IsAllItemsValueChangeSamePercent) {
        EXPECT_GT(row.Percent, 0);
        continue;
      }
      for (GameItemTypeEnum type : AllGameItemTypes()) {
        const auto has = [type](const std::vector<GameItemValue>& values) {
          // An entry with value 0 counts as missing, since it would leave the part with nothing
          // just the same.
          return std::any_of(values.begin(), values.end(),
                             [type](const GameItemValue& v) { return v.GameItemType == type && v.Value > 0; });
        };
        EXPECT_TRUE(has(row.HealthValues) && has(row.DamageValues)) << GameItemTypeName(type);
      }
    }
  }
}

}  // namespace
