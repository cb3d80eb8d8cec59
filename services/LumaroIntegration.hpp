#pragma once
// The game's side of the publisher integration layer: the calls the game makes (LumaroIntegration)
// and the notices it listens to (LumaroCallbacks), over the engine's publisher stand-in and its
// analytics sink. Every notice arrives on the main thread.
//
// The layer starts itself at launch. When its own consent flow ends in acceptance it presses the
// loading screen's accept button; a consent flow that ends otherwise leaves the loading screen
// waiting for the player.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/net/Publisher.hpp"
#include "services/AdTypes.hpp"

// The layer's frame-rate sampler: one sample a second (the frames of that second), logged and
// raised on OnFPSMesureCompleted when a listener event has been given.
class FPS_MeasureTool {
 public:
  float measuringInterval = 1;
  std::shared_ptr<eng::Event<int>> OnFPSMesureCompleted;  // none until a user assigns one

  void StartMeasurement();
  // Ends the measurement and returns its samples (empty when none ran).
  std::vector<int> StopMeasurement();
  bool m_isMeasuring() const;
};

class LumaroIntegration {
 public:
  // Starts the stand-in services in the current World and routes their notices to LumaroCallbacks.
  // Later calls change nothing (the layer starts once per run).
  static void Start(const eng::PublisherSettings& settings = {});
  static bool IsStarted();
  static bool IsInitialized();

  // ---- advertisements
  static void ShowInterstitial(InterstitialTypes placement);
  static bool IsRewardedReady();
  // True when the advertisement is showing: only then may its notices follow.
  static bool ShowRewarded(AdRewardType type);
  static void ShowBanner();
  static void HideBanner();
  // The kind given to the last ShowRewarded that showed.
  static inline AdRewardType CurrentAdRewardType = AdRewardType::UpgradeV2_Lifetime;

  // ---- analytics (event names and parameters as the analytics manager's Part lists them)
  static void RaiseOpenUiMenuEvent(const std::string& level_id, const std::string& current_screen,
                                   const std::string& target_screen, const std::string& button_name);
  static void RaiseBattleStartEvent(const std::string& level_id);
  // Also restarts the level timer and, when measureFrameRate, the frame-rate measurement.
  static void RaiseLevelStartEvent(const std::string& level_id, const std::string& pilot, const std::string& skin,
                                   const std::string& type, bool measureFrameRate);
  static void RaiseLevelFinishedEvent(const std::string& level_id, const std::string& result, int timeInBuilder,
                                      int timeInFight, const std::string& health, const std::string& reason,
                                      const std::string& enemy, const std::string& type);
  static void RaiseTransactionEvent(const std::string& type, const std::string& detail, const std::string& content,
                                    int soft_c, int soft_total, int hard_c, int hard_total,
                                    const std::string& content_level);
  static void RaiseAdOfferEvent(const std::string& reward_type);
  static void RaiseUpgradeEvent(const std::string& content_id, const std::string& level,
                                const std::string& condition);
  static void RaiseUnlockEvent(const std::string& content_id, const std::string& condition);
  static void RaiseRateUsEvent(int stars);

  static FPS_MeasureTool& GetFPS_MeasureTool();

  // Back to not started, with every listener of the stand-in and of LumaroCallbacks dropped.
  static void ResetForTests();
};

struct LumaroCallbacks {
  // Remote A/B values: the group text and the test number.
  static inline eng::Event<const std::string&, int> OnRemoteConfigRecived;

  struct Interstitial {
    static inline eng::Event<const eng::AdInfo&> OnAdDisplayedEvent;
    static inline eng::Event<const eng::AdInfo&, const eng::AdError&> OnAdDisplayFailedEvent;
    static inline eng::Event<const eng::AdInfo&, const eng::AdError&> OnAdLoadFailedEvent;
  };

  struct Rewarded {
    static inline eng::Event<const eng::AdInfo&, const eng::AdError&> OnAdDisplayFailedEvent;
    static inline eng::Event<const eng::AdInfo&> OnAdHiddenEvent;
    // (ad unit, reward, ad information, the kind given to the last ShowRewarded)
    static inline eng::Event<const std::string&, const eng::AdReward&, const eng::AdInfo&, AdRewardType>
        OnAdReceivedRewardEvent;
  };
};
