// The end of a fight: the loss with its relief for the next attempt, the win with its rewards and
// the next level, the coins for enemy parts, and the developer fast win. Both ends write the saved
// game at once, and so does every claim on the win screen, so a crash on the win or lose screen or
// on the map keeps what the fight gave and took.
#include <algorithm>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Storage.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Particles.hpp"
#include "foundation/AutoBalanceManager.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "foundation/ResetPartsWatch.hpp"
#include "foundation/SoundManager.hpp"
#include "foundation/VornVibrationManager.hpp"
#include "opponents/EnemyCharacterChanger.hpp"
#include "opponents/EnemyManager.hpp"
#include "progression/BattleQuestManager.hpp"
#include "progression/CoinManager.hpp"
#include "progression/MapManager.hpp"
#include "progression/ShopManager.hpp"
#include "progression/UpgradeManagerVAR2.hpp"
#include "screens/RewardMultiplier.hpp"
#include "screens/UIManager.hpp"
#include "services/AnalyticsManager.hpp"
#include "truck/camera/CameraManager.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/inventory/PanelDataManager.hpp"

namespace Vornik {

using QV::Manager::CoinManager;
using QV::Manager::EnemyManager;

namespace {

constexpr double kLoseScreenDelay = 1;     // seconds of game time from the loss to the lose screen
constexpr double kWinParticlesDelay = 1;   // from the win to the win effects
constexpr double kWinScreenDelay = 0.5;    // from the win effects to the win screen
constexpr double kFastWinReloadDelay = 2;  // from a developer fast win to the next level's load
constexpr const char* kStickColliderTag = "Stick Collider";

// Points into the loaded record, which the save manager keeps, or is null when none is loaded.
// Writes through it change the game in memory and reach the disk with the next SaveNow, so the
// callers here change the record first and save last.
JsonData* Game() {
  auto& game = JsonDataSaveLoadManager::GameData;
  return game ? &*game : nullptr;
}

void PlaySound(SoundType type) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(type, SoundWeaponType::None);
}

// Without a map the win still runs to its end: the rewards are given and the game is saved, but
// the level is not unlocked.
void UnlockTheNextLevel() {
  if (MapManager* map = MapManager::Instance())
    map->UnlockTheNextLevel();
  else
    eng::Log::Error("VORN| No chapter map in the scene; the next level is not unlocked");
}

}  // namespace

// ---- the loss

void GameManager::GameOver() {
  // The first end of a fight counts. GameOver and GameCompleted test both flags before doing
  // anything, so a second loss, or a win that comes after the loss, adds no relief, plays no sound
  // and sends no report.
  if (isGameCompleted_ || isGameOver_) return;
  isFightLive_ = false;
  isGameOver_ = true;
  StopResetItemsWatch();

  JsonData* game = Game();
  if (game) {
    // Bounded whatever the record held, so a step or count set in the scene cannot take the enemy
    // below no health at all.
    const float step = decreaseEnemyHPAfterPlayerLosePercentageMinAmount;
    // With a step of 5 and a count of 3 the ceiling is 15, or the record's own maximum if that is
    // lower. Losses then give 5, 10 and 15, and the fourth leaves it at 15.
    const float most = std::min(step * static_cast<float>(playerMaxLoseCount), JsonData::kMaxEnemyDecreaseHPPercent);
    // A reference, so the clamp and the raise below go straight into the record that SaveNow
    // writes at the end of this method.
    float& relief = game->EnemyDecreaseHPPercent;
    relief = std::clamp(relief, 0.0f, most);
    // The inner min covers a saved value that is not a whole number of steps: with step 5 and
    // ceiling 15, a saved 12 goes to 15 and not to 17.
    if (relief < most) relief = std::min(relief + step, most);
    DebugExtensions::Log("Enemy HP Decrease Percent: " + DebugExtensions::Number(relief));
  }

  VornVibrationManager::Vibrate(VornVibrationManager::VibrationType::GameOver);
  if (QV::Manager::CameraManager* camera = QV::Manager::CameraManager::Instance()) camera->CameraShake(1, 2, 2);
  PlaySound(SoundType::GameOver);
  if (AutoBalanceManager* balance = AutoBalanceManager::Instance()) balance->OnGameOverEvent();

  // The callback captures nothing and looks up the screens and the quest flag when it fires, so it
  // works with whatever is there a second after the loss.
  StartCallEventCoroutine(eng::WaitForSeconds(kLoseScreenDelay), [] {
    UIManager* ui = UIManager::Instance();
    if (!ui) {
      eng::Log::Error("VORN| No screen manager in the scene; the lose screen cannot open");
      return;
    }
    if (BattleQuestManager::IsQuestEnable)
      ui->OpenBattleQuestGameOverMenu();
    else
      ui->OpenGameOverMenu();
  });

  AnalyticsManager::SendLevelEnd(LevelFinishedResult::lose, beginTime, ReasonOfPlayerDieAnalytics,
                                 GetAllItemsHealth(false), BattleQuestManager::IsQuestEnable);
  DisableAllStickCollidersOfBody();
  JsonDataSaveLoadManager::SaveNow("a lost fight");
}

// ---- the win

void GameManager::GameCompleted() {
  // The mirror of the test in GameOver: a lost fight cannot turn into a win, and a second win call
  // pays no second set of level rewards.
  if (isGameOver_ || isGameCompleted_) return;
  isFightLive_ = false;
  isGameCompleted_ = true;
  StopResetItemsWatch();
  // A win ends the relief built up by losses. It stands before the fast-win and quest branches, so
  // those wins clear it too.
  if (JsonData* game = Game()) game->EnemyDecreaseHPPercent = 0;
  DebugExtensions::Log("EnemyDecreaseHPPercent Setted to 0");

  // The fast win leaves here with the flags already set and the relief cleared. It skips the win
  // sound, the win screen and the level report, and does its own unlocking, rewards and save.
  if (eng::Storage::GetInt(FastWinPrefsKey, 0) == 1) {
    FastWin();
    return;
  }

  PlaySound(SoundType::GameCompleted);
  // Read once, so that every branch of this win agrees. A quest win leaves the enemy pilot, the
  // grid and the level as they are and gives no level rewards, because those steps belong to the
  // numbered levels.
  const bool quest = BattleQuestManager::IsQuestEnable;
  if (!quest) {
    EnemyCharacterChanger::DeleteRandomCharacterData();  // the next level rolls its own enemy pilot
    TryResetGridData();
  }

  UIManager* ui = UIManager::Instance();
  if (ui) {
    ui->SetGameCompletedMenuCoinText(rewardCoin);
    ui->CloseAllMenus();
  }
  if (AutoBalanceManager* balance = AutoBalanceManager::Instance()) balance->OnGameWinEvent();
  VornVibrationManager::Vibrate(VornVibrationManager::VibrationType::GameCompleted);

  AnalyticsManager::SendLevelEnd(LevelFinishedResult::win, beginTime, "", GetAllItemsHealth(false), quest);

  if (!quest) {
    // The win screen is prepared for the level just won; the record names the next one after.
    OpenUIMenu(JsonDataSaveLoadManager::CurrentLevelNo());
    UnlockTheNextLevel();
  }
  DisableAllStickCollidersOfBody();
  // The win reward is not in this sum: rewardCoin enters the wallet later, through a claim on the
  // win screen, and is reported there. What is counted here came in during the fight.
  AnalyticsManager::SendTransaction(TransactionType::game_reward, "currency", "fight_coins", GetLevelEndCoin());
  JsonDataSaveLoadManager::SaveNow("a won fight");
}

// Gives the level's rewards at once and leaves just the effects and the screen to the timers. The
// save at the end of GameCompleted therefore holds the rewards although the player has not seen
// them yet.
void GameManager::OpenUIMenu(int L) {
  bool isFreeShopItem = false;
  bool isRewardShopItem = false;
  GiveLevelRewards(L, isFreeShopItem, isRewardShopItem);
  // A throwaway level record, built from the number alone to ask whether that level was a bonus or
  // a boss level.
  const LevelData won(0, L, 0);
  const bool isBonusLevel = won.IsBonusLevel();
  const bool isBossLevel = won.IsBossLevel();
  // The flags and L are captured by value because this method has returned long before the timer
  // fires; references to its locals would dangle. The object itself is needed for WinParticles and
  // for the second timer.
  StartCallEventCoroutine(eng::WaitForSeconds(kWinParticlesDelay), [=, this] {
    for (const auto& handle : WinParticles)
      if (eng::ParticleSystem* effect = handle.Get()) {
        effect->gameObject()->SetActive(true);
        effect->Play();
      }
    StartCallEventCoroutine(eng::WaitForSeconds(kWinScreenDelay), [=] {
      UIManager* ui = UIManager::Instance();
      if (!ui) {
        eng::Log::Error("VORN| No screen manager in the scene; the win screen cannot open");
        return;
      }
      ui->OpenGameCompletedMenu();
      ui->PlayGameCompletedAnim(false, isBonusLevel, isBossLevel, isFreeShopItem, isRewardShopItem, L);
    });
  });
}

// The free pilot of level 5 and the free body tiers of levels 10, 20 and 30 (first game only), the
// enemy's tier raises of bonus and boss levels, and the win screen's flags.
void GameManager::GiveLevelRewards(int L, bool& isFreeShopItem, bool& isRewardShopItem) {
  // The caller must pass both flags as false, since this method raises them and never lowers them.
  // The normal win and the fast win both come through here, so they give the same things.
  if (PanelDataManager* panel = PanelDataManager::Instance())
    panel->ResetButtonsData();
  else
    eng::Log::Warning("VORN| No inventory in the scene; the part counts are not refilled after the win");
  // Gates the free pilot, the body tiers and the reward flag. The enemy's raises further down do
  // not test it and go on in later games.
  const bool firstGame = !IsNewGameUnlocked();
  const LevelData won(0, L, 0);
  AutoBalanceManager* balance = AutoBalanceManager::Instance();
  if (won.IsBonusLevel()) {
    if (balance) balance->EnemyLifetimeUpgradeRandomSimpleItem();
    // Sits inside the bonus-level test, so level 5 gives the pilot only while it counts as a bonus
    // level. Levels 15, 25 and 35 give no item here; they just raise the flag that the win screen
    // receives.
    if (firstGame && L == 5) {
      if (ShopManager* shop = ShopManager::Instance())
        shop->UnlockItem(AdRewardType::Pilot_1);
      else
        eng::Log::Error("VORN| No shop in the scene; the free pilot of level 5 is not given");
      AnalyticsManager::SendUnlock("Pilot_1", ChangeCondition::milestone);
      AnalyticsManager::SendTransaction(TransactionType::game_reward, "Pilot_1", "bonus_level", 0);
      isFreeShopItem = true;
    }
    if (firstGame && (L == 15 || L == 25 || L == 35)) isRewardShopItem = true;
  }
  if (won.IsBossLevel() && balance) balance->EnemyLifetimeUpgradeRandomWeaponItem();
  // Stands apart from the boss test, so the body tier depends on the level number and the first
  // game alone. After level 20, for example, GetBodyFreeLevelType(20) picks the tier that the body
  // is raised to.
  if (firstGame && (L == 10 || L == 20 || L == 30)) {
    isFreeShopItem = true;
    const ItemLevelType tier = GetBodyFreeLevelType(L);
    if (UpgradeManagerVAR2* upgrades = UpgradeManagerVAR2::Instance())
      upgrades->UpgradeLifetimeItem(GameItemTypeEnum::Body, tier);
    else
      eng::Log::Error("VORN| No lifetime tiers in the scene; the free body tier of level " + std::to_string(L) +
                      " is not given");
    AnalyticsManager::SendUpgrade("Body", std::string(ItemLevelTypeName(tier)), ChangeCondition::milestone);
    AnalyticsManager::SendTransaction(TransactionType::game_reward, "Body", "boss_level", 0);
  }
}

void GameManager::FastWin() {
  TryResetGridData();
  // Read before the unlock, which moves the record on to the next level. Taken afterwards, a fast
  // win of level 5 would look up the rewards of level 6 and miss the free pilot.
  const int L = JsonDataSaveLoadManager::CurrentLevelNo();
  UnlockTheNextLevel();
  if (UIManager* ui = UIManager::Instance()) ui->CloseAllMenus();
  if (AutoBalanceManager* balance = AutoBalanceManager::Instance()) balance->OnGameWinEvent();
  // GiveLevelRewards needs somewhere to put its flags; they are dropped, as no win screen opens.
  bool isFreeShopItem = false;
  bool isRewardShopItem = false;
  GiveLevelRewards(L, isFreeShopItem, isRewardShopItem);
  // Only starts the timer, so the save below is made about two seconds before the scene is loaded
  // again.
  StartCallEventCoroutine(eng::WaitForSeconds(kFastWinReloadDelay), [this] { ReloadScene(); });
  DebugExtensions::Log("Fast Win!", eng::Color::green());
  JsonDataSaveLoadManager::SaveNow("a fast win");
}

// ---- the win screen's claims

bool GameManager::TryLeaveWinScreen() {
  // A one-way latch for the win screen: the first press gets true and later ones false. The claim
  // handlers call it before they pay, so a double press or a late ad callback cannot pay twice.
  // Quest fights pass without the completed flag.
  if (!isGameCompleted_ && !BattleQuestManager::IsQuestEnable) return false;
  if (winScreenLeft_) {
    DebugExtensions::Log("VORN| The win screen has been left already; the press is ignored");
    return false;
  }
  winScreenLeft_ = true;
  return true;
}

namespace {

void AddCoins(int coin) {
  if (CoinManager* coins = CoinManager::Instance())
    coins->AddCoin(coin, false);
  else
    eng::Log::Error("VORN| No coin wallet in the scene; " + std::to_string(coin) + " coins are lost");
}

// The reward times the zone the needle points at, truncated toward zero.
int MultipliedReward(int reward) {
  // Without a bar the plain reward is paid. With one, a reward of 75 at 2.5 makes 187.5 and pays
  // 187.
  const RewardMultiplier* bar = RewardMultiplier::Instance();
  const float multiplier = bar ? bar->MultiplierValue : 1.0f;
  return static_cast<int>(static_cast<float>(reward) * multiplier);
}

}  // namespace

void GameManager::ClaimRewardButtonClicked() {
  if (!TryLeaveWinScreen()) return;
  AddCoins(rewardCoin);
  // Saved as soon as the coins are in the wallet, before the report and the change of screen.
  JsonDataSaveLoadManager::SaveNow("the win screen's claim");
  AnalyticsManager::SendTransaction(TransactionType::game_reward, "currency", "no_ad", rewardCoin);
  if (UIManager* ui = UIManager::Instance()) ui->SpeedometrNoThanksButtonClicked(true);
}

// Stops the needle without touching the latch, so the claim can still follow, or the needle can be
// set going again by the method below.
void GameManager::ClaimCoinNowRewardAdStopMultiplier() {
  if (RewardMultiplier* bar = RewardMultiplier::Instance()) bar->StopAnimation();
}

void GameManager::ClaimCoinNowRewardAdContinueMultiplier() {
  if (RewardMultiplier* bar = RewardMultiplier::Instance()) bar->PlayAnimation();
}

void GameManager::ClaimCoinNowRewardAdReceiver() {
  if (!TryLeaveWinScreen()) return;
  // Worked out once, so the text, the wallet and the report show the same sum. The needle is not
  // stopped here, unlike in the tutorial's claim: the zone it points at now decides.
  const int coin = MultipliedReward(rewardCoin);
  UIManager* ui = UIManager::Instance();
  if (ui) ui->SetGameCompletedMenuCoinText(coin);
  AddCoins(coin);
  JsonDataSaveLoadManager::SaveNow("the multiplied claim");
  if (ui) ui->SpeedometrNoThanksButtonClicked(false);
  AnalyticsManager::SendTransaction(TransactionType::game_reward, "currency", "with_ad", coin);
}

void GameManager::ClaimCoinNowTutorialReceiver() {
  if (!TryLeaveWinScreen()) return;
  // Must come before the reward is worked out, so that the needle rests on the zone that is paid.
  ClaimCoinNowRewardAdStopMultiplier();
  const int coin = MultipliedReward(rewardCoin);
  UIManager* ui = UIManager::Instance();
  if (ui) ui->SetGameCompletedMenuCoinText(coin);
  AddCoins(coin);
  JsonDataSaveLoadManager::SaveNow("the tutorial's claim");
  if (ui) ui->OpenMapMenu();
  AnalyticsManager::SendTransaction(TransactionType::game_reward, "currency_tutorial", "no_ad", coin);
}

void GameManager::MoneyBagRewardAdReceiver() {
  if (!TryLeaveWinScreen()) return;
  // A fixed multiple of the reward; the needle plays no part.
  AddCoins(kMoneyBagRewardTimes * rewardCoin);
  JsonDataSaveLoadManager::SaveNow("the money bag");
  UIManager* ui = UIManager::Instance();
  // The coins are already paid and saved at this point, so a scene without screens loses only the
  // change of menu.
  if (!ui) return;
  if (eng::Animator* panel = ui->Anim_LifetimeUpgrade()) panel->SetTrigger(UIManager::kCloseTrigger);
  ui->OpenMapMenu();
}

// Uses up the latch like a claim but pays nothing, so there is nothing to save.
void GameManager::GameCompletedBonusNoThanksButtonClicked() {
  if (!TryLeaveWinScreen()) return;
  if (UIManager* ui = UIManager::Instance()) ui->OpenMapMenu();
}

void GameManager::SFX_PlayItemGetSound() {
  PlaySound(SoundType::ItemGet);
}

// ---- leaving the fight

void GameManager::ReloadBTNOnGameButtonClicked() {
  // Tested again after the call because ReloadScene may refuse. A restart is reported once, when
  // it has been accepted, and further presses stop here.
  if (reloadRequested_) return;
  ReloadScene();
  if (!reloadRequested_) return;  // refused while the screen fades in
  AnalyticsManager::SendLevelEnd(LevelFinishedResult::manual_restart, beginTime, "restart", GetAllItemsHealth(false),
                                 BattleQuestManager::IsQuestEnable);
}

void GameManager::NewGameButtonClicked() {
  eng::Storage::SetInt(newGameKey, kNewGameUnlocked);
  eng::Storage::SetInt(newGameFirstTimeKey, kNewGameUnlocked);
  if (MapManager* map = MapManager::Instance()) map->SetupNewGame();
  StartCallEventCoroutine(eng::WaitForSeconds(kNewGameLoadDelay),
                          [] { eng::World::Current().LoadScene(kLoadingSceneName); });
}

// ---- coins and bookkeeping

void GameManager::EnemyItemDestroyed() {
  // Both ends of the fight clear this flag, so parts that break afterwards pay nothing.
  if (!isFightLive_) return;
  const GameItemList& parts = EnemyManager::EnemyItems();
  // A part pays only while an enemy body is still alive. Parts that break once the body is dead
  // bring no coins, and empty handles in the list are skipped.
  const bool bodyLives = std::any_of(parts.begin(), parts.end(), [](const auto& h) {
    return h && h->Type == GameItemTypeEnum::Body && !h->IsDie;
  });
  if (bodyLives) AddCoins(kEnemyPartCoins);
}

// The wallet now less the wallet at the start: 560 coins after starting with 500 gives 60.
int GameManager::GetLevelEndCoin() const {
  const JsonData* game = Game();
  return (game ? game->CoinData.Coin : 0) - startCoin;
}

// Size and contents are replaced together, so the saved parts never belong to a grid of another
// size. This changes memory only; both callers save afterwards.
void GameManager::TryResetGridData() {
  JsonData* game = Game();
  if (!game) return;
  game->GridSize = GridSizeData();
  game->GridData = GameItemsGridData(false);
}

// Switches off the whole tagged object, not just its collider, and nothing here switches it on
// again.
void GameManager::DisableAllStickCollidersOfBody() {
  for (eng::Object* stick : eng::World::Current().FindGameObjectsWithTag(kStickColliderTag)) stick->SetActive(false);
}

void GameManager::StopResetItemsWatch() { ResetWatch().Stop(); }

}  // namespace Vornik
