/*
 * Switches the game scene between its main screens and reports the moves to analytics. A move to a
 * main screen hides all eleven of them and then shows one, so at most one is up afterwards, while
 * the error popup is toggled by itself on top. Moves that can start from several screens read the
 * current screen's name before switching, because the switch destroys that information. Opening
 * settings or the error popup also suspends build mode, and the matching close method resumes it.
 * The senders at the end change no screen and only report.
 */
#include "screens/UIManager.hpp"

#include "engine/core/Log.hpp"
#include "foundation/GameManager.hpp"
#include "progression/BattleQuestManager.hpp"
#include "progression/ShopManager.hpp"
#include "screens/UIManagerHelpers.hpp"
#include "services/AnalyticsManager.hpp"
#include "services/LumaroAdManager.hpp"

using ui_manager::ActiveSelf;
using ui_manager::LevelNo;
using ui_manager::SetShown;

namespace {

// The flag is static, so it can be read without a quest manager in the scene. Here it only picks
// the wording of reports and never which screen opens: going back from the shop shows
// mainBuildingMenu either way, but is reported as "Battle Quest Build Panel" during a quest.
bool Quest() { return BattleQuestManager::IsQuestEnable; }

// Build mode follows the popups and screens that cover the grid.
void SetGridLive(bool live) {
  // Without a game manager the screens still switch; only build mode stays as it was.
  if (Vornik::GameManager* gm = Vornik::GameManager::Instance())
    gm->SetIsGridLive(live);
  else
    eng::Log::Warning("VORN| No game manager in the scene; build mode cannot follow the screens");
}

// A lose screen's animator, when it has one, plays it in.
void PlayGameOver(const eng::Handle<eng::Object>& screen) {
  // Both callers show the screen before calling this. An unset screen, or one without an animator,
  // is left without an entry animation.
  if (!screen) return;
  if (eng::Animator* animator = screen->GetComponent<eng::Animator>())
    animator->SetTrigger(UIManager::kGameOverTrigger);
}

}  // namespace

bool UIManager::IsMapMenuActive() const { return ActiveSelf(mapMenu); }
bool UIManager::IsBuilMenuActive() const { return ActiveSelf(mainBuildingMenu); }
bool UIManager::IsBattleQuestBuildPanelActive() const { return ActiveSelf(battleQuestMenu); }
bool UIManager::IsBattleQuestMapMenuActive() const { return ActiveSelf(battleQuestMap); }
bool UIManager::IsSettingPanelActive() const { return ActiveSelf(settingsMenu); }
bool UIManager::IsGameMenu() const { return ActiveSelf(gameMenu); }
bool UIManager::IsGameCompletedMenu() const { return ActiveSelf(gameCompletedMenu); }
bool UIManager::IsGameOverMenu() const { return ActiveSelf(gameOverMenu); }
bool UIManager::IsShopOpen() const { return ActiveSelf(shopMenu); }

// The first active screen in this order wins, which matters because the quest map can be active
// together with a main screen: with the build screen also up, the answer is "Build Panel". Screens
// that have no test here, such as the shop and the settings, fall through to the build panel's
// name, as does the case where nothing is active.
std::string UIManager::GetCurrentActiveMenuName() const {
  if (IsMapMenuActive()) return kMapMenuName;
  if (IsBuilMenuActive()) return kBuildPanelName;
  if (IsBattleQuestBuildPanelActive()) return kBattleQuestBuildPanelName;
  if (IsBattleQuestMapMenuActive()) return kBattleQuestMapMenuName;
  if (IsGameMenu()) return kGameMenuName;
  if (IsGameCompletedMenu()) return kGameCompletedMenuName;
  if (IsGameOverMenu()) return kGameOverMenuName;
  return kBuildPanelName;
}

// Hiding comes first because the target is itself in the list CloseAllMenus hides; the other order
// would switch it straight off again. Reopening the current screen therefore turns it off and on.
void UIManager::ShowMainScreen(const eng::Handle<eng::Object>& screen) {
  CloseAllMenus();
  SetShown(screen, true);
}

// The quest map and the two popups are left as they are: they lie over whatever screen is shown.
void UIManager::CloseAllMenus() {
  // The list holds addresses, so the handles are not copied. A new main screen has to be added
  // here, or it would stay visible when another one opens.
  for (const auto* screen : {&tutorialMenu, &mainBuildingMenu, &shopMenu, &gameMenu, &gameOverMenu,
                             &gameCompletedMenu, &developerOptionsMenu, &mapMenu, &settingsMenu, &battleQuestMenu,
                             &battleQuestGameOver})
    SetShown(*screen, false);
}

void UIManager::OpenTutorialMenu() { ShowMainScreen(tutorialMenu); }
void UIManager::OpenGridMenu() { ShowMainScreen(mainBuildingMenu); }
void UIManager::OpenBattleQuestMenu() { ShowMainScreen(battleQuestMenu); }
void UIManager::OpenDeveloperOptionsMenu() { ShowMainScreen(developerOptionsMenu); }

void UIManager::OpenShopMenu() {
  // Has to be read before the switch. Coming from the map this gives "Map Menu"; read afterwards,
  // the map would already be hidden and the name would fall back to "Build Panel".
  const std::string current = GetCurrentActiveMenuName();
  ShowMainScreen(shopMenu);
  // The shop screen opens and the move is reported even when no shop manager exists; only the
  // price check and the tutorial mark are skipped.
  if (ShopManager* shop = ShopManager::Instance()) {
    shop->CheckForAvailablePriceForNotify();
    // The tutorial mark points at the SHOP button: once the shop is open it has done its work.
    if (eng::Object* mark = shop->shopTutorial.Get()) mark->SetActive(false);
  }
  AnalyticsManager::SendOpenUiMenu(LevelNo(), current, "Shop Panel", "Shop Button");
}

void UIManager::ShopMenuBackBTNClicked() {
  OpenGridMenu();
  // Build mode is resumed on every return to the build screen, although OpenShopMenu does not
  // suspend it itself.
  SetGridLive(true);
  AnalyticsManager::SendOpenUiMenu(LevelNo(), "Shop Menu", Quest() ? "Battle Quest Build Panel" : "Build Panel",
                                   "Close Button");
}

void UIManager::OpenSettingsMenu() {
  const std::string current = GetCurrentActiveMenuName();
  ShowMainScreen(settingsMenu);
  // Paired with SettingsMenuBackBTNClicked, which turns build mode on again; leaving settings by
  // another route needs its own call to do so.
  SetGridLive(false);
  AnalyticsManager::SendOpenUiMenu(LevelNo(), current, "Settings Panel", "Settings Button");
}

void UIManager::SettingsMenuBackBTNClicked() {
  OpenGridMenu();
  SetGridLive(true);
  AnalyticsManager::SendOpenUiMenu(LevelNo(), "Settings Panel", Quest() ? "Battle Quest Build Panel" : "Build Panel",
                                   "Close Button");
}

void UIManager::OpenGameMenu() {
  const std::string current = GetCurrentActiveMenuName();
  ShowMainScreen(gameMenu);
  AnalyticsManager::SendOpenUiMenu(LevelNo(), current, Quest() ? "Battle Game Panel" : "Game Panel",
                                   Quest() ? "Battle Quest Fight Button" : "Fight Button");
}

// The screen left is given as a fixed name, so nothing has to be read before the switch. The empty
// last argument stands where other moves name a button, since a lost fight opens this screen
// without one.
void UIManager::OpenGameOverMenu() {
  ShowMainScreen(gameOverMenu);
  PlayGameOver(gameOverMenu);
  AnalyticsManager::SendOpenUiMenu(LevelNo(), "Game Panel", "Game Over Menu", "");
}

// The quest's own lose screen only once a quest fight has been won today; before that a loss
// looks like any other.
void UIManager::OpenBattleQuestGameOverMenu() {
  CloseAllMenus();
  const BattleQuestManager* quest = BattleQuestManager::Instance();
  if (!quest) eng::Log::Warning("VORN| No battle quest in the scene; the lose screen counts no fight won today");
  // A missing quest manager counts as no win, so the ordinary lose screen is shown.
  const bool wonToday = quest && quest->BattleCount() > 0;
  // CloseAllMenus has hidden both screens, and the opposite conditions show exactly one. With a
  // BattleCount of 0 that is gameOverMenu, with 1 or more battleQuestGameOver. The report below
  // names the quest's lose menu in both cases.
  SetShown(battleQuestGameOver, wonToday);
  SetShown(gameOverMenu, !wonToday);
  PlayGameOver(wonToday ? battleQuestGameOver : gameOverMenu);
  AnalyticsManager::SendOpenUiMenu(LevelNo(), "Battle Quest Game Panel", "Battle Quest Game Over Menu", "");
}

// The level record already names the next level when the win screen opens.
void UIManager::OpenGameCompletedMenu() {
  ShowMainScreen(gameCompletedMenu);
  // One is subtracted to report the level just won: after winning level 4 the record says 5, and 4
  // is sent.
  AnalyticsManager::SendOpenUiMenu(LevelNo() - 1, Quest() ? "Battle Game Panel" : "Game Panel",
                                   Quest() ? "Battle Game Completed Panel" : "Game Completed Panel", "");
}

// Bypasses ShowMainScreen so that the screen underneath stays up and is still there when the popup
// closes.
void UIManager::ShowErrorMenu() {
  SetShown(errorMenu, true);
  SetGridLive(false);
}

void UIManager::CloseErrorMenu() {
  SetShown(errorMenu, false);
  SetGridLive(true);
}

void UIManager::TryShowBanner() { LumaroAdManager::TryShowBannerNow(); }

// ---- button-bound senders

void UIManager::GameMenuReloadButtonClickedSendAnalytic() {
  // The senders from here on state both screens as fixed texts instead of looking at what is
  // active, so each is correct only on the button it was written for.
  AnalyticsManager::SendOpenUiMenu(LevelNo(), Quest() ? "Battle Game Menu" : "Game Menu",
                                   Quest() ? "Battle Quest Map Menu" : "Build Panel", "Reload Button");
}

void UIManager::MapMenu_NextButton_SendAnalytic() {
  // Pressed after a win, when the record is already one ahead, so the level is taken back by one
  // as in OpenGameCompletedMenu.
  AnalyticsManager::SendOpenUiMenu(LevelNo() - 1, "Map Menu", "Build Menu", "Next Button");
}

void UIManager::GameOver_TryAgain_SendAnalytic() {
  AnalyticsManager::SendOpenUiMenu(LevelNo(), "Game Over Menu", "Build Menu", "Try Again Button");
}

void UIManager::NewDetail_GetButton_SendAnalytic() {
  AnalyticsManager::SendOpenUiMenu(LevelNo() - 1, "New Detail Panel", "Map Menu", "New Detail Get Button");
}

void UIManager::BattleQuest_FirstFightStartUpgradePanelOpenSendAnalytic() {
  AnalyticsManager::SendOpenUiMenu(LevelNo(), "Battle Quest Building", "Battle Quest Upgrade First_Fight",
                                   "Fight Button");
}

void UIManager::BattleQuestUpgradePanelOpenSendAnalytic() {
  AnalyticsManager::SendOpenUiMenu(LevelNo(), "Battle Quest Building", "Battle Quest Upgrade", "Upgrade Button");
}

void UIManager::CloseBattleQuestUpgradePanelSendAnalytic() {
  BattleQuestManager* quest = BattleQuestManager::Instance();
  // Without a quest manager the mark counts as unset and the ordinary upgrade panel is reported.
  const bool firstFight = quest && quest->IsFightButtonOpenFirstFightUpgradePanelSendAnalytics;
  AnalyticsManager::SendOpenUiMenu(LevelNo(), firstFight ? "Battle Quest Upgrade First_Fight" : "Battle Quest Upgrade",
                                   "Battle Quest Building", "Close Button");
  // Cleared only after the report has used it, so the next close counts as an ordinary one unless
  // the mark is set again.
  if (quest) quest->IsFightButtonOpenFirstFightUpgradePanelSendAnalytics = false;
}

void UIManager::BattleQuestMapMenuOpenSendAnalytic() {
  // The quest map senders share their name constants with GetCurrentActiveMenuName, so changing a
  // constant changes both kinds of report together.
  AnalyticsManager::SendOpenUiMenu(LevelNo(), kBuildPanelName, kBattleQuestMapMenuName, "Open Battle Quest Map");
}

void UIManager::BattleQuestMapMenuBackSendAnalytic() {
  AnalyticsManager::SendOpenUiMenu(LevelNo(), kBattleQuestMapMenuName, kBuildPanelName, "Back Button");
}

void UIManager::BattleQuestBuildMenuBackSendAnalytic() {
  AnalyticsManager::SendOpenUiMenu(LevelNo(), kBattleQuestBuildPanelName, kBattleQuestMapMenuName, "Back Button");
}

void UIManager::BattleQuestBuildMenuOpenSendAnalytic() {
  // This "Fight Button" leads from the quest map to the quest's build screen; the one that starts
  // a quest fight is reported by OpenGameMenu as "Battle Quest Fight Button".
  AnalyticsManager::SendOpenUiMenu(LevelNo(), kBattleQuestMapMenuName, kBattleQuestBuildPanelName, "Fight Button");
}

void UIManager::GameCompletedNewItemGetSendAnalytic() {
  AnalyticsManager::SendOpenUiMenu(LevelNo(), "New Detail", kMapMenuName, "Get Button");
}

void UIManager::GameCompletedNewItemGetNoThanksSendAnalytic() {
  // Differs from the sender above only in the button name, which is what tells an accepted item
  // from a declined one.
  AnalyticsManager::SendOpenUiMenu(LevelNo(), "New Detail", kMapMenuName, "No Thanks Button");
}

void UIManager::BuildMenu_UpgradePanel_Open_SendAnalytic() {
  AnalyticsManager::SendOpenUiMenu(LevelNo(), kBuildPanelName, "Upgrade Panel", "Upgrade Button");
}

void UIManager::BuildMenu_UpgradePanel_Close_SendAnalytic() {
  AnalyticsManager::SendOpenUiMenu(LevelNo(), "Upgrade Panel", kBuildPanelName, "Close Button");
}

void UIManager::BuildMenu_Popup_Close_SendAnalytic() {
  AnalyticsManager::SendOpenUiMenu(LevelNo(), "Popup", kBuildPanelName, "No Thanks Button");
}

void UIManager::BattleQuestMenu_GameOver_NoThanks_SendAnalytic() {
  AnalyticsManager::SendOpenUiMenu(LevelNo(), "Battle Quest Game Over Menu", kBattleQuestMapMenuName,
                                   "No Thanks Button");
}

void UIManager::BattleQuestMenu_GameOver_Restore_SendAnalytic() {
  AnalyticsManager::SendOpenUiMenu(LevelNo(), "Battle Quest Game Over Menu", "Battle Quest Build Menu",
                                   "Restore Button");
}
