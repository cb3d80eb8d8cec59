#include "screens/UIManager.hpp"

#include "engine/core/Log.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"

void UIManager::CloseAllMenus() { openScreen.clear(); }

void UIManager::OpenGridMenu() {
  CloseAllMenus();
  openScreen = kGridMenu;
}

void UIManager::OpenTutorialMenu() {
  CloseAllMenus();
  openScreen = kTutorialMenu;
}

void UIManager::OpenGameMenu() {
  CloseAllMenus();
  openScreen = kGameMenu;
}

void UIManager::SetCoinText() {
  const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  coinText = std::to_string(game ? game->CoinData.Coin : 0);
}

void UIManager::SetFightButton(bool enable) {
  UIManager* self = Instance();
  if (!self) return;
  for (const auto& button : self->fightButtons)
    if (eng::ui::Button* fight = button.Get()) fight->interactable = enable;
}

void UIManager::BattleQuest_FirstFightStartUpgradePanelOpenSendAnalytic() {
  eng::Log::Info("VORN| Screen move: Battle Quest Building -> Battle Quest Upgrade First_Fight (Fight Button)");
}
