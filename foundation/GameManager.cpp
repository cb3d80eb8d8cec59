/*
 * Gates level features, brings the managers of a freshly loaded game scene into their start state,
 * and reloads that scene. Start launches one coroutine that walks through saved data, preset,
 * grid, level, enemy, shop, analytics and fade-in, in that order. Steps on scene managers go
 * through Run, which skips an absent manager and lets the rest continue. The saved game record is
 * the state the steps share, so it is loaded and given a current level before anything reads the
 * level number.
 */
#include "foundation/GameManager.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Storage.hpp"
#include "engine/core/World.hpp"
#include "foundation/AutoBalanceManager.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "foundation/LevelManager.hpp"
#include "opponents/EnemyCharacterChanger.hpp"
#include "opponents/EnemyManager.hpp"
#include "progression/BattleQuestManager.hpp"
#include "progression/MapManager.hpp"
#include "progression/NewDetailController.hpp"
#include "progression/ShopManager.hpp"
#include "progression/UpgradeManagerVAR2.hpp"
#include "progression/UpgradePanelButtonsManager.hpp"
#include "screens/SceneTransition.hpp"
#include "screens/VornTutorialManager.hpp"
#include "services/AnalyticsManager.hpp"
#include "truck/camera/CameraManager.hpp"
#include "truck/build/GridSizeManager.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/inventory/PanelDataManager.hpp"
#include "truck/driving/PlayerManager.hpp"

namespace Vornik {

using QV::Manager::CameraManager;
using QV::Manager::EnemyManager;
using QV::Manager::LevelManager;
using QV::Manager::PlayerManager;
using Tutorial::VornTutorialManager;

// A missing key reads as -1, so a fresh install counts as a first game. Only the exact stored
// value 5 unlocks.
bool GameManager::IsNewGameUnlocked() { return eng::Storage::GetInt(newGameKey, -1) == kNewGameUnlocked; }

// Callable without a game manager in the scene: it then returns 0.25, the same as the field's
// default.
float GameManager::GetTruckShapeAdditionalOffsetPercent() {
  const GameManager* self = Instance();
  return self ? self->truckShapeAdditionalOffsetPercent : 0.25f;
}

void GameManager::SetIsGridLive(bool value) {
  // With the default gate of 11, SetIsGridLive(true) at level 10 of a first game stores false
  // unless UseOldVersionPanel is set; at level 11 it stores true. Passing false stores false on
  // both branches.
  if (IsNewGameUnlocked() || JsonDataSaveLoadManager::CurrentLevelNo() >= itemsPanelEnableLevel)
    isGridLive_ = value;
  else
    isGridLive_ = value && UseOldVersionPanel;
}

// The text is kept first, so LevelLabelText() works even with no labels. Empty std::function
// entries are skipped because calling one throws.
void GameManager::SetLevelLabels(const std::string& text) {
  levelLabelText_ = text;
  for (auto& label : levelNoTMPs)
    if (label) label(text);
}

void GameManager::Start() {
  // Set before the routine starts, since parts take their skin from this manager's current one.
  CurrentSkinType = SavedSkinType();
  StartCoroutine(StartRoutine());
}

eng::Routine GameManager::StartRoutine() {
  // A reference, not a copy: after the load below assigns the static pointer, this name sees the
  // loaded record, where a copy would still be null.
  auto& game = JsonDataSaveLoadManager::GameData;
  if (!game) {
    // Only a game scene started on its own (developer runs, tests) gets here.
    eng::Log::Warning("VORN| The game scene started before the saved game was read; reading it now");
    JsonDataSaveLoadManager::LoadGameDataFromJsonFile();
  }
  const bool NG = IsNewGameUnlocked();

  Step("Application::SetTargetFrameRate");
  eng::Application::SetTargetFrameRate(240);

  Run<NewDetailController>("NewDetailController::LoadData", [](auto& details) { details.LoadData(); });

  // Guarantees that CurrentLevelData can be dereferenced from here on. A record at level 0 also
  // gets a fresh entry, dropping what the old one held.
  if (!game->CurrentLevelData || game->CurrentLevelData->LevelNO == 0) {
    Step("LevelData::New");
    game->CurrentLevelData = LevelData(0, 0, 0);
  }
  const int L = game->CurrentLevelData->LevelNO;

  // The record is edited before the panel and grid steps further down run. It happens only while
  // the tutorial exists and is not done, so later visits to this level keep the player's own grid
  // and counts.
  if (L == itemsPanelEnableLevel && !NG) {
    Step("VornTutorialManager::CheckTutorialDoAction");
    VornTutorialManager::CheckTutorialDoAction(
        L, [](bool hasTutorial, bool isDone) { return hasTutorial && !isDone; },
        [] {
          auto& record = *JsonDataSaveLoadManager::GameData;
          record.GridData = GameItemsGridData(false);
          for (GamePanelButtonData& entry : record.Panel.Data) {
            // Refills the inventory to match the emptied grid: an entry at 1 of 4 goes back to 4.
            entry.CurrentItemsCount = entry.MaxItemsCount;
            entry.HasNotificationIcon = true;
          }
        });
  }

  // With the defaults this covers levels 0 to 10 of a first game, ending just below the
  // items-panel level 11 handled above.
  if (!NG && !UseOldVersionPanel && L <= presetLoadOnStartEndLevelNo) {
    Step("PlayerManager::LoadPreset");
    PlayerManager::LoadPreset();
    DebugExtensions::Log("Load Preset Called", eng::Color::red());
    Step("WaitForEndOfFrame");
    // Only the preset path yields here; otherwise the load steps below follow without a wait.
    co_await eng::WaitForEndOfFrame();
  }

  Run<UpgradeManagerVAR2>("UpgradeManagerVAR2::LoadData", [](auto& upgrades) { upgrades.LoadData(); });
  Run<PanelDataManager>("PanelDataManager::LoadData", [](auto& panel) { panel.LoadData(); });
  Run<MapManager>("MapManager::Setup", [](auto& map) { map.Setup(); });
  // Level 0 goes without this step. It stands before CreateGridSystem, so the size data is loaded
  // by the time the grid is made.
  if (L >= 1) Run<GridSizeManager>("GridSizeManager::LoadData", [](auto& gridSize) { gridSize.LoadData(); });
  Run<CameraManager>("CameraManager::Setup", [](auto& camera) { camera.Setup(); });
  Run<AutoBalanceManager>("AutoBalanceManager::LoadData", [](auto& balance) { balance.LoadData(); });
  if (L >= battleQuestEnableLevel)
    Run<BattleQuestManager>("BattleQuestManager::Load", [](auto& quest) { quest.Load(); });
  Run<GridSystem>("GridSystem::CreateGridSystem", [](auto& grid) { grid.CreateGridSystem(); });
  Step("LevelManager::LoadLevel");
  LevelManager::LoadLevel();
  Step("VornTutorialManager::TryShowTutorial");
  VornTutorialManager::TryShowTutorial(L);

  Step("LevelLabels");
  // Read again because LoadLevel has run since L was copied. The label shows this value, while
  // most gates keep using L.
  const int savedLevel = game->CurrentLevelData->LevelNO;
  SetLevelLabels(L == itemsPanelEnableLevel ? std::string("Tutorial") : "Level " + std::to_string(savedLevel));

  Run<EnemyManager>("EnemyManager::CreateEnemyTruck", [](auto& enemy) { enemy.CreateEnemyTruck(); });
  // A first game gets a random enemy character from level 6. The icon step follows, so it runs
  // after any change of character.
  if (savedLevel > 5 || NG) {
    Run<EnemyCharacterChanger>("EnemyCharacterChanger::ChangeToRandomCharacter",
                               [](auto& pilot) { pilot.ChangeToRandomCharacter(); });
  }
  Run<EnemyCharacterChanger>("EnemyCharacterChanger::SetCurrentEnemyICon",
                             [](auto& pilot) { pilot.SetCurrentEnemyICon(); });

  isFightLive_ = false;
  Step("WaitForEndOfFrame");
  co_await eng::WaitForEndOfFrame();

  // A level without a selected pilot or skin reports the starting ones.
  std::string pilotId = "Pilot_0";
  std::string skinId = "Skin_0";
  // Level 0 sets up no upgrades, rows or shop, so its analytics report "Pilot_0" and "Skin_0".
  if (L > 0) {
    Run<UpgradeManagerVAR2>("UpgradeManagerVAR2::SetupItemsOnScene",
                            [](auto& upgrades) { upgrades.SetupItemsOnScene(); });
    if (NG || L >= upgradePanelEnableLevel) {
      // Run serves one manager, but this step needs two, so the lookup is spelled out and the step
      // is reported only once the rows are set up. Without NewDetailController the unlock order is
      // just empty.
      const char* step = "UpgradePanelButtonsManager::SetupUpgradeButtonsUI";
      auto* rows = Present<UpgradePanelButtonsManager>("UpgradePanelButtonsManager", step);
      auto* panel = Present<PanelDataManager>("PanelDataManager", step);
      if (rows && panel) {
        std::vector<GameItemTypeEnum> unlockOrder;
        if (auto* details = Present<NewDetailController>("NewDetailController", step))
          for (const auto& detail : details->detailItems) unlockOrder.push_back(detail.ItemType);
        rows->SetupUpgradeButtonsUI(panel->GetPanelWithDefaultOrderButtonsData(unlockOrder), true);
        Step(step);
      }
    }
    // Capturing by reference works because Run makes the call before returning. LoadData must come
    // before the selections are asked for.
    Run<ShopManager>("ShopManager::LoadData", [&pilotId, &skinId](auto& shop) {
      shop.LoadData();
      if (auto pilot = shop.SelectedRewardType(ShopData::ShopItemTypeEnum::Pilot)) pilotId = AdRewardTypeName(*pilot);
      if (auto skin = shop.SelectedRewardType(ShopData::ShopItemTypeEnum::Skin)) skinId = AdRewardTypeName(*skin);
    });
  }

  Step("AnalyticsManager::SendLevelStart");
  AnalyticsManager::SendLevelStart(pilotId, skinId, BattleQuestManager::IsQuestEnable);

  Run<BattleQuestManager>("BattleQuestManager::SetPlayerCharacter", [](auto& quest) { quest.SetPlayerCharacter(); });
  Run<BattleQuestManager>("BattleQuestManager::SetCharacters", [](auto& quest) { quest.SetCharacters(); });

  // The lost-ad flag is used up here; the next-battle flag stays set until the fight start clears
  // it.
  if (BattleQuestManager::IsNextBattleButtonClicked || BattleQuestManager::IsBattleLostAdCompleted) {
    BattleQuestManager::IsBattleLostAdCompleted = false;
    Step("GameManager::OpenBattleQuestPanel");
    StartCallEventCoroutine(eng::WaitForSeconds(0.2), [this] { OpenBattleQuestPanel(); });
  }

  Step("SceneTransition::FadeIn");
  SceneTransition::FadeIn();
}

void GameManager::OpenBattleQuestPanel() {}

void GameManager::ReloadScene() {
  // Next, retry and the fight's reload button all end here; the first accepted press wins, so a
  // second one before the screen is covered loads nothing twice.
  if (reloadRequested_) return;
  SceneTransition* transition = SceneTransition::Instance();
  if (!transition) {
    reloadRequested_ = true;
    eng::World::Current().LoadScene(kGameSceneName);
    return;
  }
  // Added before FadeOut so the completion finds its listener. The flag is raised only for an
  // accepted fade, so a refused press can be repeated.
  transition->OnFadeOutCompleteCallback.AddListener(this, [] { eng::World::Current().LoadScene(kGameSceneName); });
  if (SceneTransition::FadeOut())
    reloadRequested_ = true;
  else
    eng::Log::Warning("VORN| The level cannot be reloaded while the screen fades in");
}

}  // namespace Vornik
