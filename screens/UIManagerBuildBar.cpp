// The build screen's part of the screen manager: the start routine that opens the bottom bar's
// buttons by level, the bar's set-up after its animations, the fight buttons, the button that
// sends every part back to the inventory, the upgrade panel's card animation and the strip's
// scroll.
#include <memory>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Tween.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/LevelManager.hpp"
#include "progression/BattleQuestManager.hpp"
#include "screens/UIManager.hpp"
#include "screens/UIManagerHelpers.hpp"
#include "screens/VornTutorialManager.hpp"
#include "services/LumaroAdManager.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/inventory/ItemsPanel.hpp"
#include "truck/inventory/PlayerPresetManager.hpp"
#include "truck/inventory/UIGameItem.hpp"

using ui_manager::ActiveSelf;
using ui_manager::LevelNo;
using ui_manager::SetShown;
using ui_manager::Trigger;
using Vornik::GameManager;
using Vornik::Tutorial::VornTutorialManager;

namespace {

constexpr float kBannerDelay = 0.5f;
constexpr float kCardInterval = 0.1f;      // seconds between two cards' starts
constexpr float kCardScaleDuration = 0.1f;  // each half of a card's turn
constexpr float kScrollToTopDuration = 0.2f;
constexpr float kScrollToEndDuration = 0.5f;
constexpr int kUpgradeButtonFirstLevel = 2;
constexpr const char* kEnemyCreateScene = "Enemy Create";

// The level gates are the game manager's; without one the bar stays as the scene built it.
const GameManager* Gates(const char* forWhat) {
  const GameManager* gm = GameManager::Instance();
  if (!gm) eng::Log::Warning(std::string("VORN| No game manager in the scene; ") + forWhat + " keeps its state");
  return gm;
}

// Either view of the strip goes with the fight button.
void ShowFirstFightButton(const UIManager& ui) {
  if (ui.FightButtons.empty()) return;
  if (eng::ui::Button* first = ui.FightButtons.front().Get(); first && !first->gameObject()->activeSelf())
    first->gameObject()->SetActive(true);
}

// The cards of the strip in use that stand on the strip (active themselves), in strip order.
std::vector<eng::Handle<UIGameItem>> ShownCards() {
  std::vector<eng::Handle<UIGameItem>> cards;
  const auto* level = Vornik::QV::Manager::LevelManager::Instance();
  const ItemsPanel* strip = level ? level->CurrentItemsPanel.Get() : nullptr;
  if (!strip) {
    eng::Log::Warning("VORN| No inventory strip in use; the upgrade panel turns no cards");
    return cards;
  }
  for (const auto& card : strip->UISelectionItems)
    if (card && card->gameObject()->activeSelf()) cards.push_back(card);
  return cards;
}

// Opens or closes the upgrade panel: every shown card turns to its upgrade face or back, the bar
// follows and the strip scrolls to its top. Touches wait until the last card has turned.
void AnimateUpgradePanel(UIManager& ui, bool open) {
  if (ui.isUpgradePanelAnimationWork) return;
  SetShown(ui.panelLocker, true);
  // Set before the start: the routine must never see the panel as idle.
  ui.isUpgradePanelAnimationWork = true;
  UIManager* self = &ui;
  ui.StartCoroutine(ui.TweenScaleAnimationRoutine(ShownCards(), open, kCardInterval, kCardScaleDuration, [self, open] {
    self->isUpgradePanelAnimationWork = false;
    if (open)
      self->ShowUpgradeButtons();
    else
      self->DisableUpgradeButtons();
    SetShown(self->panelLocker, false);
    if (eng::ui::ScrollRect* scroll = self->itemsPanelScrollRect.Get())
      eng::Tweens::VerticalNormalizedPos(scroll, 1, kScrollToTopDuration);
  }));
}

enum class StripView { OldPanel, Garage, LevelStrip };

// The inventory strip, or on early levels of a first game the garage in its place.
StripView ShowStripView(UIManager& ui, const GameManager& gm, int level) {
  if (gm.UseOldVersionPanel) {
    ui.ItemsPanelEnable();
    return StripView::OldPanel;
  }
  if (level < gm.GetItemsPanelEnableLevel() && !GameManager::IsNewGameUnlocked()) {
    ui.ItemsPanelDisable();
    return StripView::Garage;
  }
  ui.ItemsPanelEnable();
  return StripView::LevelStrip;
}

}  // namespace

void UIManager::Start() {
  if (eng::Animator* bar = BottomUIAnimCTRL.Get()) {
    bar->AddEventHandler(this, kIdleAnimationEvent, [this] { BottomUI_IdleAnimationCallback(); });
    bar->AddEventHandler(this, kPopupUpgradePanelCloseEvent, [this] { BottomUI_PopupUpgradePanelCloseCallback(); });
    bar->AddEventHandler(this, kPanelOpenIdleAnimationEvent, [this] { BottomUI_PanelOpenIdleAnimationCallback(); });
  }
  StartCoroutine(StartRoutine());
}

eng::Routine UIManager::StartRoutine() {
  co_await eng::WaitForEndOfFrame();
  Invoke("TryShowBanner", [this] { TryShowBanner(); }, kBannerDelay);
  SetShown(BattleMenuButton, false);
  const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  if (!game || !game->CurrentLevelData) co_return;
  const GameManager* gm = Gates("the bottom bar");
  if (!gm) co_return;
  const int level = game->CurrentLevelData->LevelNO;
  const bool newGame = GameManager::IsNewGameUnlocked();

  SetShown(ShopMenuButton, level >= gm->GetShopPanelEnableLevel() || newGame);
  // On the battle-quest level itself the button waits for the level's tutorial to be done.
  if (level >= gm->GetBattleQuestEnableLevel() && !newGame)
    VornTutorialManager::CheckTutorialDoAction(
        level, [](bool hasTutorial, bool isDone) { return hasTutorial && isDone; },
        [this] { SetShown(BattleMenuButton, true); });
  SetShown(NewGameButton, !newGame && level >= gm->GetNewGamePlusSuggestion_ButtonEnable_Level());
  // Only hidden here: the bar's set-up shows it once its animation has played.
  if (level < kUpgradeButtonFirstLevel || newGame) SetShown(UpgradeItemsOpenButton, false);
  if (VornTutorialManager::IsTutorialLive) {
    SetShown(Panel_Upgrade1, false);
    Trigger(BottomUIAnimCTRL, kIdlePanelTrigger);
  } else {
    Trigger(BottomUIAnimCTRL, kIdleUpgradeTrigger);
  }
  SetShown(SettingsButton, level >= gm->GetSettingsButtonEnableLevel() || newGame);
  if (level > gm->GetBattleQuestEnableLevel() || newGame) SetShown(BattleMenuButton, true);
  // The bar's set-up waits for its animation, but the screen shows before that: the level's view
  // of the strip stands from the first frame the fade uncovers.
  ShowStripView(*this, *gm, level);
}

// ---- the bar's animation events

void UIManager::BottomUI_IdleAnimationCallback() {
  if (!ActiveSelf(Panel_Upgrade1)) SetupFightButtonAndItemsPanel();
}
void UIManager::BottomUI_PopupUpgradePanelCloseCallback() { SetupFightButtonAndItemsPanel(); }
void UIManager::BottomUI_PanelOpenIdleAnimationCallback() { SetupFightButtonAndItemsPanel(); }

void UIManager::SetupFightButtonAndItemsPanel() {
  const GameManager* gm = Gates("the build screen's strip");
  if (!gm) return;
  const int level = LevelNo();
  SetShown(UpgradeItemsOpenButton, level >= gm->GetUpgradePanelEnableLevel());
  if (ShowStripView(*this, *gm, level) == StripView::LevelStrip) DefineRightCornerButton(level, [] { return true; });
}

void UIManager::ItemsPanelEnable() {
  SetShown(itemsPanelScrollRect, true);
  SetShown(garageUI, false);
  ShowFirstFightButton(*this);
}

void UIManager::ItemsPanelDisable() {
  SetShown(itemsPanelScrollRect, false);
  SetShown(garageUI, true);
  ShowFirstFightButton(*this);
}

// The return button offers itself once the grid holds a part besides the body.
void UIManager::DefineRightCornerButton(int levelNo, const std::function<bool()>& condition) {
  const bool decide = condition && condition();
  if (!decide || BattleQuestManager::IsQuestEnable) return;
  const GameManager* gm = Gates("the return-to-inventory button");
  if (!gm) return;
  if (!GameManager::IsNewGameUnlocked() && levelNo < gm->GetTtemsReturnInventory_ButtonEnable_Level()) return;
  const GridSystem* grid = GridSystem::Instance();
  if (!grid) eng::Log::Warning("VORN| No build grid in the scene; the return-to-inventory button counts no parts");
  const int count = grid ? grid->GetItemsCount() : 0;
  DebugExtensions::Log("GridSystem.Instance.GetItemsCount: " + std::to_string(count));
  SetShown(ResetGridItemsButton, count > 1);
}

void UIManager::SetFightButton(bool enable) {
  UIManager* self = Instance();
  if (!self) return;
  for (const auto& button : self->FightButtons)
    if (eng::ui::Button* fight = button.Get()) fight->interactable = enable;
  const eng::World* world = eng::World::CurrentOrNull();
  if (world && world->GetActiveScene().name == kEnemyCreateScene) {
    self->fightButtonActiveText = "Create New Enemy";
    self->fightButtonDisableText = "Build Your Enemy";
  }
  for (const auto& label : self->FightButtonTMPList)
    if (eng::ui::Text* text = label.Get())
      text->text = enable ? self->fightButtonActiveText : self->fightButtonDisableText;
  self->DefineRightCornerButton(LevelNo(), [self] { return !self->IsUpgradePanelOpen(); });
}

bool UIManager::IsUpgradePanelOpen() const {
  if (isUpgradePanelAnimationWork) return true;
  const eng::Animator* bar = BottomUIAnimCTRL.Get();
  return bar && bar->GetBool(kShowUpgradeBool);
}

// ---- the upgrade panel

void UIManager::MainMenuUpgradeButtonClicked() { AnimateUpgradePanel(*this, true); }
void UIManager::UpgradeMenuExitButtonClicked() { AnimateUpgradePanel(*this, false); }

// Each card shrinks away, turns face and grows back; the next starts nextItemInSec later. A card
// that is destroyed meanwhile no longer holds up the end.
eng::Routine UIManager::TweenScaleAnimationRoutine(std::vector<eng::Handle<UIGameItem>> cards,
                                                   bool isOpenLifetimeUpgrade, float nextItemInSec,
                                                   float scaleChangeDuration,
                                                   std::function<void()> completion) {
  auto turned = std::make_shared<std::vector<bool>>(cards.size(), false);
  for (size_t i = 0; i < cards.size(); ++i) {
    if (UIGameItem* card = cards[i].Get()) {
      const eng::Vector3 scale = card->transform()->localScale();
      const eng::Handle<UIGameItem> handle = cards[i];
      eng::Tweens::Scale(card->transform(), eng::Vector3::zero(), scaleChangeDuration)
          .OnComplete([handle, scale, scaleChangeDuration, isOpenLifetimeUpgrade, turned, i] {
            UIGameItem* shrunk = handle.Get();
            if (!shrunk) return;
            shrunk->OpenLifetimeUpgradePanel(isOpenLifetimeUpgrade);
            eng::Tweens::Scale(shrunk->transform(), scale, scaleChangeDuration).OnComplete([turned, i] {
              (*turned)[i] = true;
            });
          });
    }
    co_await eng::WaitForSeconds(nextItemInSec);
  }
  auto allTurned = eng::WaitUntil([&cards, turned] {
    for (size_t i = 0; i < cards.size(); ++i)
      if (!(*turned)[i] && cards[i]) return false;
    return true;
  });
  co_await allTurned;
  if (completion) completion();
}

void UIManager::ShowUpgradeButtons() {
  if (eng::Animator* bar = BottomUIAnimCTRL.Get()) {
    bar->SetBool(kShowUpgradeBool, true);
    bar->SetBool(kDisableUpgradeBool, false);
  }
}

void UIManager::DisableUpgradeButtons() {
  if (eng::Animator* bar = BottomUIAnimCTRL.Get()) {
    bar->SetBool(kDisableUpgradeBool, true);
    bar->SetBool(kShowUpgradeBool, false);
  }
}

// ---- the strip's scroll

void UIManager::PanelScroll(float endValue, float duration) {
  if (eng::ui::ScrollRect* scroll = itemsPanelScrollRect.Get())
    eng::Tweens::VerticalNormalizedPos(scroll, endValue, duration);
}

void UIManager::PanelScrollToEndPosition() { PanelScroll(0, kScrollToEndDuration); }

void UIManager::SetItemPanelScrollRect(bool isActive) {
  if (eng::ui::ScrollRect* scroll = itemsPanelScrollRect.Get()) scroll->horizontal = isActive;
}

// ---- the bar's buttons

void UIManager::GetRandomPresetButtonClicked() {
  if (++randomPresetButtonClickCounter >= showInterstitialAfterClickCountRandomPreset) {
    randomPresetButtonClickCounter = 0;
    LumaroAdManager::TryShowPresetRandomInterstitial();
  }
  if (auto* presets = Vornik::QV::PlayerPresetManager::Instance())
    presets->CreateRandomPlayerPreset(CurrentItemsPanel.Get());
  else
    eng::Log::Warning("VORN| No preset manager in the scene; no random preset is built");
}

// In a step tutorial the grid is emptied for the lesson only: the saved build stays.
void UIManager::ResetGridItemsButtonClicked() {
  GridSystem* grid = GridSystem::Instance();
  if (!grid) {
    eng::Log::Warning("VORN| No build grid in the scene; no part is sent back to the inventory");
    return;
  }
  grid->TrashBTNClicked(VornTutorialManager::IsTutorialLive,
                        [] { DebugExtensions::Log("All Items Returned to Inventory Callback"); });
}
