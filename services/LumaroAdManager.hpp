#pragma once
// The game's gate in front of the publisher layer's advertisements: every interstitial and the
// banner are asked for here, never shown by callers directly. For now each request is only
// written to the developer log; the no-ads, level and cooldown rules come with the ad manager.
class LumaroAdManager {
 public:
  // The banner, 0.5 s after the game scene starts.
  static void TryShowBannerNow();
  // Leaving the win screen without a reward that would make an advertisement unwelcome.
  static void TryShowWinScreenInterstitialNow();
  // The chapter map's timer of interstitials while the map stays open.
  static void PlayMapMenuInterstitialAdCoroutine();
  // Every few presses of the random-preset button.
  static void TryShowPresetRandomInterstitial();
};
