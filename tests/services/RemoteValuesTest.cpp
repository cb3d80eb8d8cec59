#include <gtest/gtest.h>

#include "services/LumaroIntegration.hpp"
#include "services/VornFirebaseManager.hpp"
#include "tests/foundation/GameFixture.hpp"

namespace {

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
  const Case cases[] = {{"A", 1, 60}, {"AB", 1, 30}, {"B", 2, 30}, {"abc", 1, std::nullopt}, {"A", 0, std::nullopt}};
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
}

}  // namespace
