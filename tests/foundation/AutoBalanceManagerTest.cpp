/*
 * Checks how the manager draws item types, counts win and loss streaks and upgrades the enemy's
 * items. Each test puts a manager into a fresh world, and the last two also create the static game
 * data, since the results are read back from there. The draws are static calls that use the lists
 * set on the scene's manager, while streaks and upgrades go through the manager object itself.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Random.hpp"
#include "foundation/AutoBalanceManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "tests/foundation/GameFixture.hpp"

namespace {

using Vornik::AutoBalanceManager;
using T = GameItemTypeEnum;

// Runs the static draws first without a manager and then against one manager whose lists are
// replaced for each case. Body counts as a simple item but is drawn only when no other simple type
// is listed.
TEST(AutoBalanceManager, KindsAndRandomTypesComeFromTheSceneLists) {
  qvtest::GameFixture f;
  EXPECT_EQ(AutoBalanceManager::GetRandomWeaponItemType(), std::nullopt);
  EXPECT_TRUE(f.Logged("GetRandomWeaponItemType: no manager in the scene"));

  auto* manager = f.world->CreateObject("Auto Balance")->AddComponent<AutoBalanceManager>();
  f.Frames(1);
  ASSERT_EQ(AutoBalanceManager::Instance(), manager);

  struct Case {
    const char* name;
    std::vector<T> simple;
    std::vector<T> weapons;
    std::set<T> simpleDraws;  // every type the draws may give, and with enough draws do give
    // A draw that returns no weapon is recorded as Body, so {Body} in the last case means that
    // nothing was drawn.
    std::set<T> weaponDraws;
  };
  const std::vector<Case> cases = {
      {"usual lists", {T::Body, T::Wheel, T::Block}, {T::Gun, T::Rocket, T::Laser}, {T::Wheel, T::Block},
       {T::Gun, T::Rocket, T::Laser}},
      {"only Body is simple", {T::Body}, {T::Gun}, {T::Body}, {T::Gun}},
      {"empty lists: Body, and no weapon", {}, {}, {T::Body}, {T::Body}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager->definedSimpleItems = c.simple;
    manager->definedWeaponItems = c.weapons;
    for (T type : c.simple) EXPECT_TRUE(manager->IsSimpleItem(type) && !manager->IsWeapon(type));
    for (T type : c.weapons) EXPECT_TRUE(manager->IsWeapon(type) && !manager->IsSimpleItem(type));
    EXPECT_FALSE(manager->IsSimpleItem(T::Shield) || manager->IsWeapon(T::Shield));

    // Both loops start from the same seed and make their calls in the same order, so the 60
    // recorded types must match one for one. An extra or reordered draw in one loop would shift
    // the sequence.
    eng::Random::InitState(42);
    std::vector<T> first;
    std::set<T> simpleSeen, weaponSeen;
    for (int i = 0; i < 30; ++i) {
      first.push_back(AutoBalanceManager::GetRandomSimpleItemType());
      simpleSeen.insert(first.back());
      first.push_back(AutoBalanceManager::GetRandomWeaponItemType().value_or(T::Body));
      weaponSeen.insert(first.back());
    }
    EXPECT_EQ(simpleSeen, c.simpleDraws);
    EXPECT_EQ(weaponSeen, c.weaponDraws);

    eng::Random::InitState(42);
    std::vector<T> again;
    for (int i = 0; i < 30; ++i) {
      again.push_back(AutoBalanceManager::GetRandomSimpleItemType());
      again.push_back(AutoBalanceManager::GetRandomWeaponItemType().value_or(T::Body));
    }
    EXPECT_EQ(again, first);
  }
  // Only the last case has an empty weapon list, so this line comes from there.
  EXPECT_TRUE(f.Logged("GetRandomWeaponItemType: the scene lists no weapon types"));
}


// Plays a run of wins and losses through the event handlers. A win adds to WinStrike and clears
// LoseStrike, a loss does the reverse, and a win also empties the enemy's temporary upgrades.
TEST(AutoBalanceManager, StreaksFollowTheFightsEnds) {
  qvtest::GameFixture f;
  auto* manager = f.world->CreateObject("Auto Balance")->AddComponent<AutoBalanceManager>();
  Vornik::JsonDataSaveLoadManager::GameData.emplace();
  auto& game = *Vornik::JsonDataSaveLoadManager::GameData;
  auto& balance = game.CurrentAutoBalance;
  // Level 25 is the boundary: a win there leaves WinStrike at 0, while the three wins at level 26
  // bring it to 3.
  game.CurrentLevelData = Vornik::LevelData(25, 25, 2);
  manager->OnGameWinEvent();
  EXPECT_EQ(balance.WinStrike, 0) << "level 25 is not above the upgrade level";
  game.CurrentLevelData->LevelNO = 26;
  // Filled before the wins so that the checks below can tell cleared data from data that was never
  // set.
  game.EnemyTempData = Vornik::EnemyTempUpgradedData(true);
  game.EnemyTempData.Items.push_back({T::Gun, ItemLevelType::Gold});
  for (int i = 0; i < 3; ++i) manager->OnGameWinEvent();
  EXPECT_EQ(balance.WinStrike, 3);
  EXPECT_FALSE(game.EnemyTempData.HasData);
  EXPECT_TRUE(game.EnemyTempData.Items.empty());
  manager->OnGameOverEvent();
  EXPECT_EQ(balance.WinStrike, 0);
  EXPECT_EQ(balance.LoseStrike, 1);
  manager->OnGameWinEvent();
  EXPECT_EQ(balance.LoseStrike, 0);
}

// Each case makes one upgrade call on fresh balance data. A weapon upgrade adds two to EnemyOUP
// and a simple one adds one; when nothing can be upgraded, both the saved list and the points stay
// as they were.
TEST(AutoBalanceManager, BonusAndBossWinsRaiseOneEnemyTypeUntilTheEnemyIsAhead) {
  qvtest::GameFixture f;
  auto* manager = f.world->CreateObject("Auto Balance")->AddComponent<AutoBalanceManager>();
  Vornik::JsonDataSaveLoadManager::GameData.emplace();
  auto& balance = Vornik::JsonDataSaveLoadManager::GameData->CurrentAutoBalance;
  using Up = Vornik::EnemyUpgradeData;
  struct Case {
    const char* name;
    bool weapon;
    int enemyOUP;
    std::vector<Up> saved;
    std::vector<Up> after;
    int oupAfter;
  };
  // The second and fourth rows fix the limit: at 2 points Gold still becomes Diamond and the total
  // reaches 4, but at 3 points no upgrade is given.
  const std::vector<Case> cases{
      {"a first upgrade starts at Iron", true, 0, {}, {{T::Gun, ItemLevelType::Iron}}, 2},
      {"a saved type goes one tier up", true, 2, {{T::Gun, ItemLevelType::Gold}}, {{T::Gun, ItemLevelType::Diamond}}, 4},
      {"a Diamond type is drawn no more", true, 0, {{T::Gun, ItemLevelType::Diamond}}, {{T::Gun, ItemLevelType::Diamond}}, 0},
      {"more than two points ahead", true, 3, {}, {}, 3},
      {"a simple win is worth one point", false, 1, {}, {{T::Block, ItemLevelType::Iron}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Refilled for every case because the Diamond case takes Gun out of the manager's list.
    // Without this, the next case would find no weapon to draw and pass without testing the points
    // limit.
    manager->definedSimpleItems = {T::Block};
    manager->definedWeaponItems = {T::Gun};
    // Assigns into the existing object, so the balance reference stays valid and no points or
    // upgrades carry over from the previous case.
    balance = Vornik::AutoBalanceData(true);
    balance.EnemyOUP = c.enemyOUP;
    (c.weapon ? balance.EnemyWeaponItemsUpgradeData : balance.EnemySimpleItemsUpgradeData) = c.saved;
    if (c.weapon)
      manager->EnemyLifetimeUpgradeRandomWeaponItem();
    else
      manager->EnemyLifetimeUpgradeRandomSimpleItem();
    const auto& now = c.weapon ? balance.EnemyWeaponItemsUpgradeData : balance.EnemySimpleItemsUpgradeData;
    // Has to stop the test on a mismatch, because the loop uses the size of now to index c.after.
    ASSERT_EQ(now.size(), c.after.size());
    for (size_t i = 0; i < now.size(); ++i) {
      EXPECT_EQ(now[i].ItemType, c.after[i].ItemType);
      EXPECT_EQ(now[i].LevelType, c.after[i].LevelType);
    }
    EXPECT_EQ(balance.EnemyOUP, c.oupAfter);
    // A type at Diamond has left the list the weapon draws use too, until the scene loads again.
    if (c.weapon && !c.saved.empty() && c.saved.front().LevelType == ItemLevelType::Diamond) {
      // Gun was the only listed weapon, so with it removed the draw has nothing to return.
      EXPECT_EQ(AutoBalanceManager::GetRandomWeaponItemType(), std::nullopt);
    }
  }
}

}  // namespace
