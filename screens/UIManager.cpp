#include "screens/UIManager.hpp"

#include "engine/core/Log.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"

void UIManager::RegisterScreen(const std::string& name, eng::Object* screen) {
  // Shown or hidden from the next screen opened on: a scene stands whole before its first screen.
  screens_.emplace_back(name, screen);
}

void UIManager::Open(const std::string& name) {
  openScreen = name;
  // One object may serve several screens: it stays shown when any of its names is open.
  for (auto& [screenName, object] : screens_)
    if (object && screenName != name) object->SetActive(false);
  for (auto& [screenName, object] : screens_)
    if (object && screenName == name) object->SetActive(true);
}

void UIManager::CloseAllMenus() { Open(""); }
void UIManager::OpenGridMenu() { Open(kGridMenu); }
void UIManager::OpenTutorialMenu() { Open(kTutorialMenu); }
void UIManager::OpenGameMenu() { Open(kGameMenu); }
void UIManager::OpenGameCompletedMenu() { Open(kGameCompletedMenu); }
void UIManager::OpenGameOverMenu() { Open(kGameOverMenu); }
void UIManager::OpenBattleQuestGameOverMenu() { Open(kGameOverMenu); }

void UIManager::SetGameCompletedMenuCoinText(int coin) { gameCompletedCoinText = std::to_string(coin); }

void UIManager::PlayGameCompletedAnim(bool /*isDetail*/, bool /*isBonusLevel*/, bool /*isBossLevel*/,
                                      bool /*isFreeShopItem*/, bool /*isRewardShopItem*/, int /*levelNo*/) {}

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
