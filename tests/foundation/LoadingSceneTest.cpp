/*
 * Steps the loading scene through time and checks when it hands over to the game scene. The stored
 * terms key decides the path: with consent on record the switch follows once the load is ready,
 * without it the scene holds until the button is pressed or the publisher's flow accepts. Saved
 * files and keys that the scene should find are written before RegisterGame starts it.
 */
#include <gtest/gtest.h>

#include "foundation/LoadingManager.hpp"
#include "tests/foundation/GameFixture.hpp"

namespace {

using Vornik::LoadingManager;

TEST(LoadingScene, TheBarShowsTheLoadProgressOverNineTenthsClamped) {
  struct Case {
    float progress, fill;
  };
  // 0.3 / 0.9 gives a third and 0.45 / 0.9 a half; 1 / 0.9 is over 1 and -0.2 / 0.9 is under 0, so
  // those two are clamped.
  for (Case c : {Case{0, 0}, Case{0.3f, 1.0f / 3}, Case{0.45f, 0.5f}, Case{0.9f, 1}, Case{1, 1}, Case{-0.2f, 0}}) {
    SCOPED_TRACE(c.progress);
    EXPECT_NEAR(LoadingManager::BarFill(c.progress), c.fill, 1e-6);
  }
}

TEST(LoadingScene, WithoutConsentTheBarFillsAndTheSceneWaitsUntilTheButtonIsPressed) {
  qvtest::GameFixture f;
  Vornik::RegisterGame(*f.world);
  LoadingManager* loading = LoadingManager::instance();
  ASSERT_NE(loading, nullptr);
  std::vector<float> fills;
  // Hooked up before time first advances, so the first recorded fill is the one shown as the load
  // starts.
  loading->progressIMG = [&](float v) { fills.push_back(v); };

  f.Seconds(1.25);  // 0.2 s, then the background load, then its 1 s wait
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills.front(), 0);  // shown when the background load starts
  f.Seconds(10);
  EXPECT_EQ(f.ActiveScene(), Vornik::kLoadingSceneName);
  EXPECT_FLOAT_EQ(loading->ProgressFill(), 1);  // a held load stops at 0.9: the bar is full
  for (float v : fills) EXPECT_LE(v, 1.0f);

  loading->AcceptButtonClicked();
  f.Frames(2);
  EXPECT_EQ(f.ActiveScene(), Vornik::kGameSceneName);
  EXPECT_EQ(eng::Storage::GetInt(LoadingManager::termsPrefsKey), 2);
  EXPECT_TRUE(f.Logged("VORN| INITIALIZE"));
}

TEST(LoadingScene, ConsentOnRecordSwitchesOnTheFirstPassAfterTheLoadIsReady) {
  qvtest::GameFixture f;
  eng::Storage::SetInt(LoadingManager::termsPrefsKey, 2);
  Vornik::RegisterGame(*f.world);
  // Just short of the 0.2 s plus the 1 s wait; the next step ends at 1.35 s, past both.
  f.Seconds(1.15);
  EXPECT_EQ(f.ActiveScene(), Vornik::kLoadingSceneName);  // never before 1.2 s
  f.Seconds(0.2);
  EXPECT_EQ(f.ActiveScene(), Vornik::kGameSceneName);
}

TEST(LoadingScene, APendingNewGameIsSavedBeforeItsKeyGoes) {
  qvtest::GameFixture f;
  Vornik::JsonData saved;
  saved.CurrentLevelData = Vornik::LevelData(70, 70, 6);
  saved.CoinData.Coin = 900;
  ASSERT_TRUE(DataSaveLoad::SaveIntoJsonFile(saved, "Game_data"));
  eng::Storage::SetInt(LoadingManager::newGameFirstTimeKey, 5);

  Vornik::RegisterGame(*f.world);
  f.Frames(1);
  const auto& level = Vornik::JsonDataSaveLoadManager::GameData->CurrentLevelData;
  EXPECT_EQ(level->LevelNO, 1);
  EXPECT_EQ(level->EnemyDataIndex, 1);
  EXPECT_EQ(level->ChapterId, 0);
  EXPECT_FALSE(eng::Storage::HasKey(LoadingManager::newGameFirstTimeKey));
  // Read from disk because GameData would look right even if nothing had been saved. The level
  // starts over while the 900 coins carry on.
  auto onDisk = DataSaveLoad::ReadFromJson<Vornik::JsonData>("Game_data");
  ASSERT_TRUE(onDisk);
  EXPECT_EQ(onDisk->CurrentLevelData->LevelNO, 1);  // durable before the game scene exists
  EXPECT_EQ(onDisk->CoinData.Coin, 900);
  EXPECT_TRUE(f.Logged("GAME_FIRST_TIME is Loaded for NEW"));
}

TEST(LoadingScene, APublisherConsentCountsOnlyWhenItsFlowAccepted) {
  for (bool accepted : {true, false}) {
    SCOPED_TRACE(accepted);
    qvtest::GameFixture f;
    Vornik::RegisterGame(*f.world);  // starts the layer with no consent outcome of its own
    // RegisterGame has already started the layer, so it is reset before it starts again with these
    // settings.
    LumaroIntegration::ResetForTests();
    eng::PublisherSettings settings;
    settings.startSeconds = 0.1f;
    settings.consent = accepted;
    LumaroIntegration::Start(settings);
    f.Seconds(3);
    EXPECT_EQ(LoadingManager::instance() == nullptr, accepted);
    EXPECT_EQ(f.ActiveScene(), accepted ? Vornik::kGameSceneName : Vornik::kLoadingSceneName);
    EXPECT_EQ(eng::Storage::GetInt(LoadingManager::termsPrefsKey), accepted ? 2 : 0);
  }
}

}  // namespace
