#include "screens/UIManager.hpp"

#include "engine/core/Log.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"

namespace {
bool ActiveSelf(const eng::Handle<eng::Object>& object) { return object && object->activeSelf(); }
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
std::string UIManager::GetCurrentActiveMenuName() const { return kBuildPanelName; }

void UIManager::ShowMainScreen(const eng::Handle<eng::Object>& screen) {
  CloseAllMenus();
  if (screen) screen->SetActive(true);
}

void UIManager::CloseAllMenus() {
  for (const auto* screen : {&tutorialMenu, &mainBuildingMenu, &shopMenu, &gameMenu, &gameOverMenu,
                             &gameCompletedMenu, &developerOptionsMenu, &mapMenu, &settingsMenu, &battleQuestMenu,
                             &battleQuestGameOver})
    if (*screen) (*screen)->SetActive(false);
}
void UIManager::OpenTutorialMenu() { ShowMainScreen(tutorialMenu); }
void UIManager::OpenGridMenu() { ShowMainScreen(mainBuildingMenu); }
void UIManager::OpenBattleQuestMenu() { ShowMainScreen(battleQuestMenu); }
void UIManager::OpenShopMenu() { ShowMainScreen(shopMenu); }
void UIManager::ShopMenuBackBTNClicked() { OpenGridMenu(); }
void UIManager::OpenSettingsMenu() { ShowMainScreen(settingsMenu); }
void UIManager::SettingsMenuBackBTNClicked() { OpenGridMenu(); }
void UIManager::OpenDeveloperOptionsMenu() { ShowMainScreen(developerOptionsMenu); }
void UIManager::OpenGameMenu() { ShowMainScreen(gameMenu); }
void UIManager::OpenGameOverMenu() { ShowMainScreen(gameOverMenu); }
void UIManager::OpenBattleQuestGameOverMenu() { ShowMainScreen(gameOverMenu); }
void UIManager::OpenGameCompletedMenu() { ShowMainScreen(gameCompletedMenu); }
void UIManager::ShowErrorMenu() {}
void UIManager::CloseErrorMenu() {}
void UIManager::TryShowBanner() {}
void UIManager::GameMenuReloadButtonClickedSendAnalytic() {}
void UIManager::MapMenu_NextButton_SendAnalytic() {}
void UIManager::GameOver_TryAgain_SendAnalytic() {}
void UIManager::NewDetail_GetButton_SendAnalytic() {}
void UIManager::BattleQuest_FirstFightStartUpgradePanelOpenSendAnalytic() {}

void UIManager::BottomUI_IdleAnimationCallback() {}
void UIManager::BottomUI_PopupUpgradePanelCloseCallback() {}
void UIManager::BottomUI_PanelOpenIdleAnimationCallback() {}
void UIManager::SetupFightButtonAndItemsPanel() {}
void UIManager::ItemsPanelEnable() {}
void UIManager::ItemsPanelDisable() {}
void UIManager::DefineRightCornerButton(int, const std::function<bool()>&) {}
void UIManager::SetFightButton(bool enable) {
  UIManager* self = Instance();
  if (!self) return;
  for (const auto& button : self->FightButtons)
    if (eng::ui::Button* fight = button.Get()) fight->interactable = enable;
}
void UIManager::MainMenuUpgradeButtonClicked() {}
void UIManager::UpgradeMenuExitButtonClicked() {}
eng::Routine UIManager::TweenScaleAnimationRoutine(std::vector<eng::Handle<UIGameItem>>, bool, float, float,
                                                   std::function<void()> completion) {
  co_await eng::NextFrame();
  if (completion) completion();
}
void UIManager::ShowUpgradeButtons() {}
void UIManager::DisableUpgradeButtons() {}
void UIManager::PanelScroll(float, float) {}
void UIManager::PanelScrollToEndPosition() {}
void UIManager::SetItemPanelScrollRect(bool) {}
void UIManager::GetRandomPresetButtonClicked() {}
void UIManager::ResetGridItemsButtonClicked() {}

void UIManager::PlayGameCompletedAnim(bool, bool, bool, bool, bool, int) {}
void UIManager::SetupSkinIcons() {}
void UIManager::SpeedometrNoThanksButtonClicked(bool) {}
void UIManager::LifetimeUpgradeNoThanksButtonClicked() {}
void UIManager::RewardShopItemNoThanksButtonClicked() {}
void UIManager::TryShowInterstetial() {}
void UIManager::ItemLifetimeUpgradeCompleted() {}
void UIManager::OpenMapMenu() {}
void UIManager::SetGameCompletedMenuCoinText(int coin) {
  if (gameCompletedMenuCoinTMP) gameCompletedMenuCoinTMP->text = std::to_string(coin);
}
void UIManager::SetCoinText() {
  const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  if (coinTMP) coinTMP->text = std::to_string(game ? game->CoinData.Coin : 0);
}
void UIManager::PlayCoinTextSetAnimation(int) {}
void UIManager::PlayBattleQuestCoinAnimation(int) {}
void UIManager::PlayCoinAddedAnim() {}
void UIManager::RateUsStarButtonClicked(int) {}
void UIManager::CloseRateUsButtonClicked() {}

void UIManager::Start() {}
eng::Routine UIManager::StartRoutine() { co_return; }
eng::Routine UIManager::MapMenuRoutine() { co_return; }
