// The win screen's part of the screen manager: which sub-panel a won level shows, the ways out of
// it, the move to the chapter map, the coin labels and the rating popup's buttons.
#include <algorithm>
#include <iterator>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Storage.hpp"
#include "engine/core/Time.hpp"
#include "foundation/GameManager.hpp"
#include "progression/BattleQuestManager.hpp"
#include "progression/MapManager.hpp"
#include "progression/PrizeManager.hpp"
#include "progression/RateController.hpp"
#include "progression/ShopManager.hpp"
#include "screens/AddCoinUI.hpp"
#include "screens/UIManager.hpp"
#include "screens/UIManagerHelpers.hpp"
#include "screens/VornFloatCoinManager.hpp"
#include "services/AnalyticsManager.hpp"
#include "services/LumaroAdManager.hpp"
#include "services/RewardedButtonCTRL.hpp"

using ui_manager::LevelNo;
using ui_manager::SetShown;
using ui_manager::Trigger;
using Vornik::GameManager;

namespace {

constexpr float kMapShowDelay = 1.0f;       // from the map's set-up to the screens' close
constexpr float kMapPanelDelay = 1.0f;      // from the close to the map screen
constexpr float kPlayerIconDelay = 0.8f;    // from the map screen to the player icon's walk
constexpr int kFreePilotLevel = 5;
constexpr int kTutorialWinLevel = 1;        // the level record after the tutorial (level 0) is won
constexpr const char* kNoThanksButton = "No Thanks Button";

PrizeManager* Prizes() {
  PrizeManager* prizes = PrizeManager::Instance();
  if (!prizes) eng::Log::Warning("VORN| No prize manager in the scene; the win screen shows no prize view");
  return prizes;
}

// Every way out of the win screen asks first: only the first one taken pays and moves on.
bool TryLeaveWinScreen() {
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    eng::Log::Warning("VORN| No game manager in the scene; the win screen cannot be left");
    return false;
  }
  return gm->TryLeaveWinScreen();
}

// The floating "+N" label, made beside the coin balance on first use.
AddCoinUI* AddCoinLabel(UIManager& ui) {
  if (AddCoinUI* label = ui.AddCoinUIInstance.Get()) return label;
  if (!ui.addCoinUIPrefab) {
    eng::Log::Warning("VORN| The screen manager has no coin label template; the added coins show only in the balance");
    return nullptr;
  }
  eng::Transform* parent = ui.coinTMP ? ui.coinTMP->transform()->parent() : nullptr;
  ui.AddCoinUIInstance.Reset(ui.addCoinUIPrefab(parent));
  return ui.AddCoinUIInstance.Get();
}

}  // namespace

// ---- the win panels

void UIManager::PlayGameCompletedAnim(bool isNewDetail, bool isBonusLevel, bool isBossLevel, bool isFreeShopItem,
                                      bool isRewardShopItem, int LevelNo) {
  is_NewDetail = isNewDetail;
  is_BonusLevel = isBonusLevel;
  is_BossLevel = isBossLevel;
  is_FreeShopItem = isFreeShopItem;
  is_RewardShopItem = isRewardShopItem;
  SetupSkinIcons();
  const bool newGame = GameManager::IsNewGameUnlocked();

  if (isFreeShopItem) {
    SetShown(menu_FreeShopItem, true);
    if (LevelNo == kFreePilotLevel && !newGame)
      if (PrizeManager* prizes = Prizes()) prizes->ShowCat();
    if (newGame) {
      SetShown(freeShopItem_PanelICons, true);
    } else {
      SetShown(freeShopItem_Characters, LevelNo == kFreePilotLevel);
      SetShown(freeShopItem_PanelICons, LevelNo > kFreePilotLevel);
    }
    if (!newGame && (LevelNo == 10 || LevelNo == 20 || LevelNo == 30)) {
      SetShown(panel_ShopItemDetail, true);
      if (eng::ui::Image* body = freeShopItem_BodyImage.Get())
        body->sprite =
            ShopManager::GetSpriteByItemType(GameItemTypeEnum::Body, GameManager::GetBodyFreeLevelType(LevelNo));
    }
    Trigger(anim_FreeShopItem, kShowBonusBoxTrigger);
  } else if (isBonusLevel || isBossLevel) {
    if (isRewardShopItem) {
      SetShown(menu_RewardedShopItems, true);
      Trigger(anim_RewardedShopItems, kShowBonusBoxTrigger);
    } else {
      SetShown(menu_LifetimeUpgrade, true);
      Trigger(anim_LifetimeUpgrade, kShowBonusBoxTrigger);
    }
  } else {
    SetShown(menu_Speedometr, true);
    if (eng::Animator* bar = anim_Speedometr.Get()) {
      bar->SetBool(kIsTutorialBool, LevelNo == 0 && !newGame);
      bar->SetTrigger(kGameCompletedTrigger);
    }
  }
}

// The level record names the level after the won bonus level: its reward item's view and kind.
void UIManager::SetupSkinIcons() {
  struct BonusReward {
    int level;
    AdRewardType type;
    void (PrizeManager::*show)();
  };
  static constexpr BonusReward kRewards[] = {
      {16, AdRewardType::BonusReward_Pilot_2, &PrizeManager::ShowContestant},
      {26, AdRewardType::BonusReward_Skin_2, &PrizeManager::ShowPurpleTruckSkin},
      {36, AdRewardType::BonusReward_Skin_4, &PrizeManager::ShowArmyTruckSkin},
  };
  const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  if (GameManager::IsNewGameUnlocked() || !game || !game->CurrentLevelData) return;
  const int level = game->CurrentLevelData->LevelNO;
  const auto* reward = std::find_if(std::begin(kRewards), std::end(kRewards),
                                    [level](const BonusReward& r) { return r.level == level; });
  if (reward == std::end(kRewards)) return;
  if (RewardedButtonCTRL* button = rewardedButton_shopReward.Get())
    button->rewardedType = reward->type;
  else
    eng::Log::Warning("VORN| The win screen has no shop reward button; its reward kind stays unset");
  if (PrizeManager* prizes = Prizes()) (prizes->*(reward->show))();
}

// ---- the ways out of the win screen

// Called by the claims, which have already asked to leave the win screen.
void UIManager::SpeedometrNoThanksButtonClicked(bool isNoThanksButton) {
  const int level = LevelNo();
  const bool quest = BattleQuestManager::IsQuestEnable;
  // A prize the player is about to see is not interrupted by an advertisement, nor is the tutorial.
  if (level != kTutorialWinLevel && !is_BonusLevel && !is_BossLevel && !is_NewDetail) TryShowInterstetial();
  std::string target;
  if (is_NewDetail) {
    SetShown(menu_Speedometr, false);
    SetShown(menu_NewDetail, true);
    if (PrizeManager* prizes = Prizes()) prizes->StartCoroutine(prizes->RunUnlockItemFillAmountRoutine());
    target = "New Detail Panel";
  }
  if (!is_BonusLevel && !is_BossLevel && !is_RewardShopItem && !is_FreeShopItem && !is_NewDetail) {
    Trigger(anim_Speedometr, kCloseTrigger);
    OpenMapMenu();
    target = quest ? kBattleQuestMapMenuName : kMapMenuName;
  }
  const std::string button = isNoThanksButton ? kNoThanksButton : quest ? "Battle Quest Claim Button" : "Claim Button";
  AnalyticsManager::SendOpenUiMenu(level, quest ? "Battle Quest Game Completed Menu" : "Game Completed Menu", target,
                                   button);
}

void UIManager::LifetimeUpgradeNoThanksButtonClicked() {
  if (!TryLeaveWinScreen()) return;
  Trigger(anim_LifetimeUpgrade, kCloseTrigger);
  TryShowInterstetial();
  OpenMapMenu();
}

void UIManager::RewardShopItemNoThanksButtonClicked() {
  if (!TryLeaveWinScreen()) return;
  Trigger(anim_RewardedShopItems, kCloseTrigger);
  TryShowInterstetial();
  OpenMapMenu();
  AnalyticsManager::SendOpenUiMenu(LevelNo() - 1, "New Detail Panel", kMapMenuName, kNoThanksButton);
}

void UIManager::ShopItemUnlock() {
  Trigger(anim_RewardedShopItems, kCloseTrigger);
  OpenMapMenu();
}

void UIManager::TryShowInterstetial() { LumaroAdManager::TryShowWinScreenInterstitialNow(); }

void UIManager::ItemLifetimeUpgradeCompleted() { Trigger(anim_LifetimeUpgrade, kUpgradeTrigger); }

// ---- the move to the chapter map

void UIManager::OpenMapMenu() {
  if (BattleQuestManager::IsQuestEnable) {
    Trigger(anim_Speedometr, kCloseTrigger);
    if (BattleQuestManager* quest = BattleQuestManager::Instance())
      quest->OpenBattleWinMenu();
    else
      eng::Log::Warning("VORN| No battle quest in the scene; the quest map does not open after the win");
    return;
  }
  if (GameManager* gm = GameManager::Instance())
    gm->SetMapMenuLive(true);
  else
    eng::Log::Warning("VORN| No game manager in the scene; the map is not marked open");
  if (mapMenuCoroutine.IsRunning()) StopCoroutine(mapMenuCoroutine);
  mapMenuCoroutine = StartCoroutine(MapMenuRoutine());
  LumaroAdManager::PlayMapMenuInterstitialAdCoroutine();
}

// After the tutorial there is no map to show: the first level starts straight away.
eng::Routine UIManager::MapMenuRoutine() {
  const bool afterTutorial = LevelNo() == kTutorialWinLevel;
  if (!afterTutorial) {
    if (MapManager* map = MapManager::Instance())
      map->ShowMap();
    else
      eng::Log::Warning("VORN| No chapter map in the scene; the map screen shows no path");
  }
  co_await eng::WaitForSeconds(kMapShowDelay);
  CloseAllMenus();
  if (afterTutorial) {
    if (GameManager* gm = GameManager::Instance())
      gm->NextBTNClicked();
    else
      eng::Log::Error("VORN| No game manager in the scene; the first level cannot start after the tutorial");
    co_return;
  }
  co_await eng::WaitForSeconds(kMapPanelDelay);
  SetShown(mapMenu, true);
  co_await eng::WaitForSeconds(kPlayerIconDelay);
  if (MapManager* map = MapManager::Instance()) map->PlayPlayerICONAnimation();
}

// ---- coins

void UIManager::SetGameCompletedMenuCoinText(int coin) {
  if (gameCompletedMenuCoinTMP) gameCompletedMenuCoinTMP->text = std::to_string(coin);
}

void UIManager::SetCoinText() {
  const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  if (coinTMP) coinTMP->text = std::to_string(game ? game->CoinData.Coin : 0);
}

void UIManager::PlayCoinTextSetAnimation(int coin) {
  if (AddCoinUI* label = AddCoinLabel(*this)) label->SetCoinText(coin);
  if (eng::ParticleSystem* burst = coinAddFX.Get()) {
    burst->gameObject()->SetActive(true);
    burst->Stop();
    burst->Play();
  }
}

// The label counts the coins once they start flying from the quest map's prize to the balance.
void UIManager::PlayBattleQuestCoinAnimation(int coin) {
  const eng::Handle<UIManager> self(this);
  auto feedLabel = [self, coin] {
    if (UIManager* ui = self.Get())
      if (AddCoinUI* label = AddCoinLabel(*ui)) label->SetCoinText(coin);
  };
  Vornik::VornFloatCoinManager* flight = Vornik::VornFloatCoinManager::Instance();
  if (!flight) {
    eng::Log::Warning("VORN| No floating-coin effect in the scene; the quest's coins show in the label at once");
    feedLabel();
    return;
  }
  const BattleQuestManager* quest = BattleQuestManager::Instance();
  flight->PlayFloatCoinFX(quest ? quest->GetPrizeMoneyBagPosition() : eng::Vector3::zero(), feedLabel, {});
}

void UIManager::PlayCoinAddedAnim() { Trigger(coinAnim, kAddTrigger); }

// ---- the rating popup

// The popup takes one answer: the stars up to the one pressed light up and the rating is given.
void UIManager::RateUsStarButtonClicked(int starCount) {
  if (starButtonIsClicked) return;
  starButtonIsClicked = true;
  if (starCount <= 0) return;
  const int lit = std::min(starCount, static_cast<int>(RateStars.size()));
  if (lit < starCount)
    eng::Log::Warning("VORN| The rating popup has " + std::to_string(RateStars.size()) + " stars; " +
                      std::to_string(starCount) + " were asked to light up");
  for (int i = 0; i < lit; ++i)
    if (eng::Object* star = RateStars[static_cast<size_t>(i)].Get()) {
      star->SetActive(true);
      star->transform().SetLocalScale(eng::Vector3::one());
    }
  if (RateController* rating = RateController::Instance())
    rating->Rated(starCount);
  else
    eng::Log::Warning("VORN| No rating prompt in the scene; the rating of " + std::to_string(starCount) +
                      " stars is not taken");
}

void UIManager::CloseRateUsButtonClicked() {
  eng::Time::SetTimeScale(1);
  starButtonIsClicked = true;
  Trigger(RateAnim, kCloseButtonClickedTrigger);
  eng::Storage::SetInt(kRateUsClosedKey, 2);
}
