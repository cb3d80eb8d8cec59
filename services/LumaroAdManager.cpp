#include "services/LumaroAdManager.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "foundation/DebugExtensions.hpp"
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
