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
#include "truck/CameraManager.hpp"
#include "truck/GridSizeManager.hpp"
#include "truck/GridSystem.hpp"
#include "truck/PanelDataManager.hpp"
#include "truck/PlayerManager.hpp"

namespace Vornik {

using QV::Manager::CameraManager;
using QV::Manager::EnemyManager;
using QV::Manager::LevelManager;
using QV::Manager::PlayerManager;
using Tutorial::VornTutorialManager;

bool GameManager::IsNewGameUnlocked() { return eng::Storage::GetInt(newGameKey, -1) == 5; }

float GameManager::GetTruckShapeAdditionalOffsetPercent() {
  const GameManager* self = Instance();
  return self ? self->truckShapeAdditionalOffsetPercent : 0.25f;
}

void GameManager::SetIsGridLive(bool value) {
  const auto& game = JsonDataSaveLoadManager::GameData;
  const int levelNo = game && game->CurrentLevelData ? game->CurrentLevelData->LevelNO : 0;
  if (IsNewGameUnlocked() || levelNo >= itemsPanelEnableLevel)
    isGridLive_ = value;
  else
    isGridLive_ = value && UseOldVersionPanel;
}

void GameManager::SetLevelLabels(const std::string& text) {
  levelLabelText_ = text;
  for (auto& label : levelNoTMPs)
    if (label) label(text);
}

void GameManager::Start() { StartCoroutine(StartRoutine()); }

eng::Routine GameManager::StartRoutine() {
  auto& game = JsonDataSaveLoadManager::GameData;
  if (!game) {
    // Only a game scene started on its own (developer runs, tests) gets here.
    eng::Log::Warning("VORN| The game scene started before the saved game was read; reading it now");
    JsonDataSaveLoadManager::LoadGameDataFromJsonFile();
  }
  const bool NG = IsNewGameUnlocked();

  Step("Application::SetTargetFrameRate");
  eng::Application::SetTargetFrameRate(240);

  if (auto* details = NewDetailController::Instance()) {
    Step("NewDetailController::LoadData");
    details->LoadData();
  }

  if (!game->CurrentLevelData || game->CurrentLevelData->LevelNO == 0) {
    Step("LevelData::New");
    game->CurrentLevelData = LevelData(0, 0, 0);
  }
  const int L = game->CurrentLevelData->LevelNO;

  if (L == itemsPanelEnableLevel && !NG) {
    Step("VornTutorialManager::CheckTutorialDoAction");
    VornTutorialManager::CheckTutorialDoAction(
        L, [](bool hasTutorial, bool isDone) { return hasTutorial && !isDone; },
        [] {
          auto& record = *JsonDataSaveLoadManager::GameData;
          record.GridData = GameItemsGridData(false);
          for (GamePanelButtonData& entry : record.Panel.Data) {
            entry.CurrentItemsCount = entry.MaxItemsCount;
            entry.HasNotificationIcon = true;
          }
        });
  }

  if (!NG && !UseOldVersionPanel && L <= presetLoadOnStartEndLevelNo) {
    Step("PlayerManager::LoadPreset");
    PlayerManager::LoadPreset();
    DebugExtensions::Log("Load Preset Called", eng::Color::red());
    Step("WaitForEndOfFrame");
    co_await eng::WaitForEndOfFrame();
  }

  if (auto* upgrades = UpgradeManagerVAR2::Instance()) {
    Step("UpgradeManagerVAR2::LoadData");
    upgrades->LoadData();
  }
  if (auto* panel = PanelDataManager::Instance()) {
    Step("PanelDataManager::LoadData");
    panel->LoadData();
  }
  if (auto* map = MapManager::Instance()) {
    Step("MapManager::Setup");
    map->Setup();
  }
  if (L >= 1) {
    if (auto* gridSize = GridSizeManager::Instance()) {
      Step("GridSizeManager::LoadData");
      gridSize->LoadData();
    }
  }
  if (auto* camera = CameraManager::Instance()) {
    Step("CameraManager::Setup");
    camera->Setup();
  }
  if (auto* balance = AutoBalanceManager::Instance()) {
    Step("AutoBalanceManager::LoadData");
    balance->LoadData();
  }
  if (L >= battleQuestEnableLevel) {
    if (auto* quest = BattleQuestManager::Instance()) {
      Step("BattleQuestManager::Load");
      quest->Load();
    }
  }
  if (auto* grid = GridSystem::Instance()) {
    Step("GridSystem::CreateGridSystem");
    grid->CreateGridSystem();
  }
  Step("LevelManager::LoadLevel");
  LevelManager::LoadLevel();
  Step("VornTutorialManager::TryShowTutorial");
  VornTutorialManager::TryShowTutorial(L);

  Step("LevelLabels");
  const int savedLevel = game->CurrentLevelData->LevelNO;
  SetLevelLabels(L == itemsPanelEnableLevel ? std::string("Tutorial") : "Level " + std::to_string(savedLevel));

  if (auto* enemy = EnemyManager::Instance()) {
    Step("EnemyManager::CreateEnemyTruck");
    enemy->CreateEnemyTruck();
  }
  if (auto* pilot = EnemyCharacterChanger::Instance()) {
    if (savedLevel > 5 || NG) {
      Step("EnemyCharacterChanger::ChangeToRandomCharacter");
      pilot->ChangeToRandomCharacter();
    }
    Step("EnemyCharacterChanger::SetCurrentEnemyICon");
    pilot->SetCurrentEnemyICon();
  }

  isFightLive_ = false;
  Step("WaitForEndOfFrame");
  co_await eng::WaitForEndOfFrame();

  // A level without a selected pilot or skin reports the starting ones.
  std::string pilotId = "Pilot_0";
  std::string skinId = "Skin_0";
  if (L > 0) {
    if (auto* upgrades = UpgradeManagerVAR2::Instance()) {
      Step("UpgradeManagerVAR2::SetupItemsOnScene");
      upgrades->SetupItemsOnScene();
    }
    if (NG || L >= upgradePanelEnableLevel) {
      auto* rows = UpgradePanelButtonsManager::Instance();
      auto* panel = PanelDataManager::Instance();
      if (rows && panel) {
        Step("UpgradePanelButtonsManager::SetupUpgradeButtonsUI");
        std::vector<GameItemTypeEnum> unlockOrder;
        if (auto* details = NewDetailController::Instance())
          for (const auto& detail : details->detailItems) unlockOrder.push_back(detail.ItemType);
        rows->SetupUpgradeButtonsUI(panel->GetPanelWithDefaultOrderButtonsData(unlockOrder), true);
      }
    }
    if (auto* shop = ShopManager::Instance()) {
      Step("ShopManager::LoadData");
      shop->LoadData();
      if (auto pilot = shop->SelectedRewardType(ShopData::ShopItemTypeEnum::Pilot)) pilotId = AdRewardTypeName(*pilot);
      if (auto skin = shop->SelectedRewardType(ShopData::ShopItemTypeEnum::Skin)) skinId = AdRewardTypeName(*skin);
    }
  }

  Step("AnalyticsManager::SendLevelStart");
  AnalyticsManager::SendLevelStart(pilotId, skinId, BattleQuestManager::IsQuestEnable);

  if (auto* quest = BattleQuestManager::Instance()) {
    Step("BattleQuestManager::SetPlayerCharacter");
    quest->SetPlayerCharacter();
    Step("BattleQuestManager::SetCharacters");
    quest->SetCharacters();
  }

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
  SceneTransition* transition = SceneTransition::Instance();
  if (!transition) {
    eng::World::Current().LoadScene(kGameSceneName);
    return;
  }
  // Registered only for a fade-out that starts: a refused one would leave the listener waiting for
  // the next fade-out (the fight's), which would then also reload the level.
  const void* key = this;
  transition->OnFadeOutCompleteCallback.AddListener(key, [] { eng::World::Current().LoadScene(kGameSceneName); });
  if (!SceneTransition::FadeOut()) {
    transition->OnFadeOutCompleteCallback.RemoveListeners(key);
    eng::Log::Warning("VORN| The level cannot be reloaded while the screen fades in");
  }
}

}  // namespace Vornik
