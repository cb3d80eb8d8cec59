// The fight start and the reset-parts button of the game manager.
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Joystick.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "foundation/ResetPartsWatch.hpp"
#include "foundation/SoundManager.hpp"
#include "foundation/VornVibrationManager.hpp"
#include "opponents/EnemyCharacterChanger.hpp"
#include "opponents/Boss1.hpp"
#include "opponents/Boss2.hpp"
#include "opponents/EnemyManager.hpp"
#include "opponents/LevelBackgroundManager.hpp"
#include "opponents/TiltManager.hpp"
#include "opponents/TrapManager.hpp"
#include "progression/BattleQuestManager.hpp"
#include "screens/SceneTransition.hpp"
#include "screens/TutorialController.hpp"
#include "screens/UIManager.hpp"
#include "services/AnalyticsManager.hpp"
#include "truck/camera/CameraManager.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/input/InputSystem.hpp"
#include "truck/driving/PlayerManager.hpp"
#include "truck/driving/TruckManager.hpp"

namespace Vornik {

using QV::Manager::CameraManager;
using QV::Manager::EnemyManager;
using QV::Manager::PlayerManager;

namespace {

constexpr int kMinPartsToFight = 2;
// Game-time seconds counted from CreateTruck, so the truck build falls within them.
constexpr double kTutorialAutoWinSeconds = 40;

// Any missing link, be it the side's record, its body or the object, gives null, and the caller's
// handle is then reset to nothing.
eng::Object* BodyObject(PlayerType side) {
  const QV::Truck::TruckManager* record = QV::Truck::TruckManager::OfSide(side);
  GameItem* body = record ? record->GetBody() : nullptr;
  return body ? body->gameObject() : nullptr;
}

}  // namespace

// ---- the press

void GameManager::FightButtonClicked() {
  // One fight a scene: the build screen's button may still be reached once the fight has begun.
  if (fightStarting_ || isFightLive_ || isGameOver_ || isGameCompleted_) return;
  GridSystem* grid = GridSystem::Instance();
  if (!grid) {
    eng::Log::Error("VORN| Fight pressed without a build grid in the scene; nothing happens");
    return;
  }
  // A ready-made build still flying onto the grid is no truck yet.
  if (grid->IsPlacingItems() || grid->GetItemsCount() < kMinPartsToFight) return;

  std::string levelId;
  // A quest's first press is spent on opening the upgrade panel: it marks the panel as opened and
  // returns before fightStarting_ is raised. The next press finds the mark and goes on to the
  // fight.
  if (BattleQuestManager::IsQuestEnable) {
    BattleQuestManager* quest = BattleQuestManager::Instance();
    if (!quest) {
      eng::Log::Error("VORN| Fight pressed in a battle quest without its manager; nothing happens");
      return;
    }
    // Read before the mark is set below, so the reward-type call and the branch both see the state
    // from before this press.
    const bool panelOpened = BattleQuestManager::IsUpgradePanelOpenedFirsttime();
    quest->SetUpgradeButtonRewardType(!panelOpened);
    if (!panelOpened) {
      BattleQuestManager::SetUpgradePanelOpenedFirsttime(true);
      UIManager::BattleQuest_FirstFightStartUpgradePanelOpenSendAnalytic();
      return;
    }
    // Text joined to text, not a sum: enemy ID 7 gives "1000007", while an ordinary level 7
    // reports "7".
    levelId = "100000" + std::to_string(quest->GetCurrentEnemyData().ID);
  } else {
    levelId = std::to_string(JsonDataSaveLoadManager::CurrentLevelNo());
  }

  // Raised before the fade so that a second press during it is refused at the top. It must drop
  // again on every way out: a refused fade, built trucks or an abandoned build. Left raised, it
  // would block the Fight button for the rest of the scene.
  fightStarting_ = true;
  // Shared by both paths below: run at once without a screen fade, or as the listener once the
  // screen is covered. CreateTruck can clear fightStarting_ before it returns, which is why the
  // flag is tested again.
  auto startFight = [this] {
    CreateTruck();
    // A build that gave up at once is back in build mode, where no tilt road belongs.
    if (fightStarting_) {
      FightStep("TiltManager::OpenRandomTiltRoad");
      TiltManager::OpenRandomTiltRoad();
    }
  };
  SceneTransition* transition = SceneTransition::Instance();
  if (!transition) {
    eng::Log::Warning("VORN| No screen fade in the scene; the fight starts at once");
    FightStep("AnalyticsManager::SendBattleStart");
    AnalyticsManager::SendBattleStart(levelId);
    startFight();
    return;
  }
  // A refused fade-out drops the listener with it, so no later fade-out builds the trucks.
  transition->OnFadeOutCompleteCallback.AddListener(this, startFight);
  if (!SceneTransition::FadeOut()) {
    fightStarting_ = false;
    eng::Log::Warning("VORN| The fight cannot start while the screen fades in");
    return;
  }
  FightStep("SceneTransition::FadeOut");
  // Sent once the fade-out runs, so a refused press reports no battle.
  FightStep("AnalyticsManager::SendBattleStart");
  AnalyticsManager::SendBattleStart(levelId);
}

// ---- the truck build

void GameManager::CreateTruck() {
  // Only the level-0 fight of a first game is walled in and won automatically. Missing walls are
  // logged, and the timer still starts.
  if (JsonDataSaveLoadManager::CurrentLevelNo() == 0 && !IsNewGameUnlocked()) {
    FightStep("TutorialController::Walls");
    if (TutorialController* tutorial = Tutorial.Get()) {
      for (const auto& wall : tutorial->Walls)
        if (eng::Object* object = wall.Get()) object->SetActive(true);
    } else {
      eng::Log::Warning("VORN| The tutorial fight has no walls in the scene");
    }
    // The handle is kept so an abandoned build can stop the timer. Otherwise a fight begun 10 s
    // after an abandoned one would be won by the old timer after only 30 s.
    autoWinRoutine_ = StartCallEventCoroutine(eng::WaitForSeconds(kTutorialAutoWinSeconds), [this] { WinTheFight(); });
  }

  // Step names here are reported before the manager is looked up, so the record holds them even
  // when the scene has no such manager. The start routine differs: its Run reports only calls that
  // were made.
  FightStep("CameraManager::SetCameraClearFlagsToSolidColor");
  if (CameraManager* camera = CameraManager::Instance()) camera->SetCameraClearFlagsToSolidColor();

  FightStep("GridSystem::CreateTruck");
  // The builder must call one of these two to finish: both clear fightStarting_, and one goes on
  // into the fight while the other returns to the build screen.
  auto onCompleted = [this] { OnTrucksBuilt(); };
  auto onAbandoned = [this] { OnTruckBuildAbandoned(); };
  // An assigned truckBuilder takes precedence over the grid. With neither, the build is abandoned
  // on the spot.
  if (truckBuilder) {
    StartCoroutine(truckBuilder(onCompleted, onAbandoned));
  } else if (GridSystem* grid = GridSystem::Instance()) {
    StartCoroutine(grid->CreateTruck(onCompleted, onAbandoned));
  } else {
    eng::Log::Error("VORN| No build grid to build the trucks from; back to the build screen");
    OnTruckBuildAbandoned();
  }

  FightStep("VornVibrationManager::Vibrate");
  VornVibrationManager::Vibrate(VornVibrationManager::VibrationType::Fight);
}

// Stops the auto-win timer, hides the walls that CreateTruck showed and lowers fightStarting_, so
// Fight can be pressed again.
void GameManager::OnTruckBuildAbandoned() {
  fightStarting_ = false;
  FightStep("GameManager::OnTruckBuildAbandoned");
  // Fights outside the tutorial start no timer, so there may be nothing to stop.
  if (autoWinRoutine_.IsRunning()) StopCoroutine(autoWinRoutine_);
  if (TutorialController* tutorial = Tutorial.Get())
    for (const auto& wall : tutorial->Walls)
      if (eng::Object* object = wall.Get()) object->SetActive(false);
  // The build screen and the grid were left as they were; only the fade covers them.
  SceneTransition::FadeIn();
}

// First half of the switch into the fight: stage, camera, menu, flags and start values are set in
// one go, while the screen is still covered if a fade ran. Physics and the fade-in wait for
// FightStartAtEndOfFrame.
void GameManager::OnTrucksBuilt() {
  fightStarting_ = false;
  PlayerBody.Reset(BodyObject(PlayerType::Player));
  EnemyBody.Reset(BodyObject(PlayerType::Enemy));

  FightStep("GameManager::SetupFightEnvironment");
  SetupFightEnvironment();

  FightStep("InputSystem::GetJoystick");
  if (eng::ui::Joystick* joystick = VornInput::InputSystem::GetJoystick())
    joystick->gameObject()->SetActive(true);
  else
    eng::Log::Warning("VORN| The fight screen has no joystick; the truck cannot be driven");

  // May be null; the pointer is used again further down for the fight camera.
  CameraManager* camera = CameraManager::Instance();
  FightStep("CameraManager::SetOrtographicCamera");
  if (camera) camera->SetOrtographicCamera(false);

  FightStep("UIManager::OpenGameMenu");
  if (UIManager* ui = UIManager::Instance()) ui->OpenGameMenu();

  FightStep("IsFightLive");
  // False passes the level gate in SetIsGridLive on either branch, so build mode is off at any
  // level before the fight flag goes up.
  SetIsGridLive(false);
  isFightLive_ = true;

  const int levelNo = JsonDataSaveLoadManager::CurrentLevelNo();
  // A first game has no thorns on levels ending in 0 or 5: 15 % 10 is 5 and 20 % 10 is 0, while 12
  // % 10 is 2 and keeps them. New game+ drops this exception, but the developer option must be on
  // in either case.
  const bool thornsLevel = IsNewGameUnlocked() || (levelNo % 10 != 0 && levelNo % 10 != 5);
  const bool thorns = DeveloperOptions::Value().IsThornsEnable && thornsLevel;
  FightStep(thorns ? "LevelBackgroundManager::PlayThorn" : "LevelBackgroundManager::DisableThorn");
  if (LevelBackgroundManager* stage = LevelBackgroundManager::Instance()) {
    if (thorns)
      stage->PlayThorn();
    else
      stage->DisableThorn(false);
  }

  FightStep("CameraManager::SetFightCamera");
  // SetFightCamera is itself a routine, so it needs StartCoroutine to run, and the steps below do
  // not wait for it to finish.
  if (camera) StartCoroutine(camera->SetFightCamera());

  FightStep("GameManager::ChangeGameColorToBlue");
  ChangeGameColorToBlue();

  EnemyCharacterChanger* pilot = EnemyCharacterChanger::Instance();
  // The quest's character is put in before the icon step, so the icon is set after the change.
  if (BattleQuestManager::IsQuestEnable) {
    FightStep("EnemyCharacterChanger::SelectCharacter");
    if (pilot && BattleQuestManager::Instance()) pilot->SelectCharacter(BattleQuestManager::Instance()->GetCharacter());
  }
  FightStep("EnemyCharacterChanger::SetCurrentEnemyICon");
  if (pilot) pilot->SetCurrentEnemyICon();

  FightStep("GameManager::GetAllItemsHealth");
  // Time, health and coins are recorded together as the fight's baseline. GetAllItemsHealth(true)
  // is called for the start values it stores; its empty result is ignored. Without a saved record
  // the coins start from 0.
  beginTime = eng::Time::timeSinceLevelLoad();
  GetAllItemsHealth(true);
  const auto& game = JsonDataSaveLoadManager::GameData;
  startCoin = game ? game->CoinData.Coin : 0;

  FightStep("WaitForEndOfFrame");
  StartCallEventCoroutine(eng::WaitForEndOfFrame(), [this] { FightStartAtEndOfFrame(); });
}

// Second half of the fight start, run once the frame that built the trucks has ended. The order
// matters: poses are saved, then physics is released, and the screen is uncovered last.
void GameManager::FightStartAtEndOfFrame() {
  FightStep("GameItem::SaveInitializePositions");
  // Must come before the parts become dynamic; otherwise physics could already have moved them,
  // and the reset button would bring back shifted poses.
  GameItem::SaveInitializePositions();
  FightStep("GameManager::Reset_ShowResetItemsButton_Coroutine");
  Reset_ShowResetItemsButton_Coroutine();
  FightStep("PlayerManager::MakeItemsPhysicsDynamic");
  PlayerManager::MakeItemsPhysicsDynamic();
  FightStep("EnemyManager::MakeItemsPhysicsDynamic");
  EnemyManager::MakeItemsPhysicsDynamic();
  FightStep("PlayerManager::SetupTruckShapeToTruck");
  PlayerManager::SetupTruckShapeToTruck();
  FightStep("EnemyManager::SetupTruckShapeToTruck");
  EnemyManager::SetupTruckShapeToTruck();
  if (!BattleQuestManager::IsQuestEnable) {
    FightStep("Boss::Play");
    PlayRobotBosses();
  }
  if (SoundManager* sound = SoundManager::Instance()) {
    FightStep("SoundManager::PlaySound");
    sound->PlaySound(SoundType::StartFight, SoundWeaponType::None);
  }
  // This flag outlived the scene reload so that the start routine could open the quest panel. It
  // is cleared now that the fight has begun, so the next load does not open the panel because of
  // it.
  if (BattleQuestManager::IsNextBattleButtonClicked) {
    FightStep("BattleQuestManager::DisableNextBattleButtonClicked");
    BattleQuestManager::DisableNextBattleButtonClicked();
  }
  FightStep("SceneTransition::FadeIn");
  SceneTransition::FadeIn();
  eng::Log::Info("VORN| The fight is live: " + std::to_string(PlayerManager::PlayerItems().size()) +
                 " player parts against " + std::to_string(EnemyManager::EnemyItems().size()) + " enemy parts");
}

// Either boss may be absent, and each one present is started.
void GameManager::PlayRobotBosses() {
  const EnemyManager* enemy = EnemyManager::Instance();
  if (!enemy) return;
  if (Boss1* boss = enemy->GetBoss1()) boss->Play();
  if (Boss2* boss = enemy->GetBoss2()) boss->Play();
}

// Picks the stage and decides whether traps show. A quest takes the arena with traps off, whatever
// the level number. Without a stage nothing changes, the traps included.
void GameManager::SetupFightEnvironment() {
  LevelBackgroundManager* stage = LevelBackgroundManager::Instance();
  if (!stage) {
    eng::Log::Warning("VORN| No level background in the scene; the fight keeps the build stage");
    return;
  }
  TrapManager* traps = TrapManager::Instance();
  eng::Object* trapHolder = traps ? traps->TrapHolder.Get() : nullptr;
  if (BattleQuestManager::IsQuestEnable) {
    stage->EnableArena();
    if (trapHolder) trapHolder->SetActive(false);
    return;
  }
  const int levelNo = JsonDataSaveLoadManager::CurrentLevelNo();
  // Levels 10, 20, 30 and so on use the arena. The first test keeps level 0 out, since 0 % 10 is
  // also 0.
  if (levelNo > 9 && levelNo % 10 == 0) {
    stage->EnableArena();
  } else {
    stage->isArenaEnable = false;
    stage->SetBackground(LevelBackgroundManager::BackgroundType::Default);
  }
  // Looked up after the arena or background has been chosen, so the traps follow the state that
  // choice leaves. A missing place object turns them off.
  const eng::Object* place = stage->place.Get();
  if (trapHolder) trapHolder->SetActive(place && place->activeSelf());
}

void GameManager::ChangeGameColorToBlue() {
  if (CameraManager* camera = CameraManager::Instance()) camera->SetCameraColorToBlue();
  if (OceanMat) OceanMat->SetColor("_Color", BlueColorOfOcean);
}

// Empty handles add nothing, so parts that are gone lower the total. A side without a body counts
// 0 for it.
std::string GameManager::GetAllItemsHealth(bool setStartHP) {
  auto health = [](const GameItemList& parts, int& total, int& body) {
    float sum = 0;
    for (const auto& part : parts)
      if (const GameItem* item = part.Get()) sum += item->Health;
    const GameItem* bodyPart = FirstBody(parts);
    // Rounded down once, after summing: two parts at 10.6 give 21, not 20.
    total = static_cast<int>(sum);
    body = bodyPart ? static_cast<int>(bodyPart->Health) : 0;
  };
  int player = 0, playerBody = 0, enemy = 0, enemyBody = 0;
  health(PlayerManager::PlayerItems(), player, playerBody);
  health(EnemyManager::EnemyItems(), enemy, enemyBody);
  if (setStartHP) {
    startPlayerHP = player;
    start_player_body_HP = playerBody;
    startEnemyHP = enemy;
    start_enemy_body_HP = enemyBody;
    return "";
  }
  // Whole percent, rounded down: 150 left of 400 gives 15000 / 400 = 37. A start value of 0
  // reports 0 instead of dividing by zero.
  auto percent = [](int value, int start) { return start == 0 ? 0 : value * 100 / start; };
  return std::to_string(percent(player, startPlayerHP)) + ";" +
         std::to_string(percent(playerBody, start_player_body_HP)) + ";" +
         std::to_string(percent(enemy, startEnemyHP)) + ";" + std::to_string(percent(enemyBody, start_enemy_body_HP));
}

// ---- the win button

void GameManager::WinTheFight() {
  // Over a copy, each part once: a death that does not leave the list cannot hold the main thread.
  const GameItemList parts = EnemyManager::EnemyItems();
  for (const auto& part : parts) {
    // Checked before each part because a kill can end the fight, and the rest are then left alone.
    // It also makes the call do nothing when no fight is live, as when the tutorial timer runs out
    // after the end.
    if (!isFightLive_) return;
    // An earlier kill in this loop may already have destroyed or killed this part. Taking its
    // whole remaining health sends the death through the ordinary damage call.
    if (GameItem* item = part.Get(); item && !item->IsDie)
      item->DecreaseHealth("CHEATS_win_button", item->Health, false);
  }
}

// ---- the reset-parts button

GameItem* GameManager::FirstBody(const GameItemList& parts) {
  // List order decides when there are several bodies; handles whose part is gone are passed over.
  for (const auto& part : parts)
    if (GameItem* item = part.Get(); item && item->Type == GameItemTypeEnum::Body) return item;
  return nullptr;
}

// Made on first use: a watch already on this object is taken over, otherwise one is added. Its
// link back to this manager is set before the handle is cached, so callers get a watch that knows
// its game.
ResetPartsWatch& GameManager::ResetWatch() {
  if (!resetWatch_) {
    ResetPartsWatch* watch = GetComponent<ResetPartsWatch>();
    if (!watch) watch = gameObject()->AddComponent<ResetPartsWatch>();
    watch->game.Reset(this);
    resetWatch_.Reset(watch);
  }
  return *resetWatch_;
}

void GameManager::Reset_ShowResetItemsButton_Coroutine() { ResetWatch().Restart(); }

void GameManager::ResetItemsPositionAndRotationClicked() { ResetWatch().ResetParts(); }

}  // namespace Vornik
