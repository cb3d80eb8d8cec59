#pragma once
// The screen manager of the game scene. It holds the scene's screens, popups, the build screen's
// bottom bar and the win screen's sub-panels, switches from one screen to the next and reports
// every move to analytics ("ui", with the screen left and the screen opened). The screens are built
// by the scene builders under screens/ and handed to it through the fields below; the manager only
// shows, hides and fires animator triggers.
//
// The operations fall in three groups:
// - moves between the main screens (screens/UIManager.cpp);
// - the build screen: its start routine, the bottom bar opening by level, the fight buttons, the
//   return-to-inventory button and the upgrade panel's card animation (screens/UIManagerBuildBar.cpp);
// - the win screen's panels, the move to the chapter map, the coin labels and the rating popup
//   (screens/UIManagerWinScreen.cpp).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Particles.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Selectable.hpp"
#include "foundation/Singleton.hpp"

class AddCoinUI;
class ItemsPanel;
class RewardedButtonCTRL;
class UIGameItem;

class UIManager : public Vornik::Singleton<UIManager> {
 public:
  // ---- screen names as analytics reports them
  static constexpr const char* kMapMenuName = "Map Menu";
  static constexpr const char* kBuildPanelName = "Build Panel";
  static constexpr const char* kBattleQuestBuildPanelName = "Battle Quest Build Panel";
  static constexpr const char* kBattleQuestMapMenuName = "Battle Quest Map Menu";
  static constexpr const char* kGameMenuName = "Game Menu";
  static constexpr const char* kGameCompletedMenuName = "Game Completed Menu";
  static constexpr const char* kGameOverMenuName = "Game Over Menu";

  // ---- animator names
  static constexpr const char* kGameOverTrigger = "Game Over";
  static constexpr const char* kIdlePanelTrigger = "Idle Panel";
  static constexpr const char* kIdleUpgradeTrigger = "IdleUPGRADEVAR2";
  static constexpr const char* kShowUpgradeBool = "Show Upgrade";
  static constexpr const char* kDisableUpgradeBool = "Disable Upgrade";
  static constexpr const char* kShowBonusBoxTrigger = "Show Bonus Box";
  static constexpr const char* kGameCompletedTrigger = "Game Completed";
  static constexpr const char* kCloseTrigger = "Close";
  static constexpr const char* kUpgradeTrigger = "Upgrade";
  static constexpr const char* kAddTrigger = "Add";
  static constexpr const char* kCloseButtonClickedTrigger = "Close Button Clicked";
  static constexpr const char* kIsTutorialBool = "Is Tutorial";
  // The events of the bottom bar's animations that call its callbacks.
  static constexpr const char* kIdleAnimationEvent = "BottomUI_IdleAnimationCallback";
  static constexpr const char* kPopupUpgradePanelCloseEvent = "BottomUI_PopupUpgradePanelCloseCallback";
  static constexpr const char* kPanelOpenIdleAnimationEvent = "BottomUI_PanelOpenIdleAnimationCallback";

  static constexpr const char* kRateUsClosedKey = "Rate_Us_Closed_Key";

  // ---- fields, set by the scene builders (lists start empty)
  eng::Handle<eng::Object> Panel_RateUs;  // the rating popup
  eng::Handle<eng::Animator> RateAnim;
  std::vector<eng::Handle<eng::Object>> RateStars;  // in star order
  eng::Handle<eng::Object> errorMenu;  // the error popup
  // Interface anchors the menu camera lines up with, in tutorials and on the build panel.
  eng::Handle<eng::Object> TutorialOffsetPointOnUI;
  eng::Handle<eng::Object> CameraOffsetPointOnUI;
  std::vector<eng::Handle<eng::ui::Button>> FightButtons;  // every fight button of the build screens
  std::vector<eng::Handle<eng::ui::Text>> FightButtonTMPList;  // their captions
  std::string fightButtonActiveText = "FIGHT!";
  std::string fightButtonDisableText = "BUILD YOUR TRUCK TO FIGHT";
  eng::Handle<ItemsPanel> CurrentItemsPanel;  // the build screen's inventory strip
  eng::Handle<eng::Object> garageUI;  // shown in place of the strip before the items-panel level
  eng::Handle<eng::ui::ScrollRect> itemsPanelScrollRect;  // the scroll view holding the strip
  // The floating "+N" label of added coins, made on first use by addCoinUIPrefab under the top
  // bar's coin label's parent.
  eng::Handle<AddCoinUI> AddCoinUIInstance;
  std::function<AddCoinUI*(eng::Transform* parent)> addCoinUIPrefab;
  eng::Handle<eng::ui::Text> coinTMP;  // the top bar's coin balance
  eng::Handle<eng::Animator> coinAnim;
  // The eleven main screens, in the order CloseAllMenus hides them.
  eng::Handle<eng::Object> tutorialMenu;
  eng::Handle<eng::Object> mainBuildingMenu;
  eng::Handle<eng::Object> shopMenu;
  eng::Handle<eng::Object> gameMenu;
  eng::Handle<eng::Object> gameOverMenu;
  eng::Handle<eng::Object> gameCompletedMenu;
  eng::Handle<eng::Object> developerOptionsMenu;
  eng::Handle<eng::Object> mapMenu;
  eng::Handle<eng::Object> settingsMenu;
  eng::Handle<eng::Object> battleQuestMenu;
  eng::Handle<eng::Object> battleQuestGameOver;
  eng::Handle<eng::Object> battleQuestMap;  // not a main screen: the quest map switches it
  eng::Handle<eng::ui::Button> GridUpgradeButton;
  eng::Handle<eng::ui::Button> ShopMenuButton;
  eng::Handle<eng::ui::Button> ResetGridItemsButton;  // sends every part on the grid back
  eng::Handle<eng::ui::Button> UpgradeItemsOpenButton;
  eng::Handle<eng::ui::Button> UpgradeItemsCloseButton;
  eng::Handle<eng::ui::Button> BattleMenuButton;
  eng::Handle<eng::ui::Button> SettingsButton;
  eng::Handle<eng::Object> NotifyIconOfUpgradePanelButton;
  eng::Handle<eng::Animator> BottomUIAnimCTRL;  // the bottom bar
  eng::Handle<eng::Object> panelLocker;  // blocks touches while the upgrade panel animates
  eng::Handle<eng::Object> Panel_Upgrade1;  // the bottom bar's first upgrade panel
  eng::Handle<eng::ui::Text> gameCompletedMenuCoinTMP;  // the win screen's reward
  // The win screen's sub-panels.
  eng::Handle<eng::Object> menu_Speedometr;  // the reward bar with its multiplier needle
  eng::Handle<eng::Object> menu_LifetimeUpgrade;
  eng::Handle<eng::Object> menu_NewDetail;
  eng::Handle<eng::Object> menu_RewardedShopItems;
  eng::Handle<eng::Object> menu_FreeShopItem;
  eng::Handle<eng::Object> panel_ShopItemDetail;  // frame of the free body part's picture
  eng::Handle<eng::Object> freeShopItem_Characters;
  eng::Handle<eng::Object> freeShopItem_PanelICons;
  eng::Handle<eng::ui::Image> freeShopItem_BodyImage;
  eng::Handle<eng::Animator> anim_Speedometr;
  eng::Handle<eng::Animator> anim_LifetimeUpgrade;
  eng::Handle<eng::Animator> anim_RewardedShopItems;
  eng::Handle<eng::Animator> anim_FreeShopItem;
  eng::Handle<eng::Object> panel_LifetimeUpgrade;
  eng::Handle<RewardedButtonCTRL> rewardedButton_shopReward;
  eng::Handle<eng::ParticleSystem> coinAddFX;
  eng::Handle<eng::ui::Toggle> FpsOverlayToggle;
  // The fight's reset-parts button, held over the player's body at this screen offset (pixels).
  eng::Handle<eng::Object> ResetGameItemsButton;
  eng::Handle<eng::Object> NewGameButton;
  eng::Vector3 ResetGameItemsButtonOffset;
  eng::Handle<eng::Object> Panel_Upgrade_ALLItems;
  int randomPresetButtonClickCounter = 0;
  int showInterstitialAfterClickCountRandomPreset = 4;
  bool starButtonIsClicked = false;
  bool IsUpgradeCompleted = false;
  bool is_NewDetail = false;
  bool is_BonusLevel = false;
  bool is_BossLevel = false;
  bool is_FreeShopItem = false;
  bool is_RewardShopItem = false;
  bool isUpgradePanelAnimationWork = false;
  eng::RoutineHandle mapMenuCoroutine;

  // ---- screen state: each is true when the object is set and active itself
  bool IsMapMenuActive() const;
  bool IsBuilMenuActive() const;
  bool IsBattleQuestBuildPanelActive() const;
  bool IsBattleQuestMapMenuActive() const;
  bool IsSettingPanelActive() const;
  bool IsGameMenu() const;
  bool IsGameCompletedMenu() const;
  bool IsGameOverMenu() const;
  bool IsShopOpen() const;  // the build grid ignores touches meanwhile
  eng::Animator* Anim_LifetimeUpgrade() const { return anim_LifetimeUpgrade.Get(); }
  eng::Object* GetLifetimeUpgradeButton() const { return panel_LifetimeUpgrade.Get(); }
  // The screen a move leaves, as analytics names it.
  std::string GetCurrentActiveMenuName() const;

  // ---- moves (screens/UIManager.cpp)
  void CloseAllMenus();
  void OpenTutorialMenu();
  void OpenGridMenu();
  void OpenBattleQuestMenu();
  void OpenShopMenu();
  void ShopMenuBackBTNClicked();
  void OpenSettingsMenu();
  void SettingsMenuBackBTNClicked();
  void OpenDeveloperOptionsMenu();
  void OpenGameMenu();
  void OpenGameOverMenu();
  void OpenBattleQuestGameOverMenu();
  void OpenGameCompletedMenu();
  void ShowErrorMenu();
  void CloseErrorMenu();
  void TryShowBanner();
  // Button-bound senders: each only reports its screen move.
  void GameMenuReloadButtonClickedSendAnalytic();
  void MapMenu_NextButton_SendAnalytic();
  void GameOver_TryAgain_SendAnalytic();
  void NewDetail_GetButton_SendAnalytic();
  static void BattleQuest_FirstFightStartUpgradePanelOpenSendAnalytic();
  void BattleQuestUpgradePanelOpenSendAnalytic();
  // Reports the first-fight panel while the quest's mark says the fight button opened it, and
  // clears the mark.
  void CloseBattleQuestUpgradePanelSendAnalytic();
  void BattleQuestMapMenuOpenSendAnalytic();
  void BattleQuestMapMenuBackSendAnalytic();
  void BattleQuestBuildMenuBackSendAnalytic();
  void BattleQuestBuildMenuOpenSendAnalytic();
  void GameCompletedNewItemGetSendAnalytic();
  void GameCompletedNewItemGetNoThanksSendAnalytic();
  void BuildMenu_UpgradePanel_Open_SendAnalytic();
  void BuildMenu_UpgradePanel_Close_SendAnalytic();
  void BuildMenu_Popup_Close_SendAnalytic();
  void BattleQuestMenu_GameOver_NoThanks_SendAnalytic();
  // Sent once the quest's retry advertisement has paid.
  static void BattleQuestMenu_GameOver_Restore_SendAnalytic();

  // ---- the build screen (screens/UIManagerBuildBar.cpp)
  void BottomUI_IdleAnimationCallback();
  void BottomUI_PopupUpgradePanelCloseCallback();
  void BottomUI_PanelOpenIdleAnimationCallback();
  void SetupFightButtonAndItemsPanel();
  void ItemsPanelEnable();
  void ItemsPanelDisable();
  void DefineRightCornerButton(int levelNo, const std::function<bool()>& condition);
  // Called by the build grid after each connection test and after all parts were sent back. The
  // return button is decided there only while the upgrade panel is shut, since it stands over it.
  static void SetFightButton(bool enable);
  // The upgrade panel is open or on its way: the strip's cards show, or turn to, their upgrade face.
  bool IsUpgradePanelOpen() const;
  void MainMenuUpgradeButtonClicked();
  void UpgradeMenuExitButtonClicked();
  eng::Routine TweenScaleAnimationRoutine(std::vector<eng::Handle<UIGameItem>> cards, bool isOpenLifetimeUpgrade,
                                          float nextItemInSec, float scaleChangeDuration,
                                          std::function<void()> completion);
  void ShowUpgradeButtons();
  void DisableUpgradeButtons();
  void PanelScroll(float endValue, float duration);
  void PanelScrollToEndPosition();
  void SetItemPanelScrollRect(bool isActive);
  void GetRandomPresetButtonClicked();
  void ResetGridItemsButtonClicked();

  // ---- the win screen, the map move, coins, rating (screens/UIManagerWinScreen.cpp)
  void PlayGameCompletedAnim(bool isNewDetail, bool isBonusLevel, bool isBossLevel, bool isFreeShopItem,
                             bool isRewardShopItem, int LevelNo);
  void SetupSkinIcons();
  void SpeedometrNoThanksButtonClicked(bool isNoThanksButton);
  void LifetimeUpgradeNoThanksButtonClicked();
  void RewardShopItemNoThanksButtonClicked();
  // A bonus reward's shop item is granted: the offer closes and the map opens.
  void ShopItemUnlock();
  void TryShowInterstetial();
  void ItemLifetimeUpgradeCompleted();
  void OpenMapMenu();
  void SetGameCompletedMenuCoinText(int coin);
  void SetCoinText();
  void PlayCoinTextSetAnimation(int coin);
  void PlayBattleQuestCoinAnimation(int coin);
  void PlayCoinAddedAnim();
  void RateUsStarButtonClicked(int starCount);
  void CloseRateUsButtonClicked();
  void TryShowBattleQuestTutorial() {}

  void Start() override;

 private:
  eng::Routine StartRoutine();
  eng::Routine MapMenuRoutine();
  void ShowMainScreen(const eng::Handle<eng::Object>& screen);
};
