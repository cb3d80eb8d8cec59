#include "screens/UIManager.hpp"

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

void UIManager::SetCoinText() {
  const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  coinText = std::to_string(game ? game->CoinData.Coin : 0);
}

void UIManager::SetFightButton(bool /*enable*/) {}
