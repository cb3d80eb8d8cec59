#pragma once
// The screen manager of the game scene. For now it keeps which main screen is open, the top coin
// label's text and the two build-screen parts the level loader switches; the screens themselves
// come with the interface.
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Animator.hpp"
#include "foundation/Singleton.hpp"

class UIManager : public Vornik::Singleton<UIManager> {
 public:
  static constexpr const char* kTutorialMenu = "Tutorial Menu";
  static constexpr const char* kGridMenu = "Grid Menu";

  std::string openScreen;  // the main screen shown, "" when all are closed
  std::string coinText;    // the top coin label
  eng::Handle<eng::Object> Panel_Upgrade1;        // the build screen's upgrade popup panel
  eng::Handle<eng::Animator> BottomUIAnimCTRL;    // the build screen's bottom bar
  // The shop screen is open; the build grid ignores touches meanwhile. The shop comes with the
  // interface; until then it never opens.
  bool IsShopOpen = false;

  void CloseAllMenus();
  void OpenGridMenu();
  void OpenTutorialMenu();
  // The top coin label shows the saved balance.
  void SetCoinText();
  // The fight buttons of the build screens become usable or not.
  static void SetFightButton(bool enable);
};
