#pragma once
// The game's rules in front of the publisher layer's advertisements: every interstitial, the banner
// and every rewarded advertisement are asked for here, never shown by callers directly.
//
// Interstitials pass the no-ads flag, the level and one shared cooldown on real time; the build
// screen and the chapter map have their own timers on game time. A rewarded advertisement pays
// the receiver that asked for it: the request (receiver, kind, id) is bound only once the
// advertisement shows, and it stays open until its reward arrives or, after the viewer closed
// it, a short grace on real time has passed, so a reward announced just after the close still
// reaches the right receiver. A reward with no open request pays nothing.
//
// One manager, made in the loading scene and kept across scene loads; a later one destroys its
// own object.
#include <optional>
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "services/AdTypes.hpp"
#include "services/LumaroIntegration.hpp"

class LumaroAdManager : public eng::Component {
 public:
  LumaroAdManager() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  // The live manager, kept across scene loads; none before the loading scene has made it.
  static LumaroAdManager* instance() { return instance_.Get(); }

  // After the viewer closed a rewarded advertisement, its reward may still be announced for this
  // long (real seconds) before the close counts as unpaid.
  static constexpr float kRewardGraceSeconds = 1.0f;

  float InterstitialCoolDown = 30;  // real seconds between advertisements
  bool InterstitialCoolDownEnded = true;
  eng::RoutineHandle CurrCoolDownCoroutine;
  // The open rewarded request's number (no reward reads it) and the object whose component
  // receives its reward: -1 and none between requests. A handle, so a receiver destroyed while
  // its advertisement plays reads as none and gets nothing.
  static inline int CurrentRewardID = -1;
  static inline eng::Handle<eng::Object> CurrentRewardReceiverGO;
  // The interface keeps a band at the bottom for the banner while this holds; nothing turns it off.
  bool BannerIsActive = true;
  int BannerHeight = 0;  // screen pixels, from the screen's density and height
  int LongPhoneSizeValue = 40;  // banner height unit on tall screens
  int ShortPhoneSizeValue = 10;  // on short screens
  std::string gameSceneName = "Game";  // its activation starts the build-screen timer
  float buildSceneInterstitialCoolDown = 40;  // game seconds between build-screen attempts
  int buildSceneInterstitialLevelNo = 2;  // the first level with build-screen interstitials
  float mapMenuInterstitialCoolDown = 30;  // game seconds between map interstitials
  eng::RoutineHandle buildSceneInterstititalCoroutine;
  eng::RoutineHandle mapMenuInterstititalCoroutine;

  static bool IsRewardedReady() { return LumaroIntegration::IsRewardedReady(); }
  // n = dpi / 160 rounded half to even; n x the long unit when the screen is taller than n x 720
  // pixels, else n x the short unit.
  static int ComputeBannerHeight(float dpi, int screenHeight, int longUnit, int shortUnit);

  // Leaving the win screen without a reward that would make an advertisement unwelcome.
  static void TryShowWinScreenInterstitialNow();
  // Every few presses of the random-preset button; restarts the build-screen timer.
  static void TryShowPresetRandomInterstitial();
  // The chapter map's timer, restarted by each move to the map.
  static void PlayMapMenuInterstitialAdCoroutine();
  void StartInterstitialCoolDown();

  // Shows a rewarded advertisement of the kind; when it shows, the request opens for receiver, and
  // when none can show, the error popup says so.
  static void TryShowRewardedVideoNow(eng::Object* receiver, AdRewardType type, int rewardId);
  // Sets the receiver and the id without showing anything.
  static void SetRewardReceiver(eng::Object* receiver, int rewardId);

  // The banner, 0.5 s after the game scene starts: hidden with no-ads, shown from level 1.
  static void TryShowBannerNow();
  static void DisableBannerNow();

  // Listens to the layer's notices (interstitial load failed, display failed and displayed;
  // rewarded display failed, hidden and reward received). Keyed, so subscribing again replaces
  // the listeners instead of doubling them. The manager does it on its first frame.
  static void SubscribeNotices();

  static void OnInterstitialAdLoadFailedEvent(const eng::AdInfo& adInfo, const eng::AdError& errorInfo);
  static void OnInterstitialAdDisplayFailedEvent(const eng::AdInfo& adInfo, const eng::AdError& errorInfo);
  static void OnInterstitialAdDisplayedEvent(const eng::AdInfo& adInfo);
  static void OnRewardedAdDisplayFailedEvent(const eng::AdInfo& adInfo, const eng::AdError& errorInfo);
  static void OnRewardedAdHiddenEvent(const eng::AdInfo& adInfo);
  static void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const eng::AdReward& reward,
                                              const eng::AdInfo& adInfo, AdRewardType type);
  // Kept for the layer's other notices; not subscribed.
  static void OnRewardedAdLoadedEvent(const eng::AdInfo& adInfo);
  static void OnRewardedAdDisplayedEvent(const eng::AdInfo& adInfo);
  static void OnRewardedAdClickedEvent(const eng::AdInfo& adInfo);
  static void OnRewardedAdLoadFailedEvent(const eng::AdInfo& adInfo, const eng::AdError& errorInfo);

  // The kind of the open rewarded request; none between requests.
  static std::optional<AdRewardType> OpenRequestType();
  // Tests: a request open as if its advertisement were showing.
  static void OpenRequestForTests(eng::Object* receiver, AdRewardType type, int rewardId);
  // Tests: no open request, no manager-side statics left from an earlier test.
  static void ResetForTests();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  struct RewardRequest {
    AdRewardType type = AdRewardType::UpgradeV2_Lifetime;
    bool hadReceiver = false;  // asked with a receiver object (which may since be gone)
    bool closed = false;       // the viewer closed it; the grace runs
    unsigned serial = 0;
  };
  static inline eng::Handle<LumaroAdManager> instance_;
  static inline std::optional<RewardRequest> request_;
  static inline unsigned requestSerial_ = 0;

  void RestartBuildSceneTimer();
  void StopBuildSceneTimer();
  eng::Routine CoolDownRoutine();
  eng::Routine BuildSceneInterstitialRoutine();
  eng::Routine MapMenuInterstitialRoutine();
  eng::Routine RewardGraceRoutine(unsigned serial);
  // The gates of the win-screen and random-preset interstitials, in order, each logging why.
  static bool InterstitialGatesPass();
  // Pays the reward of the kind to the receiver (or to its screen) that asked for it.
  static void DispatchReward(const RewardRequest& request);
  static void CloseUnpaid();
  // Binds the receiver and the id and opens the request of the kind.
  static void OpenRequest(eng::Object* receiver, AdRewardType type, int rewardId);
  static void EndRequest();
};
