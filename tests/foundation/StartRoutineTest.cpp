#include <gtest/gtest.h>

#include "engine/core/Application.hpp"
#include "foundation/LevelManager.hpp"
#include "screens/UIManager.hpp"
#include "tests/foundation/GameFixture.hpp"

namespace {

using Vornik::GameManager;
using Vornik::JsonDataSaveLoadManager;

// Starts the game on a saved record (none: a first start), accepts the terms and runs until the
// game scene's start routine has faded in, recording the calls the routine made.
std::vector<std::string> RunStart(qvtest::GameFixture& f, std::optional<Vornik::JsonData> saved) {
  if (saved) {
    EXPECT_TRUE(DataSaveLoad::SaveIntoJsonFile(*saved, "Game_data"));
  }
  std::vector<std::string> steps;
  GameManager::OnStartRoutineStep.AddListener([&steps](const std::string& s) { steps.push_back(s); });
  Vornik::RegisterGame(*f.world, {true});
  f.Seconds(3.5);
  EXPECT_EQ(f.ActiveScene(), Vornik::kGameSceneName);
  return steps;
}

TEST(StartRoutine, AFirstGameAtLevel0) {
  qvtest::GameFixture f;
  const std::vector<std::string> expected = {
      "Application::SetTargetFrameRate", "NewDetailController::LoadData", "LevelData::New",
      "PlayerManager::LoadPreset", "WaitForEndOfFrame", "UpgradeManagerVAR2::LoadData",
      "PanelDataManager::LoadData", "MapManager::Setup", "CameraManager::Setup", "AutoBalanceManager::LoadData",
      "GridSystem::CreateGridSystem", "LevelManager::LoadLevel", "VornTutorialManager::TryShowTutorial",
      "LevelLabels", "EnemyManager::CreateEnemyTruck", "EnemyCharacterChanger::SetCurrentEnemyICon",
      "WaitForEndOfFrame", "AnalyticsManager::SendLevelStart", "BattleQuestManager::SetPlayerCharacter",
      "BattleQuestManager::SetCharacters", "SceneTransition::FadeIn"};
  EXPECT_EQ(RunStart(f, std::nullopt), expected);

  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  const auto& level = JsonDataSaveLoadManager::GameData->CurrentLevelData;
  ASSERT_TRUE(level);
  EXPECT_EQ(level->LevelNO, 0);
  EXPECT_EQ(gm->LevelLabelText(), "Level 0");
  EXPECT_EQ(UIManager::Instance()->openScreen, UIManager::kTutorialMenu);
  auto* levels = Vornik::QV::Manager::LevelManager::Instance();
  EXPECT_TRUE(levels->CurrentItemsPanel == levels->tutorialMenuItemsPanel);
  EXPECT_FALSE(gm->IsGridLive());  // below the items-panel level of a first game
  EXPECT_FALSE(gm->IsFightLive());
  EXPECT_EQ(eng::Application::targetFrameRate(), 240);
  EXPECT_FALSE(SceneTransition::isFadeIn);  // the fade-in has run to its end
  EXPECT_FLOAT_EQ(SceneTransition::Instance()->alpha, 0);
}

TEST(StartRoutine, ALaterGameAtLevel25) {
  qvtest::GameFixture f;
  Vornik::JsonData saved;
  saved.CurrentLevelData = Vornik::LevelData(24, 25, 2);
  const std::vector<std::string> expected = {
      "Application::SetTargetFrameRate", "NewDetailController::LoadData", "UpgradeManagerVAR2::LoadData",
      "PanelDataManager::LoadData", "MapManager::Setup", "GridSizeManager::LoadData", "CameraManager::Setup",
      "AutoBalanceManager::LoadData", "BattleQuestManager::Load", "GridSystem::CreateGridSystem",
      "LevelManager::LoadLevel", "VornTutorialManager::TryShowTutorial", "LevelLabels",
      "EnemyManager::CreateEnemyTruck", "EnemyCharacterChanger::ChangeToRandomCharacter",
      "EnemyCharacterChanger::SetCurrentEnemyICon", "WaitForEndOfFrame", "UpgradeManagerVAR2::SetupItemsOnScene",
      "UpgradePanelButtonsManager::SetupUpgradeButtonsUI", "ShopManager::LoadData",
      "AnalyticsManager::SendLevelStart", "BattleQuestManager::SetPlayerCharacter",
      "BattleQuestManager::SetCharacters", "SceneTransition::FadeIn"};
  EXPECT_EQ(RunStart(f, saved), expected);

  GameManager* gm = GameManager::Instance();
  EXPECT_EQ(gm->LevelLabelText(), "Level 25");
  EXPECT_EQ(JsonDataSaveLoadManager::GameData->CurrentLevelData->ChapterId, 2);
  EXPECT_EQ(UIManager::Instance()->openScreen, UIManager::kGridMenu);
  auto* levels = Vornik::QV::Manager::LevelManager::Instance();
  EXPECT_TRUE(levels->CurrentItemsPanel == levels->levelMenuItemsPanel);
  EXPECT_TRUE(gm->IsGridLive());
}

TEST(StartRoutine, ASavedLevel0IsReplacedByAFreshLevel0) {
  qvtest::GameFixture f;
  Vornik::JsonData saved;
  saved.CurrentLevelData = Vornik::LevelData(9, 0, 5);
  RunStart(f, saved);
  const auto& level = JsonDataSaveLoadManager::GameData->CurrentLevelData;
  EXPECT_EQ(level->EnemyDataIndex, 0);
  EXPECT_EQ(level->ChapterId, 0);
}

TEST(StartRoutine, BuildModeGate) {
  struct Case {
    int level;
    bool newGame, oldPanel, live;
  };
  const Case cases[] = {{5, false, false, false}, {5, false, true, true}, {5, true, false, true},
                        {11, false, false, true}, {12, false, false, true}};
  qvtest::GameFixture f;
  eng::World::RegisterScene("Game", 1, [](eng::World& w) { w.CreateObject("GM")->AddComponent<GameManager>(); });
  f.world->LoadSceneNow("Game");
  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    JsonDataSaveLoadManager::GameData = Vornik::JsonData{};
    JsonDataSaveLoadManager::GameData->CurrentLevelData = Vornik::LevelData(0, c.level, 0);
    if (c.newGame)
      eng::Storage::SetInt(GameManager::newGameKey, 5);
    else
      eng::Storage::DeleteKey(GameManager::newGameKey);
    gm->UseOldVersionPanel = c.oldPanel;
    gm->SetIsGridLive(true);
    EXPECT_EQ(gm->IsGridLive(), c.live);
  }
}

TEST(StartRoutine, ADelayedActionOnTheGameManagerDiesWithTheScene) {
  qvtest::GameFixture f;
  eng::World::RegisterScene("Game", 1, [](eng::World& w) { w.CreateObject("GM")->AddComponent<GameManager>(); });
  JsonDataSaveLoadManager::GameData = Vornik::JsonData{};
  f.world->LoadSceneNow("Game");
  int early = 0, dropped = 0;
  GameManager::StartCallEventCoroutine(eng::WaitForSeconds(0.5), [&] { ++early; });
  GameManager::StartCallEventCoroutine(eng::WaitForSeconds(2), [&] { ++dropped; });
  f.Seconds(1);
  f.world->LoadScene("Game");
  f.Seconds(3);
  EXPECT_EQ(early, 1);
  EXPECT_EQ(dropped, 0);
}

}  // namespace
