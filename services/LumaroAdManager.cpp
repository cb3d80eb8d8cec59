#include "services/LumaroAdManager.hpp"

#include "foundation/DebugExtensions.hpp"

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
