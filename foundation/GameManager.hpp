#pragma once
// The game scene's manager: the level gates (from which level a screen or feature shows), the
// phase flags of a level (build, fight, won, lost, map), the tier percentages of health and
// damage scaling, the base win reward, the scene references other subsystems reach through it,
// and the start routine that brings every manager of the level into its start state in a fixed
// order. Every level, retry and reload loads "Game" again, so all of it lives for one level.
//
// StartCallEventCoroutine is the shared delayed action of every subsystem: it runs on the game
// manager, so a scene load drops every action still waiting.
//
// The fight start (foundation/GameManagerFight.cpp): the Fight press fades out, the trucks are
// built, the scene switches into fight mode and fades in; while the fight runs, a reset-parts
// button is offered over the player's truck when it has stood still for a while.
//
// The fight end (foundation/GameManagerFightEnd.cpp): a loss raises the enemy-health relief and
// opens the lose screen; a win resets it, pays the level's rewards, unlocks the next level and
// opens the win screen; either end writes "Game_data" at once, and Next or Retry reloads "Game".
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Texture.hpp"
#include "foundation/Singleton.hpp"
#include "foundation/VornExtensions.hpp"
#include "progression/tiers/UpgradeItemMultiplier.hpp"
#include "screens/SkinMaterials.hpp"
#include "screens/SkinTypes.hpp"
#include "truck/parts/GameDatabase.hpp"

namespace eng {
class ParticleSystem;
}

class GameItem;
class ThornController;
class TutorialController;

namespace Vornik {

class ResetPartsWatch;

class GameManager : public Singleton<GameManager> {
 public:
  static constexpr const char* FastWinPrefsKey = "use_Fast_win_Key";
  static constexpr const char* newGameKey = "NEW_GAME_KEY001";
  static constexpr int kNewGameUnlocked = 5;  // what newGameKey holds once new game+ is unlocked

  // ---- scene values (defaults of a new manager)
  float decreaseEnemyHPAfterPlayerLosePercentageMinAmount = 25;
  int playerMaxLoseCount = 3;
  bool UseOldVersionPanel = false;
  int presetLoadOnStartEndLevelNo = 10;
  int itemsPanelEnableLevel = 11;
  int itemsReturnInventory_ButtonEnable_Level = 12;
  int upgradePanelEnableLevel = 13;
  int popupUpgradePanelEnableLevel = 2;
  int shopPanelEnableLevel = 6;
  int gridSizeIncreaseEnableLevel = 20;
  int battleQuestEnableLevel = 21;
  int newGamePlusSuggestion_ButtonEnable_Level = 70;
  int setting_Button_Enable_Level = 2;
  float truckShapeAdditionalOffsetPercent = 0.25f;
  std::string bonusCoinEffectTemplate;  // coin burst of a dying bonus-level block
  std::string sparkEffectTemplate;      // spark of a part collision
  // The main textures of a hit part's flash and of its look afterwards.
  std::shared_ptr<eng::Texture> DamageTexture;
  std::shared_ptr<eng::Texture> BaseTexture;
  std::vector<eng::Handle<eng::ParticleSystem>> WinParticles;  // played just before the win screen
  std::shared_ptr<Database::GameDatabase> Database;
  int BonusBlocksHealth = 10;
  int BonusHealth = 10;
  int plasticLevelAddPercent = 0;
  int ironLevelAddPercent = 33;
  int goldLevelAddPercent = 67;
  int diamondLevelAddPercent = 100;
  eng::Color BlueColorOfOcean{0, 0, 1, 1};
  // The level labels of the screens: each receives the label text. Until the widgets exist the
  // text shown is LevelLabelText().
  std::vector<std::function<void(const std::string&)>> levelNoTMPs;
  eng::Handle<eng::Object> PlayerBody;
  eng::Handle<eng::Object> EnemyBody;
  int rewardCoin = 100;
  // Price ladders of simple and weapon parts by tier (designers' values; nothing asks for them).
  UpgradeItemMultiplier BasicItemsMultiplier;
  UpgradeItemMultiplier GunItemsMultiplier;
  int startCoin = 0;
  float beginTime = 0;
  SkinMaterialTypeEnum CurrentSkinType = SkinMaterialTypeEnum::Blue;
  std::vector<SkinMaterial> SkinMaterials;  // the skins the shop can put on the player's truck
  std::string ReasonOfPlayerDieAnalytics;
  int startPlayerHP = 0;
  int start_player_body_HP = 0;
  int startEnemyHP = 0;
  int start_enemy_body_HP = 0;
  eng::Handle<TutorialController> Tutorial;  // the level-0 fight's walls
  std::vector<eng::Handle<ThornController>> ThornControllers;
  std::shared_ptr<eng::Material> OceanMat;  // the sea; turns blue at fight start
  // The routine that assembles both trucks (the grid's when unset), run on this manager: it calls
  // onCompleted once both trucks exist, or onAbandoned when there was nothing to build.
  using TruckBuilder =
      std::function<eng::Routine(std::function<void()> onCompleted, std::function<void()> onAbandoned)>;
  TruckBuilder truckBuilder;

  // ---- phase flags
  bool IsGridLive() const { return isGridLive_; }
  // Below the items-panel level of a first game, build mode stays off unless the older panel is used.
  void SetIsGridLive(bool value);
  bool IsFightLive() const { return isFightLive_; }
  // Fight was pressed and the trucks are on their way: no longer the build screen, not yet a fight.
  bool IsFightStarting() const { return fightStarting_; }
  // A game manager stands and its fight is live: what parts and hazards that act only in a fight ask.
  static bool IsFightLiveNow() {
    const GameManager* game = Instance();
    return game && game->IsFightLive();
  }
  bool IsGameOver() const { return isGameOver_; }
  bool IsGameCompleted() const { return isGameCompleted_; }
  bool IsMapMenuLive() const { return isMapMenuLive_; }
  void SetMapMenuLive(bool isLive) { isMapMenuLive_ = isLive; }
  bool IsGridItemTargetDontFindOnScene = false;
  bool IsLevel3GridTutorialLive = false;  // the third level's grid tutorial runs

  // ---- level gates
  int GetPresetLoadOnStartEndLevelNo() const { return presetLoadOnStartEndLevelNo; }
  int GetItemsPanelEnableLevel() const { return itemsPanelEnableLevel; }
  int GetTtemsReturnInventory_ButtonEnable_Level() const { return itemsReturnInventory_ButtonEnable_Level; }
  int GetUpgradePanelEnableLevel() const { return upgradePanelEnableLevel; }
  int GetPopupUpgradePanelEnableLevel() const { return popupUpgradePanelEnableLevel; }
  int GetShopPanelEnableLevel() const { return shopPanelEnableLevel; }
  int GetGridSizeIncreaseEnableLevel() const { return gridSizeIncreaseEnableLevel; }
  int GetBattleQuestEnableLevel() const { return battleQuestEnableLevel; }
  int GetNewGamePlusSuggestion_ButtonEnable_Level() const { return newGamePlusSuggestion_ButtonEnable_Level; }
  int GetSettingsButtonEnableLevel() const { return setting_Button_Enable_Level; }
  int GetRewardCoin() const { return rewardCoin; }
  static float GetTruckShapeAdditionalOffsetPercent();

  // New game+ is unlocked ("NEW_GAME_KEY001" holds 5): most gates open from the start.
  static bool IsNewGameUnlocked();
  // The tier of the free body part a won boss level of a first game gives: Iron at 10, Gold at
  // 20, Diamond at any other level and in new game+.
  static ItemLevelType GetBodyFreeLevelType(int levelNo) {
    if (IsNewGameUnlocked()) return ItemLevelType::Diamond;
    if (levelNo == 10) return ItemLevelType::Iron;
    if (levelNo == 20) return ItemLevelType::Gold;
    return ItemLevelType::Diamond;
  }

  // A part's starting health and damage (foundation/GameManagerScaling.cpp): the base value scaled
  // by the part's tier, its side's row for the level and, for the enemy, the loss streak; enemy
  // damage also by the first-levels cut and the remote values.
  static float GetHealthFromUpgrade(float health, const GameItem& gameItem);
  static float GetDamageFromUpgrade(float damage, const GameItem& gameItem);

  // Runs e after one wait (game-time seconds, end of frame, next physics step, real seconds, a
  // condition) on the game manager. Without a game manager the action is dropped (logged).
  template <class Wait>
  static eng::RoutineHandle StartCallEventCoroutine(Wait yield, std::function<void()> e) {
    GameManager* self = Instance();
    if (!self) {
      eng::Log::Error("VORN| No GameManager to run a delayed action on; the action is dropped");
      return {};
    }
    return self->StartCoroutine(VornExtensions::EventRoutine(std::move(yield), std::move(e)));
  }

  // ---- skins (foundation/GameManagerSkins.cpp)
  // The skin becomes the current one and every player part in the scene wears it; enemy parts
  // keep their red.
  void ChangeAllItemsSkinType(SkinMaterialTypeEnum skinType);
  // The part's shown renderers swap their paint for the skin's: on each renderer's own copy of
  // its materials, the first whose name holds "Dark" (and not "Gray") takes the skin's dark
  // paint, the first holding "Light" (and not "Gray") its light one. A skin without materials
  // changes nothing. The part's not-connected look is put back after.
  void ChangeSkin(SkinMaterialTypeEnum skinType, GameItem& item) const;
  // What the part does on its first frame and at each tier change: the current skin of the
  // scene's game manager on a player part, or only its not-connected look without one.
  static void WearCurrentSkin(GameItem& item);
  // The skin the saved record has selected (Blue before any selection): the truck wears it from
  // the first part made in the scene.
  static SkinMaterialTypeEnum SavedSkinType();

  // ---- the fight start (foundation/GameManagerFight.cpp)
  // Needs at least two parts on the grid; the first quest press of a day opens the quest's upgrade
  // panel instead. A press while a fight is being started, runs or has ended does nothing.
  void FightButtonClicked();
  // Builds the fight once the screen has faded out.
  void CreateTruck();
  // Kills every enemy part (the tutorial's auto-win and the developer win button).
  void WinTheFight();
  // Developer switches: every part of both trucks' live lists turns its weapons' damage off, or
  // back to the value of its set-up. The weapons keep firing and pushing.
  void DisableWeaponsDamage();
  void EnableWeaponsDamage();
  // Restarts the reset-parts cycle: the 5 s watch and the position samples.
  void Reset_ShowResetItemsButton_Coroutine();
  // Every part back to its pose at the fight start (in a fight), and the button hidden.
  void ResetItemsPositionAndRotationClicked();
  // The fight's stuck-truck watch behind the two above, on this manager's object.
  ResetPartsWatch& ResetWatch();
  // The first part of type Body in a side's part list, or none.
  static GameItem* FirstBody(const std::vector<eng::Handle<GameItem>>& parts);
  // The fight camera's background and the sea turn blue.
  void ChangeGameColorToBlue();
  // The fight start names each call it makes here, in order (its own record; tests read it).
  static inline eng::Event<const std::string&> OnFightStartStep;

  // ---- the fight end (foundation/GameManagerFightEnd.cpp)
  static constexpr int kEnemyPartCoins = 10;  // paid per enemy part blown off while the enemy body lives

  // The enemy's body died: the fight is won. Whichever of the two ends runs first refuses the other.
  void GameCompleted();
  // The player's body died: the fight is lost.
  void GameOver();
  // An enemy part has left the enemy's truck: 10 coins while the fight runs and the enemy body lives.
  void EnemyItemDestroyed();
  // Coins gained since the fight started.
  int GetLevelEndCoin() const;
  // The next level starts from an empty grid of the default size.
  static void TryResetGridData();
  // Every object tagged "Stick Collider" goes inactive.
  static void DisableAllStickCollidersOfBody();

  // Next level and retry: fade out, then load "Game" again. The next level was unlocked at the win.
  void NextBTNClicked() { ReloadScene(); }
  void ReloadBTNClicked() { ReloadScene(); }
  // A reload's fade-out has started: the level is on its way out and further exits do nothing.
  bool IsReloading() const { return reloadRequested_; }
  // The fight's reload button: the level starts again and "level_end" says it was restarted.
  void ReloadBTNOnGameButtonClicked();
  // New game+ from the end of the content: the map is set up anew and the loading scene starts
  // the game again from level 1.
  void NewGameButtonClicked();
  static constexpr const char* newGameFirstTimeKey = "NEW_GAME_FIRST_TIME";
  static constexpr float kNewGameLoadDelay = 0.5f;  // seconds

  // ---- the win screen's claims (each pays the level reward one way and leaves the win screen)
  // The first way out of the win screen taken in this scene load; every later press of a claim or
  // no-thanks button is refused, so a double tap pays once and opens the map once.
  bool TryLeaveWinScreen();
  void ClaimRewardButtonClicked();  // the plain reward
  void ClaimCoinNowRewardAdStopMultiplier();  // the multiplier ad is asked for: the needle stops
  void ClaimCoinNowRewardAdContinueMultiplier();  // the ad closed without paying: it moves again
  void ClaimCoinNowRewardAdReceiver();  // the multiplier ad paid: the reward times the needle's zone
  void ClaimCoinNowTutorialReceiver();  // the tutorial's claim: the multiplied reward, no ad
  static constexpr int kMoneyBagRewardTimes = 5;
  void MoneyBagRewardAdReceiver();  // the money-bag ad paid: five rewards
  void GameCompletedBonusNoThanksButtonClicked();
  // The win screen's sound of a part handed over.
  void SFX_PlayItemGetSound();

  // Shows the battle-quest panel (the quest's reload path).
  void OpenBattleQuestPanel();

  // The labels' text after the start routine.
  const std::string& LevelLabelText() const { return levelLabelText_; }

  // Each step of the start routine names the call it makes here, in order: a step on a scene
  // manager once the call is made, any other just before it (the routine's own record of what it
  // did; tests read it).
  static inline eng::Event<const std::string&> OnStartRoutineStep;

  void Start() override;

 private:
  eng::Routine StartRoutine();
  void Step(const std::string& name) { OnStartRoutineStep.Invoke(name); }
  // The scene's M (named type) for a start-routine step; none, logged, when the scene has no M,
  // and the step is then skipped.
  template <class M>
  static M* Present(std::string_view type, std::string_view step) {
    M* manager = M::Instance();
    if (!manager) {
      eng::Log::Warning("VORN| Start routine: no " + std::string(type) + " in the scene; " + std::string(step) +
                        " is skipped");
    }
    return manager;
  }
  // Makes the call of the step named "M::Call" on the scene's M, or logs that it cannot.
  template <class M, class Call>
  void Run(std::string_view step, Call call) {
    if (M* manager = Present<M>(step.substr(0, step.find("::")), step)) {
      call(*manager);
      Step(std::string(step));
    }
  }
  void SetLevelLabels(const std::string& text);

  // ---- scaling steps
  static int GetPercentByLevelType(ItemLevelType level);
  static int GetDownGradeMultiplier();
  void ReloadScene();

  // ---- the fight end
  // The level's rewards for the won level L, then the win screen 1.5 s later.
  void OpenUIMenu(int L);
  // The rewards of a won level L that do not depend on the win screen.
  void GiveLevelRewards(int L, bool& isFreeShopItem, bool& isRewardShopItem);

 private:
  void FastWin();
  // The reset-parts watch stops and its button hides: there is nothing left to reset.
  void StopResetItemsWatch();

  // ---- the fight start
  void FightStep(const std::string& name) { OnFightStartStep.Invoke(name); }
  static void SetupFightEnvironment();
  void OnTrucksBuilt();
  void OnTruckBuildAbandoned();
  void FightStartAtEndOfFrame();
  static void PlayRobotBosses();
  // With setStartHP the four start values are recorded and the text is empty; otherwise
  // "{player};{player body};{enemy};{enemy body}" in percent of the start values.
  std::string GetAllItemsHealth(bool setStartHP);

  eng::Handle<ResetPartsWatch> resetWatch_;
  bool fightStarting_ = false;  // from an accepted press until the trucks are built or the build gives up
  eng::RoutineHandle autoWinRoutine_;

  bool isGridLive_ = false;
  bool isFightLive_ = false;
  bool isGameOver_ = false;
  bool isGameCompleted_ = false;
  bool isMapMenuLive_ = false;
  bool reloadRequested_ = false;  // a reload's fade-out has started
  bool winScreenLeft_ = false;
  std::string levelLabelText_;
};

}  // namespace Vornik
