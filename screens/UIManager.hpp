#pragma once
// The screen manager of the game scene. For now it keeps which main screen is open, the top coin
// label's text, the two build-screen parts the level loader switches, the fight buttons and the
// fight's reset-parts button; the screens themselves come with the interface.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Selectable.hpp"
#include "foundation/Singleton.hpp"

class UIManager : public Vornik::Singleton<UIManager> {
 public:
  static constexpr const char* kTutorialMenu = "Tutorial Menu";
  static constexpr const char* kGridMenu = "Grid Menu";
  static constexpr const char* kGameMenu = "Game Menu";
  static constexpr const char* kGameCompletedMenu = "Win Screen";
  static constexpr const char* kGameOverMenu = "Lose Screen";

  std::string openScreen;  // the main screen shown, "" when all are closed
  std::string coinText;    // the top coin label
  std::string gameCompletedCoinText;  // the win screen's reward label
  eng::Handle<eng::Object> Panel_Upgrade1;        // the build screen's upgrade popup panel
  eng::Handle<eng::Animator> BottomUIAnimCTRL;    // the build screen's bottom bar
  // The shop screen is open; the build grid ignores touches meanwhile. The shop comes with the
  // interface; until then it never opens.
  bool IsShopOpen = false;
  // The build screens' fight buttons, switched together.
  std::vector<eng::Handle<eng::ui::Button>> fightButtons;
  // The fight's reset-parts button, shown over the player's truck when it is stuck.
  eng::Handle<eng::Object> ResetGameItemsButton;
  float ResetGameItemsButtonOffset_x = 0;
  float ResetGameItemsButtonOffset_y = 0;
  float ResetGameItemsButtonOffset_z = 0;

  // The objects of the main screens by name; opening one shows it alone.
  void RegisterScreen(const std::string& name, eng::Object* screen);
  void CloseAllMenus();
  void OpenGridMenu();
  void OpenTutorialMenu();
  // The fight screen.
  void OpenGameMenu();
  // The screens at the end of a fight. The battle quest has no lose screen of its own yet: a quest
  // loss shows the level's.
  void OpenGameCompletedMenu();
  void OpenGameOverMenu();
  void OpenBattleQuestGameOverMenu();
  // The win screen's reward label.
  void SetGameCompletedMenuCoinText(int coin);
  // Starts the win screen's showing of its claim, offers and map path for the won level. The plain
  // win screen has nothing to animate.
  void PlayGameCompletedAnim(bool isDetail, bool isBonusLevel, bool isBossLevel, bool isFreeShopItem,
                             bool isRewardShopItem, int levelNo);
  // The top coin label shows the saved balance.
  void SetCoinText();
  // The fight buttons of the build screens become usable or not.
  static void SetFightButton(bool enable);
  // The quest's first fight press opened the upgrade panel instead of fighting.
  static void BattleQuest_FirstFightStartUpgradePanelOpenSendAnalytic();

 private:
  void Open(const std::string& name);
  std::vector<std::pair<std::string, eng::Handle<eng::Object>>> screens_;
};
