#include "services/LumaroAdManager.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/GameManager.hpp"
#include "screens/UIManager.hpp"
#include "services/AdOfferManager.hpp"
#include "services/AnalyticsManager.hpp"
#include "truck/GridSizeManager.hpp"
#include "truck/UIGameItem.hpp"
#include "services/LumaroIntegration.hpp"

void LumaroAdManager::TryShowBannerNow() { DebugExtensions::Log("VORN| LumaroAdManager::TryShowBannerNow"); }

void LumaroAdManager::TryShowWinScreenInterstitialNow() {
  DebugExtensions::Log("VORN| LumaroAdManager::TryShowWinScreenInterstitialNow");
}

void LumaroAdManager::PlayMapMenuInterstitialAdCoroutine() {
  DebugExtensions::Log("VORN| LumaroAdManager::PlayMapMenuInterstitialAdCoroutine");
}

void LumaroAdManager::TryShowPresetRandomInterstitial() {
  DebugExtensions::Log("VORN| LumaroAdManager::TryShowPresetRandomInterstitial");
}

void LumaroAdManager::TryShowRewardedVideoNow(eng::Object* receiver, AdRewardType type, int rewardId) {
  CurrentRewardReceiverGO.Reset(receiver);
  CurrentRewardID = rewardId;
  LumaroIntegration::ShowRewarded(type);
  eng::Log::Warning(std::string("Try call rewarded ad with type: ").append(AdRewardTypeName(type)));
}

namespace {

// The owner key of the manager's listeners on the layer's notices.
const int kNoticesKey = 0;

std::string ErrorText(const eng::AdError& error) {
  std::string text = std::to_string(error.code);
  if (!error.message.empty()) text.append(" ").append(error.message);
  return text;
}

bool IsLifetimeReward(AdRewardType type) {
  switch (type) {
    case AdRewardType::Lifetime_Upgrade:
    case AdRewardType::lifetime_upgrade_map_1:
    case AdRewardType::lifetime_upgrade_build_1:
    case AdRewardType::lifetime_upgrade_map_2:
    case AdRewardType::lifetime_upgrade_build_2:
    case AdRewardType::lifetime_upgrade_popup: return true;
    default: return false;
  }
}

}  // namespace

void LumaroAdManager::SubscribeRewardedNotices() {
  const void* key = &kNoticesKey;
  auto& failed = LumaroCallbacks::Rewarded::OnAdDisplayFailedEvent;
  auto& hidden = LumaroCallbacks::Rewarded::OnAdHiddenEvent;
  auto& paid = LumaroCallbacks::Rewarded::OnAdReceivedRewardEvent;
  failed.RemoveListeners(key);
  hidden.RemoveListeners(key);
  paid.RemoveListeners(key);
  failed.AddListener(key, &LumaroAdManager::OnRewardedAdDisplayFailedEvent);
  hidden.AddListener(key, &LumaroAdManager::OnRewardedAdHiddenEvent);
  paid.AddListener(key, &LumaroAdManager::OnRewardedAdReceivedRewardEvent);
}

void LumaroAdManager::ClearRewardReceiver() {
  CurrentRewardReceiverGO.Reset(nullptr);
  CurrentRewardID = -1;
}

void LumaroAdManager::OnRewardedAdDisplayFailedEvent(const eng::AdInfo&, const eng::AdError& errorInfo) {
  eng::Log::Warning("VORN| Rewarded ad failed to display with error code: " + ErrorText(errorInfo));
  if (UIManager* ui = UIManager::Instance()) ui->ShowErrorMenu();
  ClearRewardReceiver();
}

void LumaroAdManager::OnRewardedAdHiddenEvent(const eng::AdInfo&) {
  eng::Log::Info("VORN| Rewarded ad was closed. Load next reward ad");
  if (LumaroIntegration::CurrentAdRewardType == AdRewardType::ClaimMultiplier)
    if (eng::Object* receiver = CurrentRewardReceiverGO.Get())
      if (auto* game = receiver->GetComponent<Vornik::GameManager>()) game->ClaimCoinNowRewardAdContinueMultiplier();
  ClearRewardReceiver();
}

void LumaroAdManager::OnRewardedAdReceivedRewardEvent(const std::string&, const eng::AdReward&, const eng::AdInfo&,
                                                      AdRewardType type) {
  eng::Log::Info("VORN| Rewarded ad received reward. " + std::string(AdRewardTypeName(type)));
  DispatchReward(type);
  ClearRewardReceiver();
}

void LumaroAdManager::DispatchReward(AdRewardType type) {
  // A receiver destroyed while its advertisement played reads as none: its reward is dropped.
  eng::Object* receiver = CurrentRewardReceiverGO.Get();
  UIGameItem* card = receiver ? receiver->GetComponent<UIGameItem>() : nullptr;
  if (IsLifetimeReward(type)) {
    if (card)
      card->LifetimeUpgradeAdCompleted();
    else
      DebugExtensions::Log("VORN| a lifetime-upgrade reward without its card: the upgrade screen's own step comes with "
                           "the upgrade screen");
    if (type == AdRewardType::lifetime_upgrade_popup)
      AdOfferManager::Reset_UpgradePopUP_AdOffer();
    else
      AdOfferManager::Reset_UpgradeMenu_AdOffer();
    return;
  }
  switch (type) {
    case AdRewardType::BuilderGetMore:
      if (!card) break;
      card->MoreItemAdRewardReceiver();
      AnalyticsManager::SendTransaction(TransactionType::ad_watch, std::string(GameItemTypeName(card->CurrentItemType)),
                                        "BuilderGetMore", 0);
      AdOfferManager::Reset_ItemsMenu_AdOffer();
      break;
    case AdRewardType::TryBattleQuestPremiumItem:
      if (card) card->Premium_TryItemAdCompleted();
      break;
    case AdRewardType::Grid_Upgrade:
      if (GridSizeManager* grid = GridSizeManager::Instance())
        grid->AdCompleted(false);
      else
        eng::Log::Error("VORN| a grid-upgrade reward without the grid size manager");
      break;
    default:
      DebugExtensions::Log("VORN| the reward " + std::string(AdRewardTypeName(type)) + " comes with the ads work");
      break;
  }
}
