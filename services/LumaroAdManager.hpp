#pragma once
// The game's gate in front of the publisher layer's advertisements: every interstitial, the banner
// and every rewarded advertisement are asked for here, never shown by callers directly. For now
// each interstitial request is only written to the developer log; the no-ads, level and cooldown
// rules come with the ad manager. A rewarded advertisement pays the receiver that asked for it.
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "services/AdTypes.hpp"
#include "services/LumaroIntegration.hpp"

class LumaroAdManager : public eng::Component {
 public:
  LumaroAdManager() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  // The live manager, kept across scene loads; none before the loading scene has made it.
  static LumaroAdManager* instance() { return instance_.Get(); }

  // The interface keeps a band at the bottom for the banner while this holds; nothing turns it off.
  bool BannerIsActive = true;
  // The banner's height in screen pixels, from the screen's density and height.
  int BannerHeight = 0;

  // The banner, 0.5 s after the game scene starts.
  static void TryShowBannerNow();
  // Leaving the win screen without a reward that would make an advertisement unwelcome.
  static void TryShowWinScreenInterstitialNow();
  // The chapter map's timer of interstitials while the map stays open.
  static void PlayMapMenuInterstitialAdCoroutine();
  // Every few presses of the random-preset button.
  static void TryShowPresetRandomInterstitial();

  // The object whose component receives the reward of the rewarded advertisement now asked for,
  // and the request's number: none and -1 between requests. A handle, so a receiver destroyed
  // while its advertisement plays reads as none and its reward is dropped.
  static inline eng::Handle<eng::Object> CurrentRewardReceiverGO;
  static inline int CurrentRewardID = -1;
  // Stores the receiver and shows a rewarded advertisement of the kind; its notices pay the
  // receiver or clear it.
  static void TryShowRewardedVideoNow(eng::Object* receiver, AdRewardType type, int rewardId);

  // Listens to the layer's rewarded notices: display failed, hidden and reward received. Keyed,
  // so subscribing again replaces the listeners instead of doubling them.
  static void SubscribeRewardedNotices();

  // The rewarded notices. Each ends the request: receiver none, id -1.
  static void OnRewardedAdDisplayFailedEvent(const eng::AdInfo& adInfo, const eng::AdError& errorInfo);
  static void OnRewardedAdHiddenEvent(const eng::AdInfo& adInfo);
  static void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const eng::AdReward& reward,
                                              const eng::AdInfo& adInfo, AdRewardType type);

 private:
  static inline eng::Handle<LumaroAdManager> instance_;
  // Pays the reward of the kind to the receiver (or to its screen) that asked for it.
  static void DispatchReward(AdRewardType type);
  static void ClearRewardReceiver();
};
