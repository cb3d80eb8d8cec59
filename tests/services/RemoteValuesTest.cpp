#include <gtest/gtest.h>

#include "engine/core/Storage.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "services/LumaroIntegration.hpp"
#include "services/VornFirebaseManager.hpp"
#include "tests/foundation/GameFixture.hpp"

namespace {

using Vornik::FirebaseSystem::VornFirebaseEnemyHPResponse;
using Vornik::FirebaseSystem::VornFirebaseManager;

void BuildRemoteValuesScene(qvtest::GameFixture& f) {
  eng::World::RegisterScene("R", 0, [](eng::World& w) {
    w.CreateObject("Remote Values")->AddComponent<VornFirebaseManager>()->IsDontDestroyOnLoad = true;
  });
  f.world->LoadSceneNow("R");
}

TEST(RemoteValues, TheGroupTextPicksTheValues) {
  struct Case {
    std::string group;
    int test;
    std::optional<float> health;  // none: no values in force
  };
  const Case cases[] = {{"A", 1, 60},           {"AB", 1, 30},          {"group BA", 3, 30},
                        {"B", 2, 30},           {"C", 1, 0},            {"abc", 1, std::nullopt},
                        {"A", 0, std::nullopt}, {"B", -1, std::nullopt}, {"", 1, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group + " " + std::to_string(c.test));
    qvtest::GameFixture f;
    BuildRemoteValuesScene(f);
    LumaroCallbacks::OnRemoteConfigRecived.Invoke(c.group, c.test);
    const auto& values = VornFirebaseManager::EnemyHPResponse;
    ASSERT_EQ(values.has_value(), c.health.has_value());
    if (values) {
      EXPECT_FLOAT_EQ(values->enemyHealthPercent, *c.health);
    }
  }
}

// A test number of 0 takes the values out of force; a text naming no group leaves them as they are.
TEST(RemoteValues, TestZeroClearsTheValuesAndATextWithoutAGroupKeepsThem) {
  qvtest::GameFixture f;
  BuildRemoteValuesScene(f);
  eng::Storage::SetInt(DebugExtensions::kSwitchKey, 5);
  LumaroCallbacks::OnRemoteConfigRecived.Invoke("A", 1);
  EXPECT_TRUE(f.Logged("ab_group: A, ab_test: 1"));
  EXPECT_TRUE(f.Logged("Group A Values Setted!"));
  LumaroCallbacks::OnRemoteConfigRecived.Invoke("x", 1);
  ASSERT_TRUE(VornFirebaseManager::EnemyHPResponse);
  EXPECT_FLOAT_EQ(VornFirebaseManager::EnemyHPResponse->GetEnemyHealthPercent(), 60);
  LumaroCallbacks::OnRemoteConfigRecived.Invoke("A", 0);
  EXPECT_FALSE(VornFirebaseManager::EnemyHPResponse);
}

TEST(RemoteValues, TheTextFormOfAGroupsValues) {
  VornFirebaseEnemyHPResponse values(60, 40);
  values.enemyBodyHealthPercent = 30;
  values.enemyAgressiveValue = 0.35f;
  EXPECT_EQ(values.ToString(), "Health Percent: 60Damage Percent: 40\nSeat Health Percent: 30\nAgression Value: 0.35\n");
}

// The group's raise comes first and the saved loss relief then takes its share of the raised
// value; a boss level keeps the value as it is.
TEST(RemoteValues, HealthAndDamageTakeTheGroupRaiseThenTheRelief) {
  qvtest::GameFixture f;
  eng::Storage::SetInt(DebugExtensions::kSwitchKey, 5);
  auto& game = Vornik::JsonDataSaveLoadManager::GameData.emplace();
  struct Case {
    const char* name;
    int level;
    bool group;  // group A in force (its seat raised by 30)
    float relief;
    float health, seatHealth, damage;  // of a base of 100
    const char* line;
  };
  const Case cases[] = {
      {"group A and a relief of 25", 3, true, 25, 120, 97.5f, 105, "Lost Health Calculated: 40, Result Health: 120"},
      {"group A alone", 3, true, 0, 160, 130, 140, "Lost Damage Calculated: 0, Result Damage: 140"},
      {"the relief alone", 3, false, 50, 50, 50, 50, "Lost Health Calculated: 50, Result Health: 50"},
      {"a boss level", 20, true, 25, 100, 100, 100, "Boss Health Value Returned: 100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.log.clear();
    game.CurrentLevelData = Vornik::LevelData(c.level, c.level, 0);
    game.EnemyDecreaseHPPercent = c.relief;
    VornFirebaseManager::EnemyHPResponse.reset();
    if (c.group) {
      VornFirebaseManager::EnemyHPResponse.emplace(60, 40);
      VornFirebaseManager::EnemyHPResponse->enemyBodyHealthPercent = 30;
    }
    EXPECT_FLOAT_EQ(VornFirebaseManager::GetHealthValue(100, false), c.health);
    EXPECT_FLOAT_EQ(VornFirebaseManager::GetHealthValue(100, true), c.seatHealth);
    EXPECT_FLOAT_EQ(VornFirebaseManager::GetDamageValue(100), c.damage);
    EXPECT_TRUE(f.Logged(c.line)) << c.line;
  }
  // Without a saved game there is no relief to apply.
  Vornik::JsonDataSaveLoadManager::GameData.reset();
  VornFirebaseManager::EnemyHPResponse.emplace(60, 40);
  EXPECT_FLOAT_EQ(VornFirebaseManager::GetHealthValue(100, false), 160);
}

TEST(RemoteValues, ACheatReloadWithoutALevelIsIgnoredAndGroupCAppliesOnce) {
  qvtest::GameFixture f;
  BuildRemoteValuesScene(f);  // the loading scene's moment: no game manager exists
  LumaroCallbacks::OnRemoteConfigRecived.Invoke("B", 1);
  LumaroCallbacks::OnRemoteConfigRecived.Invoke("C cheat", 1);
  ASSERT_TRUE(VornFirebaseManager::EnemyHPResponse);
  EXPECT_FLOAT_EQ(VornFirebaseManager::EnemyHPResponse->enemyHealthPercent, 0);
  EXPECT_TRUE(VornFirebaseManager::isReloadGroupC);
  EXPECT_TRUE(f.Logged("nothing to reload"));
  LumaroCallbacks::OnRemoteConfigRecived.Invoke("B", 1);
  LumaroCallbacks::OnRemoteConfigRecived.Invoke("C", 1);  // C does not apply again in this run
  EXPECT_FLOAT_EQ(VornFirebaseManager::EnemyHPResponse->enemyHealthPercent, 30);
}

// The level's enemy is chosen as the game scene starts; the values must be in force by then.
TEST(RemoteValues, TheValuesAreInForceWhenTheGameSceneStarts) {
  qvtest::GameFixture f;
  f.Write("remote_config.json", R"({"ab_group": "A", "ab_test": 1})");
  std::optional<float> healthAtStart;
  Vornik::GameManager::OnStartRoutineStep.AddListener([&](const std::string&) {
    if (healthAtStart) return;
    const auto& values = VornFirebaseManager::EnemyHPResponse;
    healthAtStart = values ? values->enemyHealthPercent : -1;
  });
  Vornik::RegisterGame(*f.world, {true});
  f.Seconds(3);
  ASSERT_EQ(f.ActiveScene(), Vornik::kGameSceneName);
  ASSERT_TRUE(healthAtStart);
  EXPECT_FLOAT_EQ(*healthAtStart, 60);
}

TEST(RemoteValues, ACheatReloadDuringALevelLoadsTheGameSceneAgain) {
  qvtest::GameFixture f;
  Vornik::RegisterGame(*f.world, {true});
  f.Seconds(4);  // in the game scene, faded in
  ASSERT_EQ(f.ActiveScene(), Vornik::kGameSceneName);
  eng::Handle<Vornik::GameManager> before(Vornik::GameManager::Instance());
  LumaroCallbacks::OnRemoteConfigRecived.Invoke("C cheat", 1);
  f.Seconds(1.5);  // the fade-out, then the load
  EXPECT_FALSE(before);
  EXPECT_NE(Vornik::GameManager::Instance(), nullptr);
  EXPECT_EQ(f.ActiveScene(), Vornik::kGameSceneName);

  // Once per run: the second cheat changes nothing and reloads nothing.
  f.Seconds(3);
  eng::Handle<Vornik::GameManager> reloaded(Vornik::GameManager::Instance());
  VornFirebaseManager::EnemyHPResponse.emplace(30, 20);
  LumaroCallbacks::OnRemoteConfigRecived.Invoke("C cheat", 1);
  f.Seconds(1.5);
  EXPECT_TRUE(reloaded);
  EXPECT_FLOAT_EQ(VornFirebaseManager::EnemyHPResponse->enemyHealthPercent, 30);
}

}  // namespace
