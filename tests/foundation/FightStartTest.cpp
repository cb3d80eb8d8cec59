// The Fight press, the fight start and the reset-parts button, in a whole game scene. The grid's
// own truck building is not part of this: a fake builder stands in for it where a fight must start,
// turning the grid's parts into the player's truck and adding a two-part enemy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Content.hpp"
#include "engine/net/Analytics.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Joystick.hpp"
#include "engine/ui/Selectable.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "foundation/ResetPartsWatch.hpp"
#include "opponents/EnemyCharacterChanger.hpp"
#include "opponents/EnemyManager.hpp"
#include "opponents/LevelBackgroundManager.hpp"
#include "opponents/ThornController.hpp"
#include "opponents/TrapManager.hpp"
#include "screens/TutorialController.hpp"
#include "screens/UIManager.hpp"
#include "tests/foundation/GameFixture.hpp"
#include "truck/camera/CameraManager.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/input/InputSystem.hpp"
#include "truck/driving/PlayerManager.hpp"
#include "truck/driving/TruckManager.hpp"

namespace {

using Vornik::GameManager;
using Vornik::JsonDataSaveLoadManager;
using Vornik::QV::Manager::CameraManager;
using Vornik::QV::Manager::EnemyManager;
using Vornik::QV::Manager::PlayerManager;
using Vornik::QV::Truck::TruckManager;

// A saved game at a level, with a body and a wheel on the grid (or the body alone).
Vornik::JsonData SavedGame(int level, bool twoParts) {
  Vornik::JsonData game;
  game.CurrentLevelData = Vornik::LevelData(level, level, 0);
  game.CoinData.Coin = 340;
  game.Panel = PanelJsonData(true);
  game.GridData = GameItemsGridData(true);
  auto part = [&](const char* name, GameItemTypeEnum type, eng::Vector3 at, int card) {
    GamePanelButtonData entry;
    entry.Name = name;
    entry.Type = type;
    entry.IsActiveOnPanel = true;
    entry.MaxItemsCount = 4;
    entry.CurrentItemsCount = 3;
    game.Panel.Data.push_back(entry);
    GridItemData cell;
    cell.ItemType = type;
    cell.GridPoint = at;
    cell.UIIndex = card;
    game.GridData.Data.push_back(cell);
  };
  if (twoParts) part("Wheel", GameItemTypeEnum::Wheel, eng::Vector3(2.5f, 1.5f, 0), 1);
  part("Body", GameItemTypeEnum::Body, eng::Vector3(2.5f, 2.5f, 0), 0);
  return game;
}

class FightStart : public ::testing::Test {
 protected:
  FightStart() {
    eng::Content::SetRoot(std::string(QV_SOURCE_DIR) + "/content");
    GameManager::OnFightStartStep.Clear();
    eng::Analytics::ClearRecorded();
  }
  ~FightStart() override {
    GameManager::OnFightStartStep.Clear();
    eng::Storage::DeleteKey(BattleQuestManager::kUpgradePanelOpenedFirstTimeKey);
  }

  // Starts the game on a saved level and runs until the game scene has faded in, with the fake
  // truck builder in place of the grid's.
  void StartGame(int level, bool twoParts = true, bool newGame = false, bool fakeBuild = true) {
    GameManager::OnFightStartStep.Clear();
    steps.clear();
    if (newGame) eng::Storage::SetInt(GameManager::newGameKey, 5);
    ASSERT_TRUE(DataSaveLoad::SaveIntoJsonFile(SavedGame(level, twoParts), "Game_data"));
    Vornik::RegisterGame(*f.world, {true});
    f.Seconds(3.5);
    ASSERT_EQ(f.ActiveScene(), Vornik::kGameSceneName);
    gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    if (fakeBuild)
      gm->truckBuilder = [this](auto onCompleted, auto onAbandoned) { return FakeBuild(onCompleted, onAbandoned); };
    GameManager::OnFightStartStep.AddListener([this](const std::string& step) { steps.push_back(step); });
  }

  // What the grid's routine does for the fight start: both trucks exist at the end of its first frame.
  eng::Routine FakeBuild(std::function<void()> onCompleted, std::function<void()> /*onAbandoned*/) {
    ++builds;
    auto* player = PlayerManager::Instance()->_TruckManager.Get();
    for (GameItem* part : GridSystem::Instance()->GetGameItemsOnGrid()) {
      if (!part->Rb) part->Rb.Reset(part->gameObject()->AddComponent<eng::Rigidbody>());
      part->Rb->SetUseGravity(false);  // no ground on the stage yet
      part->Rb->SetIsKinematic(true);
      player->items->emplace_back(part);
      if (part->Type == GameItemTypeEnum::Body) player->SetReference(part);
    }
    eng::Object* enemyRecord = f.world->CreateObject("Enemy Truck Manager");
    auto* enemy = enemyRecord->AddComponent<TruckManager>();
    EnemyManager::Instance()->_TruckManager.Reset(enemy);
    GameItem* enemyBody = MakeEnemyPart("Enemy Body", GameItemTypeEnum::Body, eng::Vector3(7, 1.5f, 0), 100);
    enemy->SetReference(enemyBody);
    enemy->items->emplace_back(MakeEnemyPart("Enemy Block", GameItemTypeEnum::Block, eng::Vector3(8, 1.5f, 0), 50));
    enemy->items->emplace_back(enemyBody);
    co_await eng::WaitForEndOfFrame();
    onCompleted();
  }

  GameItem* MakeEnemyPart(const std::string& name, GameItemTypeEnum type, eng::Vector3 at, float health) {
    eng::Object* object = f.world->CreateObject(name);
    object->transform().SetPosition(at);
    auto* rb = object->AddComponent<eng::Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetIsKinematic(true);
    auto* part = object->AddComponent<GameItem>();
    part->Type = type;
    part->PlayerTYPE = PlayerType::Enemy;
    part->Health = health;
    return part;
  }

  // Press, fade out, build, fight start, fade in.
  void Fight() {
    gm->FightButtonClicked();
    f.Seconds(2.5);
    ASSERT_TRUE(gm->IsFightLive());
  }

  int Sent(const std::string& event, std::string* levelId = nullptr) const {
    int n = 0;
    for (const auto& r : eng::Analytics::recorded()) {
      if (r.isUserProperty || r.name != event) continue;
      ++n;
      for (const auto& [key, value] : r.params)
        if (key == "level_id" && levelId) *levelId = std::get<std::string>(value);
    }
    return n;
  }
  bool Stepped(const std::string& step) const { return std::find(steps.begin(), steps.end(), step) != steps.end(); }
  eng::Object* ResetButton() const { return UIManager::Instance()->ResetGameItemsButton.Get(); }
  GameItem* PlayerBodyPart() const { return PlayerManager::Instance()->_TruckManager->GetBody(); }

  qvtest::GameFixture f;
  GameManager* gm = nullptr;
  std::vector<std::string> steps;
  int builds = 0;
};

// ---- the press

TEST_F(FightStart, APressNeedsTwoPartsAndReportsTheLevel) {
  {
    SCOPED_TRACE("the body alone");
    StartGame(3, false);
    EXPECT_EQ(GridSystem::Instance()->GetItemsCount(), 1);
    gm->FightButtonClicked();
    f.Seconds(1.5);
    EXPECT_EQ(Sent("battle_start"), 0);
    EXPECT_TRUE(steps.empty()) << "no fade, no build";
    EXPECT_EQ(builds, 0);
  }
  f.NewRun();
  {
    SCOPED_TRACE("a body and a wheel");
    StartGame(3);
    EXPECT_EQ(GridSystem::Instance()->GetItemsCount(), 2);
    gm->FightButtonClicked();
    std::string level;
    EXPECT_EQ(Sent("battle_start", &level), 1);
    EXPECT_EQ(level, "3");
    EXPECT_TRUE(SceneTransition::isFadeOut);
    f.Seconds(1.5);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(gm->IsFightLive());
  }
}

// The build screen's Fight button: switched by the screen manager, pressing it is the press, and a
// touch on it is the interface's, not the grid's.
TEST_F(FightStart, TheBuildScreensFightButton) {
  StartGame(12);
  ASSERT_EQ(UIManager::Instance()->FightButtons.size(), 2u);  // the build screen's, then the tutorial screen's
  eng::ui::Button* button = UIManager::Instance()->FightButtons.front().Get();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->interactable) << "usable only once the connection check allows it";
  button->Press();
  EXPECT_FALSE(SceneTransition::isFadeOut);

  UIManager::SetFightButton(true);
  EXPECT_TRUE(button->interactable);
  const eng::Vector3 at = button->transform()->position();
  const auto* input = Vornik::VornInput::InputSystem::Instance();
  const eng::Vector2 viewport(at.x / static_cast<float>(input->GetCamera()->pixelWidth()),
                              at.y / static_cast<float>(input->GetCamera()->pixelHeight()));
  EXPECT_FALSE(input->TouchableAreaProperty->CheckFingerInArea(viewport));
  button->Press();
  EXPECT_TRUE(SceneTransition::isFadeOut);
  EXPECT_EQ(Sent("battle_start"), 1);
}

TEST_F(FightStart, TheFirstQuestPressOfADayOpensTheUpgradePanelInstead) {
  StartGame(25);
  BattleQuestManager::IsQuestEnable = true;
  BattleQuestManager* quest = BattleQuestManager::Instance();
  EnemyData opponent;
  opponent.ID = 7;
  quest->battleEnemies = {opponent};

  gm->FightButtonClicked();
  EXPECT_TRUE(BattleQuestManager::IsUpgradePanelOpenedFirsttime());
  EXPECT_EQ(quest->upgradeButtonRewardType, AdRewardType::BattleQuestPanelUpgrade_FirstFight);
  EXPECT_EQ(Sent("battle_start"), 0);
  EXPECT_FALSE(SceneTransition::isFadeOut);
  f.Seconds(1.5);
  EXPECT_EQ(builds, 0);

  gm->FightButtonClicked();
  std::string level;
  EXPECT_EQ(Sent("battle_start", &level), 1);
  EXPECT_EQ(level, "1000007");
  EXPECT_EQ(quest->upgradeButtonRewardType, AdRewardType::BattleQuestPanelUpgrade);
  EXPECT_TRUE(SceneTransition::isFadeOut);
  f.Seconds(1.5);
  EXPECT_EQ(builds, 1);
}

TEST_F(FightStart, ASecondPressNeverBuildsASecondFight) {
  StartGame(3);
  gm->FightButtonClicked();
  gm->FightButtonClicked();
  f.Seconds(0.5);
  gm->FightButtonClicked();  // during the fade-out
  f.Seconds(2.5);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(Sent("battle_start"), 1);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "TiltManager::OpenRandomTiltRoad"), 1);
  EXPECT_EQ(SceneTransition::Instance()->OnFadeOutCompleteCallback.ListenerCount(), 0);

  ASSERT_TRUE(gm->IsFightLive());
  gm->FightButtonClicked();  // the build screen's button, reached during the fight
  f.Seconds(1.5);
  EXPECT_EQ(builds, 1);
  gm->WinTheFight();
  gm->FightButtonClicked();  // and after it
  f.Seconds(1.5);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(Sent("battle_start"), 1);
}

TEST_F(FightStart, APressDuringAFadeInIsRefusedAndLeavesNoListener) {
  StartGame(3);
  ASSERT_TRUE(SceneTransition::FadeIn());  // as the start of the scene does
  gm->FightButtonClicked();
  EXPECT_FALSE(SceneTransition::isFadeOut);
  EXPECT_EQ(Sent("battle_start"), 0);
  EXPECT_EQ(SceneTransition::Instance()->OnFadeOutCompleteCallback.ListenerCount(), 0);
  EXPECT_TRUE(f.Logged("The fight cannot start while the screen fades in"));
  f.Seconds(1.5);

  gm->FightButtonClicked();  // the refused press left no latch behind
  f.Seconds(2.5);
  EXPECT_EQ(builds, 1);
  EXPECT_TRUE(gm->IsFightLive());
}

// The only part besides the body is still under a finger, fresh from its card, when Fight is
// pressed: it goes back to the strip, the grid's builder has nothing to build, and the screen
// comes back to the build screen.
TEST_F(FightStart, AnAbandonedBuildFadesBackInToTheBuildScreen) {
  StartGame(3, true, false, false);
  ASSERT_TRUE(qvtest::ScreenShown(&UIManager::mainBuildingMenu));
  const bool gridLive = gm->IsGridLive();
  GridSystem* grid = GridSystem::Instance();
  for (GameItem* part : grid->GetGameItemsOnGrid()) {
    if (part->Type == GameItemTypeEnum::Body) continue;
    part->BeforeGridPoint = GameItem::kNeverPut;
    grid->SetTarget(part);
  }
  gm->FightButtonClicked();
  f.Seconds(1.2);
  EXPECT_TRUE(Stepped("GameManager::OnTruckBuildAbandoned"));
  EXPECT_FALSE(Stepped("TiltManager::OpenRandomTiltRoad"));
  f.Seconds(1.2);
  EXPECT_FALSE(SceneTransition::isFadeIn);
  EXPECT_FLOAT_EQ(SceneTransition::Instance()->fadeImage->color.a, 0);
  EXPECT_FALSE(gm->IsFightLive());
  EXPECT_EQ(gm->IsGridLive(), gridLive);
  EXPECT_TRUE(qvtest::ScreenShown(&UIManager::mainBuildingMenu));
  EXPECT_FALSE(qvtest::ScreenShown(&UIManager::gameMenu));

  steps.clear();
  gm->FightButtonClicked();  // and Fight may be pressed again
  EXPECT_TRUE(SceneTransition::isFadeOut);
  EXPECT_EQ(Sent("battle_start"), 2);
}

// ---- the fight start

TEST_F(FightStart, TheFightStartsInItsOrderAndTurnsPhysicsOnAfterTheBeginPoses) {
  StartGame(3);
  gm->FightButtonClicked();
  f.Seconds(1.1);  // the fade-out has ended, the trucks are built
  const std::vector<std::string> expected = {
      "SceneTransition::FadeOut", "AnalyticsManager::SendBattleStart",
      "CameraManager::SetCameraClearFlagsToSolidColor", "GridSystem::CreateTruck", "VornVibrationManager::Vibrate",
      "TiltManager::OpenRandomTiltRoad", "GameManager::SetupFightEnvironment", "InputSystem::GetJoystick",
      "CameraManager::SetOrtographicCamera", "UIManager::OpenGameMenu", "IsFightLive",
      "LevelBackgroundManager::PlayThorn", "CameraManager::SetFightCamera", "GameManager::ChangeGameColorToBlue",
      "EnemyCharacterChanger::SetCurrentEnemyICon", "GameManager::GetAllItemsHealth", "WaitForEndOfFrame",
      "GameItem::SaveInitializePositions", "GameManager::Reset_ShowResetItemsButton_Coroutine",
      "PlayerManager::MakeItemsPhysicsDynamic", "EnemyManager::MakeItemsPhysicsDynamic",
      "PlayerManager::SetupTruckShapeToTruck", "EnemyManager::SetupTruckShapeToTruck", "Boss::Play",
      "SoundManager::PlaySound", "SceneTransition::FadeIn"};
  EXPECT_EQ(steps, expected);

  GameItem* body = PlayerBodyPart();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->beginPosition, body->transform()->position());
  EXPECT_FALSE(body->Rb->isKinematic());
  EXPECT_TRUE(gm->PlayerBody == body->gameObject());
  EXPECT_TRUE(gm->EnemyBody == EnemyManager::Instance()->_TruckManager->GetBody()->gameObject());
  EXPECT_FALSE(gm->IsGridLive());
  EXPECT_TRUE(qvtest::ScreenShown(&UIManager::gameMenu));
  EXPECT_TRUE(Vornik::VornInput::InputSystem::GetJoystick()->gameObject()->activeInHierarchy());
  EXPECT_FALSE(eng::Camera::main()->orthographic);
  EXPECT_EQ(gm->startCoin, 340);
  EXPECT_EQ(gm->startEnemyHP, 150);
  EXPECT_EQ(gm->start_enemy_body_HP, 100);
  EXPECT_GT(gm->beginTime, 0);
  EXPECT_TRUE(SceneTransition::isFadeIn);

  // The fight camera: the rig's perspective shot follows the target group (this build's trucks
  // have no controllers to hang the targets under).
  f.Seconds(1.5);
  const CameraManager* cameras = CameraManager::Instance();
  EXPECT_TRUE(cameras->PerspectiveVirtualCamera->gameObject()->activeInHierarchy());
  EXPECT_FALSE(cameras->OrtographicVirtualCamera->gameObject()->activeInHierarchy());
  EXPECT_TRUE(cameras->PerspectiveVirtualCamera->follow == cameras->TargetGroupCamera->gameObject());
}

TEST_F(FightStart, AQuestFightTakesTheArenaAndTheQuestPilot) {
  eng::Storage::SetInt(BattleQuestManager::kUpgradePanelOpenedFirstTimeKey, 5);
  StartGame(25);
  BattleQuestManager::IsQuestEnable = true;
  BattleQuestManager::IsNextBattleButtonClicked = true;
  BattleQuestManager::Instance()->battleCharacters = {CharacterTypeEnum::deer};
  Fight();
  EXPECT_TRUE(Stepped("EnemyCharacterChanger::SelectCharacter"));
  EXPECT_FALSE(Stepped("Boss::Play"));
  EXPECT_EQ(EnemyCharacterChanger::Instance()->currentCharacterIndex, static_cast<int>(CharacterTypeEnum::deer));
  EXPECT_FALSE(BattleQuestManager::IsNextBattleButtonClicked);
  EXPECT_TRUE(LevelBackgroundManager::Instance()->BossLevelEnvironment->activeSelf());
  EXPECT_FALSE(TrapManager::Instance()->TrapHolder->activeSelf());
}

// Thorn walls and the stage by level: none on level 0, the bonus and the boss levels of a first
// game; all in new game+; none with the option off. Boss levels fight in the arena.
TEST_F(FightStart, TheThornWallsAndTheStageFollowTheLevel) {
  struct Case {
    int level;
    bool newGame, optionOn;
  };
  std::vector<Case> cases;
  for (int level : {0, 5, 10, 15, 20, 25, 1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 16, 17, 18, 19, 21})
    cases.push_back({level, false, true});
  for (int level : {0, 5, 10, 15}) cases.push_back({level, true, true});
  for (int level : {3, 12}) cases.push_back({level, false, false});

  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.newGame ? " new game+" : "") +
                 (c.optionOn ? "" : " option off"));
    StartGame(c.level, true, c.newGame);
    if (!c.optionOn) Vornik::DeveloperOptions::Instance()->optionsValueDatabase->IsThornsEnable = false;
    Fight();
    // A level of the map that takes the walls away (16 in the authored chapters) runs none.
    const eng::Object* noWalls = TrapManager::Instance()->noWallsTextGMO.Get();
    const bool wallsTaken = noWalls && noWalls->activeSelf();
    EXPECT_EQ(wallsTaken, c.level == 16);
    const bool expected =
        c.optionOn && !wallsTaken && (c.newGame || (c.level % 10 != 0 && c.level % 10 != 5));
    for (const auto& wall : LevelBackgroundManager::Instance()->ThornControllers) {
      EXPECT_EQ(wall->isThornsActiveTimer, expected);
      if (wallsTaken) {
        EXPECT_FALSE(wall->gameObject()->activeSelf());
        continue;
      }
      EXPECT_EQ(wall->RB->isKinematic() && wall->RB->constraints() == eng::RigidbodyConstraints::FreezeAll, !expected);
    }
    const bool arena = c.level > 9 && c.level % 10 == 0;
    EXPECT_EQ(LevelBackgroundManager::Instance()->BossLevelEnvironment->activeSelf(), arena);
    EXPECT_TRUE(TrapManager::Instance()->TrapHolder->activeSelf());
    f.NewRun();
    steps.clear();
    eng::Storage::DeleteKey(GameManager::newGameKey);
  }
}

TEST_F(FightStart, TheTutorialFightShowsItsWallsAndIsWonAfter40Seconds) {
  StartGame(0);
  Fight();
  for (const auto& wall : TutorialController::Instance()->Walls) EXPECT_TRUE(wall->activeSelf());
  // Solid: a truck running either way meets its tutorial wall before the stage's own end.
  for (const float way : {-1.0f, 1.0f}) {
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::Raycast(eng::Vector3(0, 2, 0), eng::Vector3(way, 0, 0), hit));
    EXPECT_EQ(hit.collider()->gameObject()->name, way < 0 ? "Tutorial Wall Left" : "Tutorial Wall Right");
  }
  f.Seconds(35);
  EXPECT_TRUE(gm->IsFightLive());
  EXPECT_FALSE(gm->IsGameCompleted());
  f.Seconds(5);
  EXPECT_TRUE(gm->IsGameCompleted());
  for (const auto& part : EnemyManager::EnemyItems()) EXPECT_TRUE(part->IsDie);
}

TEST_F(FightStart, TheTutorialLevelOfNewGamePlusHasNoWallsAndNoAutoWin) {
  StartGame(0, true, true);
  // The stage's thorn walls run in new game+ and would end the fight on their own.
  Vornik::DeveloperOptions::Instance()->optionsValueDatabase->IsThornsEnable = false;
  Fight();
  for (const auto& wall : TutorialController::Instance()->Walls) EXPECT_FALSE(wall->activeSelf());
  f.Seconds(45);
  EXPECT_TRUE(gm->IsFightLive());
}

// Every enemy part dies and leaves the list; the win comes, and a later call does nothing.
TEST_F(FightStart, WinTheFightKillsTheEnemyAndReturns) {
  StartGame(3);
  Fight();
  gm->WinTheFight();
  EXPECT_TRUE(gm->IsGameCompleted());
  EXPECT_FALSE(gm->IsFightLive());
  EXPECT_TRUE(EnemyManager::EnemyItems().empty());
  gm->WinTheFight();
}

// ---- the reset-parts button

class ResetParts : public FightStart {
 protected:
  void SetUp() override {
    StartGame(3);
    Fight();
    body = PlayerBodyPart();
    start = body->transform()->position();
    // The watch counts from here.
    gm->Reset_ShowResetItemsButton_Coroutine();
  }
  // Runs the seconds frame by frame, the body standing at start + (x(t), 0, 0), turned `tilt`
  // degrees in the stage's plane.
  template <class X>
  void Drive(double seconds, X x, float tilt = 0) {
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) {
      body->transform()->SetPositionAndRotation(start + eng::Vector3(x(elapsed), 0, 0),
                                                eng::Quaternion::Euler(0, 0, tilt));
      f.Frames(1);
      elapsed += 1.0 / 60.0;
    }
  }
  bool Shown() const { return ResetButton()->activeSelf(); }

  GameItem* body = nullptr;
  eng::Vector3 start;
  double elapsed = 0;
};

TEST_F(ResetParts, ATruckRockingInPlaceGetsTheButtonAfter5Seconds) {
  auto rock = [](double t) { return static_cast<float>(0.6 * std::sin(t * 3)); };
  Drive(4.8, rock);
  EXPECT_FALSE(Shown());
  Drive(0.4, rock);
  EXPECT_TRUE(Shown());
  // It stands over the body.
  f.Frames(1);
  const eng::Vector3 screen = Vornik::VornInput::InputSystem::Instance()->GetCamera()->WorldToScreenPoint(
      gm->PlayerBody->transform().position());
  EXPECT_NEAR(ResetButton()->transform().position().x, screen.x, 1);
  const float above = UIManager::Instance()->ResetGameItemsButtonOffset.y;
  EXPECT_NEAR(ResetButton()->transform().position().y, screen.y + above, 1);
}

// While the button waits for the truck to move, one sampling run keeps at most 3600 positions.
TEST_F(ResetParts, ASamplingRunStopsAt3600Samples) {
  // Walls closing in would hide the button and end the fight long before.
  for (const auto& wall : gm->ThornControllers) eng::Destroy(wall->gameObject());
  Drive(5.2, [](double) { return 0.0f; });
  ASSERT_TRUE(Shown());
  f.Frames(2 * 3600 + 300, 1.0 / 3.0);  // a sample every other frame of a third of a second
  EXPECT_TRUE(Shown());
  EXPECT_EQ(gm->ResetWatch().PlayerPositions().size(), 3600u);
}

TEST_F(ResetParts, ATruckThatCrossedMoreThanOneAndAHalfNeverGetsIt) {
  Drive(20, [](double t) { return static_cast<float>(0.4 * t); });  // 2 units every 5 s
  EXPECT_FALSE(Shown());
}

// A truck on its side or roof is stuck however it rocks or crawls there: the button comes after
// 5 s and stays, whatever the body's speed, until the truck stands again and drives off.
TEST_F(ResetParts, ATruckOnItsSideOrRoofGetsTheButtonAndKeepsItUntilItStandsAndDrivesOff) {
  // Walls closing in would hide the button and end the watch long before the last case.
  for (const auto& wall : gm->ThornControllers) eng::Destroy(wall->gameObject());
  auto crawl = [](double t) { return static_cast<float>(0.4 * t); };  // 2 units every 5 s
  for (const float tilt : {90.0f, -90.0f, 150.0f}) {
    SCOPED_TRACE(tilt);
    start = body->transform()->position();
    elapsed = 0;
    gm->Reset_ShowResetItemsButton_Coroutine();
    Drive(4.8, crawl, tilt);
    EXPECT_FALSE(Shown());
    Drive(0.4, crawl, tilt);
    ASSERT_TRUE(Shown());
    body->Rb->SetAngularVelocity(eng::Vector3(0, 0, 4));
    body->Rb->SetVelocity(eng::Vector3(2, 1, 0));
    Drive(2, crawl, tilt);
    EXPECT_TRUE(Shown()) << "rocking on its side is no driving off";
    body->Rb->SetAngularVelocity(eng::Vector3::zero());
    body->Rb->SetVelocity(eng::Vector3(2, 0, 0));
    body->transform()->SetRotation(eng::Quaternion::identity());
    f.Frames(3);
    EXPECT_FALSE(Shown());
  }
}

TEST_F(ResetParts, DrivingOffWhileShownHidesItAndStartsTheWatchAgain) {
  Drive(5.2, [](double) { return 0.0f; });
  ASSERT_TRUE(Shown());
  body->Rb->SetVelocity(eng::Vector3(2, 0, 0));
  f.Frames(3);
  EXPECT_FALSE(Shown());
  body->Rb->SetVelocity(eng::Vector3::zero());
  start = body->transform()->position();
  Drive(4.8, [](double) { return 0.0f; });
  EXPECT_FALSE(Shown());
  Drive(0.3, [](double) { return 0.0f; });
  EXPECT_TRUE(Shown());
}

TEST_F(ResetParts, MovingThornWallsHideItAndEndTheWatch) {
  ResetButton()->SetActive(true);
  gm->ThornControllers.front()->IsMove = true;
  Drive(5.2, [](double) { return 0.0f; });
  EXPECT_FALSE(Shown());
  gm->ThornControllers.front()->IsMove = false;
  Drive(12, [](double) { return 0.0f; });
  EXPECT_FALSE(Shown()) << "no new watch after the walls ended it";
}

TEST_F(ResetParts, APressPutsThePartsBackAndFreesThemAtTheNextPhysicsStep) {
  const eng::Vector3 begin = body->beginPosition;
  start = begin + eng::Vector3(3, 0, 0);
  body->transform()->SetPosition(start);
  gm->Reset_ShowResetItemsButton_Coroutine();
  Drive(5.2, [](double) { return 0.0f; });
  ASSERT_TRUE(Shown());
  gm->ResetItemsPositionAndRotationClicked();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(body->transform()->position(), begin);
  EXPECT_TRUE(body->Rb->isKinematic());
  const long long step = f.world->time().fixedStepCount;
  while (f.world->time().fixedStepCount == step) {
    EXPECT_TRUE(body->Rb->isKinematic());
    f.Frames(1);
  }
  EXPECT_FALSE(body->Rb->isKinematic());
  EXPECT_TRUE(gm->ResetWatch().IsWatching()) << "the watch starts again";
}

TEST_F(FightStart, TheResetButtonPressedOutsideAFightIsOnlyHidden) {
  StartGame(3);
  ResetButton()->SetActive(true);
  GameItem* part = GridSystem::Instance()->GetGameItemsOnGrid().front();
  const eng::Vector3 at = part->transform()->position();
  gm->ResetItemsPositionAndRotationClicked();
  EXPECT_FALSE(ResetButton()->activeSelf());
  EXPECT_EQ(part->transform()->position(), at);
  EXPECT_FALSE(gm->ResetWatch().IsWatching());
}

}  // namespace
