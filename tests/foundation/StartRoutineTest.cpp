/*
 * Runs the game scene's start routine on chosen saved records and checks which steps it takes, in
 * what order and with what effect. RunStart writes the record, registers the game, lets it run and
 * returns the step names sent through OnStartRoutineStep. Two tests compare that list as a whole,
 * and one reads the managers' own state over a table of levels. Others load a scene holding just a
 * GameManager, to look at the build-mode gate, absent managers and delayed actions. GameData and
 * the storage keys outlive a single object, so tests set them before the step that reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Application.hpp"
#include "engine/net/Analytics.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/LevelManager.hpp"
#include "progression/NewDetailController.hpp"
#include "progression/ShopManager.hpp"
#include "progression/UpgradeManagerVAR2.hpp"
#include "progression/UpgradePanelButtonsManager.hpp"
#include "screens/UIManager.hpp"
#include "tests/foundation/GameFixture.hpp"
#include "truck/build/GridSystem.hpp"

namespace {

using Vornik::GameManager;
using Vornik::JsonDataSaveLoadManager;

// Starts the game on a saved record (none: a first start), accepts the terms and runs until the
// game scene's start routine has faded in, recording the calls the routine made.
std::vector<std::string> RunStart(qvtest::GameFixture& f, std::optional<Vornik::JsonData> saved) {
  // The record must be on disk before the game is registered and run, since the start reads it
  // from there. Without one no file is written, and the game takes its first-start path.
  if (saved) {
    EXPECT_TRUE(DataSaveLoad::SaveIntoJsonFile(*saved, "Game_data"));
  }
  std::vector<std::string> steps;
  // Listening starts before the game is registered, so the list holds the routine's steps from the
  // first one on.
  GameManager::OnStartRoutineStep.AddListener([&steps](const std::string& s) { steps.push_back(s); });
  Vornik::RegisterGame(*f.world, {true});
  // The time has to cover everything before the game scene as well as the routine and its fade. If
  // a start step is made slower, this wait may need to grow, or the checks on the finished fade
  // will fail.
  f.Seconds(3.5);
  EXPECT_EQ(f.ActiveScene(), Vornik::kGameSceneName);
  return steps;
}

TEST(StartRoutine, AFirstGameAtLevel0) {
  qvtest::GameFixture f;
  // The whole list is compared, so an added, dropped or moved step fails the test. At level 0 a
  // new LevelData is made and the player preset loaded, while the steps for grid size, saved
  // quests, upgrade buttons and shop do not appear.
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
  EXPECT_TRUE(qvtest::ScreenShown(&UIManager::tutorialMenu));
  auto* levels = Vornik::QV::Manager::LevelManager::Instance();
  // The tutorial menu has its own items panel, and the level manager must point at that one. At
  // level 25 the same check expects the level menu's panel.
  EXPECT_TRUE(levels->CurrentItemsPanel == levels->tutorialMenuItemsPanel);
  EXPECT_FALSE(gm->IsGridLive());  // below the items-panel level of a first game
  EXPECT_FALSE(gm->IsFightLive());
  EXPECT_EQ(eng::Application::targetFrameRate(), 240);
  EXPECT_FALSE(SceneTransition::isFadeIn);  // the fade-in has run to its end
  // An alpha of 0 means the fade image no longer covers the screen.
  EXPECT_FLOAT_EQ(SceneTransition::Instance()->fadeImage->color.a, 0);
}

TEST(StartRoutine, ALaterGameAtLevel25) {
  qvtest::GameFixture f;
  Vornik::JsonData saved;
  // The arguments are the enemy data index, the level number and the chapter id. They all differ
  // here, so a mix-up would show in the label "Level 25" or in the chapter check below.
  saved.CurrentLevelData = Vornik::LevelData(24, 25, 2);
  // Compared with level 0, no level data is made and no preset loaded, and the enemy character is
  // picked at random before its icon is set. The upgrade and shop steps come after the
  // end-of-frame wait, by which time the level has been loaded.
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
  EXPECT_TRUE(qvtest::ScreenShown(&UIManager::mainBuildingMenu));
  auto* levels = Vornik::QV::Manager::LevelManager::Instance();
  EXPECT_TRUE(levels->CurrentItemsPanel == levels->levelMenuItemsPanel);
  EXPECT_TRUE(gm->IsGridLive());
}

TEST(StartRoutine, ASavedLevel0IsReplacedByAFreshLevel0) {
  qvtest::GameFixture f;
  Vornik::JsonData saved;
  // Level number 0 is what triggers the replacement. The 9 and the 5 are there to be lost: finding
  // 0 in both fields proves that the saved data was not kept.
  saved.CurrentLevelData = Vornik::LevelData(9, 0, 5);
  RunStart(f, saved);
  const auto& level = JsonDataSaveLoadManager::GameData->CurrentLevelData;
  EXPECT_EQ(level->EnemyDataIndex, 0);
  EXPECT_EQ(level->ChapterId, 0);
}

// Asks for the grid to go live and checks whether the gate lets it. At level 5 this takes either
// the old panel or the new-game key, while at levels 11 and 12 neither is needed.
TEST(StartRoutine, BuildModeGate) {
  struct Case {
    int level;
    bool newGame, oldPanel, live;
  };
  // The one refused case stands first, so it meets a manager whose grid no earlier case has
  // opened.
  const Case cases[] = {{5, false, false, false}, {5, false, true, true}, {5, true, false, true},
                        {11, false, false, true}, {12, false, false, true}};
  qvtest::GameFixture f;
  // With only a GameManager in the scene and no frames run after the load, the gate is tested
  // apart from the rest of the start.
  eng::World::RegisterScene("Game", 1, [](eng::World& w) { w.CreateObject("GM")->AddComponent<GameManager>(); });
  f.world->LoadSceneNow("Game");
  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    // One manager serves every case, so the record, the key and the panel flag are each set anew
    // before the request. The key is deleted where it isn't wanted, since an earlier case may have
    // left it.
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

// What the managers did during the start routine, read from the managers themselves over the level
// gates. The saved game holds something for each manager to pick up; whether the manager did shows
// whether its call was made. (Calls on managers that do nothing yet show only in the step record.)
TEST(StartRoutine, TheManagersAreCalledAsTheLevelGatesSay) {
  struct Case {
    int level;
    bool newGame;
    bool tutorialChecked, tiersLoaded, gridSizeLoaded, rowsBuilt, shopLoaded;
    qvtest::ScreenField screen;
  };
  // Each level stands on one side of a gate. Levels 10 and 11 differ in the tutorial check, 11 and
  // 13 in the built rows, and 13 and 21 in the loaded grid size. Level 1 with the new-game key
  // gets the same managers as level 25, so the key opens those gates early.
  const Case cases[] = {
      {0, false, false, false, false, false, false, &UIManager::tutorialMenu},
      {10, false, false, true, false, false, true, &UIManager::mainBuildingMenu},
      {11, false, true, true, false, false, true, &UIManager::mainBuildingMenu},
      {13, false, false, true, false, true, true, &UIManager::mainBuildingMenu},
      {21, false, false, true, true, true, true, &UIManager::mainBuildingMenu},
      {25, false, false, true, true, true, true, &UIManager::mainBuildingMenu},
      {1, true, false, true, true, true, true, &UIManager::mainBuildingMenu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.newGame ? " new game+" : ""));
    // Each case needs a whole start of its own. The key below is set but not deleted in this loop,
    // so a case without it relies on the new fixture to begin with clean storage.
    qvtest::GameFixture f;
    if (c.newGame) eng::Storage::SetInt(GameManager::newGameKey, 5);
    eng::Storage::SetInt(DebugExtensions::kSwitchKey, 5);  // the managers' own log lines show
    // Gives the shop items with the ids 0, 1 and 2, so that the saved selection of id 2 has an
    // item to match when the shop loads.
    Vornik::SceneComposer::Add(Vornik::kGameSceneName, 900, "test shop", [](eng::World& w) {
      std::vector<ShopData> items(3);
      for (int i = 0; i < 3; ++i) items[static_cast<size_t>(i)].ID = i;
      w.FindObjectOfType<ShopManager>()->Items = items;
    });
    eng::Analytics::ClearRecorded();

    Vornik::JsonData saved;
    // The chapter is the level divided by ten in whole numbers, so level 25 gives chapter 2 and
    // level 0 gives chapter 0.
    saved.CurrentLevelData = Vornik::LevelData(c.level, c.level, c.level / 10);
    saved.Details = {{GameItemTypeEnum::Laser, 3, false}};
    saved.LifetimeUpgradedItemsData = UpgradeManagerVAR2Records::UpgradeData(true);
    // Gold differs from the Plastic that is read back when the tiers are not loaded, which makes
    // the loading visible.
    saved.LifetimeUpgradedItemsData.UpgradedItems.push_back({GameItemTypeEnum::Gun, ItemLevelType::Gold, 2});
    saved.Panel = PanelJsonData(true);
    GamePanelButtonData wheel;
    wheel.Name = "Wheel";
    wheel.Type = GameItemTypeEnum::Wheel;
    wheel.IsActiveOnPanel = true;
    saved.Panel.Data.push_back(wheel);
    saved.GridSize.HasData = true;
    // The width of 7 is the sign to look for later. It must stay different from the grid's default
    // width, or cases that don't load the size would seem to have done so.
    saved.GridSize.Width = 7;
    saved.GridSize.Height = 5;
    ShopData selected;
    // This choice shows up in the analytics event: the pilot is "Pilot_2" when the shop has loaded
    // its record and "Pilot_0" when it hasn't.
    selected.ID = 2;
    selected.IsSelected = true;
    saved.CurrentPurchasedShopItemsData.PurchasedItems.push_back(selected);
    RunStart(f, saved);

    ASSERT_FALSE(NewDetailController::Instance()->detailItems.empty());
    EXPECT_EQ(NewDetailController::Instance()->detailItems[0].ItemType, GameItemTypeEnum::Laser);
    EXPECT_EQ(f.Logged("Level 11 has tutorial"), c.tutorialChecked);
    EXPECT_EQ(UpgradeManagerVAR2::Instance()->CurrentTier(GameItemTypeEnum::Gun),
              c.tiersLoaded ? ItemLevelType::Gold : ItemLevelType::Plastic);
    // Compares two truth values, so it also fails when the saved width turns up at a level that
    // should not load it.
    EXPECT_EQ(GridSystem::Instance()->Width == 7, c.gridSizeLoaded);
    EXPECT_TRUE(GridSystem::Instance()->grid.has_value());
    EXPECT_TRUE(JsonDataSaveLoadManager::GameData->CurrentAutoBalance.HasData);
    EXPECT_TRUE(qvtest::ScreenShown(c.screen));
    EXPECT_EQ(UpgradePanelButtonsManager::Instance()->rowsData.empty(), !c.rowsBuilt);
    const auto& events = eng::Analytics::recorded();
    const auto start =
        std::find_if(events.begin(), events.end(), [](const auto& r) { return r.name == "level_start"; });
    // Stops the test if no level start was sent, because the loop below reads through this
    // iterator.
    ASSERT_NE(start, events.end());
    const eng::Analytics::Params expected = {{"level_id", std::to_string(c.level)},
                                             {"pilot", c.shopLoaded ? "Pilot_2" : "Pilot_0"}};
    // Each expected pair is looked up by itself, so the order of the parameters and any further
    // ones don't matter.
    for (const auto& param : expected)
      EXPECT_NE(std::find(start->params.begin(), start->params.end(), param), start->params.end()) << param.first;
    EXPECT_FALSE(SceneTransition::isFadeIn);
    EXPECT_FLOAT_EQ(SceneTransition::Instance()->fadeImage->color.a, 0);
  }
}

// A step whose manager is missing from the scene is skipped, and says so.
TEST(StartRoutine, AStepWithoutItsManagerIsLogged) {
  qvtest::GameFixture f;
  eng::World::RegisterScene("Game", 1, [](eng::World& w) { w.CreateObject("GM")->AddComponent<GameManager>(); });
  JsonDataSaveLoadManager::GameData = Vornik::JsonData{};
  // Level 25 is used because its routine includes the grid size, quest and shop steps, which a
  // start at level 0 leaves out.
  JsonDataSaveLoadManager::GameData->CurrentLevelData = Vornik::LevelData(25, 25, 2);
  f.world->LoadSceneNow("Game");
  // The shop step comes after the routine's end-of-frame wait, so a single load without further
  // frames would not reach it.
  f.Frames(3);
  for (const char* step : {"NewDetailController::LoadData", "MapManager::Setup", "GridSizeManager::LoadData",
                           "BattleQuestManager::Load", "GridSystem::CreateGridSystem", "EnemyManager::CreateEnemyTruck",
                           "EnemyCharacterChanger::SetCurrentEnemyICon", "ShopManager::LoadData"}) {
    // Takes the part before the colons as the manager's name: in "ShopManager::LoadData" they are
    // found at 11, and the first 11 characters are "ShopManager".
    const std::string type(step, std::string_view(step).find("::"));
    EXPECT_TRUE(f.Logged("no " + type + " in the scene; " + step + " is skipped")) << step;
  }
  // The level manager is reported in a message of its own that names no skipped step, so it is
  // checked outside the loop.
  EXPECT_TRUE(f.Logged("no LevelManager in the scene"));
}

TEST(StartRoutine, ADelayedActionOnTheGameManagerDiesWithTheScene) {
  qvtest::GameFixture f;
  eng::World::RegisterScene("Game", 1, [](eng::World& w) { w.CreateObject("GM")->AddComponent<GameManager>(); });
  JsonDataSaveLoadManager::GameData = Vornik::JsonData{};
  f.world->LoadSceneNow("Game");
  int early = 0, dropped = 0;
  // The first action falls due at 0.5 s, before the scene is loaded again at 1 s. The second is
  // still waiting then and must go with its GameManager. The 3 s that follow run well past its due
  // time of 2 s, so a surviving action would be counted.
  GameManager::StartCallEventCoroutine(eng::WaitForSeconds(0.5), [&] { ++early; });
  GameManager::StartCallEventCoroutine(eng::WaitForSeconds(2), [&] { ++dropped; });
  f.Seconds(1);
  f.world->LoadScene("Game");
  f.Seconds(3);
  EXPECT_EQ(early, 1);
  EXPECT_EQ(dropped, 0);
}

}  // namespace
