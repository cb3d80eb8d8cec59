#pragma once
// A local stand-in for a publisher's services: full-screen and banner advertisements, start-up
// with a consent outcome, and remote configuration. It runs on the frame (real time, so a time
// scale of 0 does not hold it) and raises every notice on the main thread, from the frame's
// module slot, never from inside the call that caused it.
//
// Advertisements come in two modes. Headless, each show plays out by itself: the notices of the
// next script queued for that kind (Script), or else the normal course (an interstitial is shown
// and closed; a rewarded one is shown, pays and is closed). Interactive (the windowed build), a
// show opens the panel the widgets draw: showing() holds the advertisement and the seconds left
// on its countdown, and Close() ends it, paying a rewarded one only when the countdown ran out.
// A queued script takes precedence in both modes.
//
// A full-screen advertisement covers the game as another app's view does (World::SetCovered):
// from its show until the viewer is back, which is just before its first reward or close notice
// (interactively, when the panel is closed); a show whose first notice is a failure never covers.
// Headless, a show plays out within one frame, so the cover comes and goes in it.
//
// Analytics and the frame-rate meter are in Analytics.hpp.
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/World.hpp"

namespace eng {

enum class AdKind { Interstitial, Rewarded, Banner };
// The notices an advertisement can give. Closed is the viewer closing it: without a Reward before
// it, a rewarded one paid nothing.
enum class AdOutcome { Shown, FailedToShow, FailedToLoad, Closed, Reward };

const char* AdKindName(AdKind kind);
const char* AdOutcomeName(AdOutcome outcome);
// The outcome of its identifier ("Shown", "FailedToShow", "FailedToLoad", "Closed", "Reward").
std::optional<AdOutcome> AdOutcomeFromName(std::string_view name);

// Scripted shows per kind, each the notices of one show in order.
struct AdScripts {
  std::vector<std::vector<AdOutcome>> interstitial;
  std::vector<std::vector<AdOutcome>> rewarded;
};
// The scripts of an "ad_script.json" text; none (logged, naming source) when the text is not JSON
// of that form or names an unknown notice.
std::optional<AdScripts> ParseAdScripts(std::string_view text, std::string_view source);

struct AdInfo {
  AdKind kind = AdKind::Interstitial;
  std::string adUnit;      // the stand-in's unit name for the kind
  std::string placement;   // as given to Show
  std::string customData;  // as given to Show
};

struct AdError {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

struct RemoteConfig {
  std::string abGroup;
  int abTest = 0;
};

struct PublisherSettings {
  float startSeconds = 0.5f;            // from Start to the initialised notice
  std::optional<bool> consent = true;   // the consent flow's outcome, raised after start; none: no notice
  float remoteConfigSeconds = 1.0f;     // from the initialised notice to the remote configuration
  RemoteConfig remoteDefaults;          // used when no settings file gives values
  float loadSeconds = 1.0f;             // an advertisement loads this long after start and after each use
  bool interactive = false;             // windowed: shows wait for Close on the panel
  float interstitialSeconds = 5.0f;     // the panel's countdown
  float rewardedSeconds = 5.0f;
  AdReward reward{"reward", 1};
};

struct ShowingAd {
  AdInfo info;
  float secondsLeft = 0;  // the countdown; the close button shows at 0 (Close works at any time)
};

class PublisherServices : private FrameModule {
 public:
  static PublisherServices& Instance();

  // Starts the layer in the current World, with the shows that "ad_script.json" in the data
  // folder scripts queued. A second call while started is ignored.
  void Start(const PublisherSettings& settings = {});
  bool initialized() const { return initialized_; }
  const PublisherSettings& settings() const { return settings_; }
  // Back to not started: scripts, notices in flight, the panel and every listener are dropped.
  void ResetForTests();

  // ---- advertisements
  bool IsReady(AdKind kind) const;
  // Tests and developer menus: hold a kind loaded (true) or not loaded (false); none returns it to
  // loading by itself.
  void SetReady(AdKind kind, std::optional<bool> ready);
  // False, with nothing else happening, when the kind is not ready (or is a banner).
  bool Show(AdKind kind, const std::string& placement, const std::string& customData);
  // The next show of the kind gives these notices, in this order, instead of its normal course.
  // FailedToLoad also leaves the kind unloaded until it has loaded again.
  void Script(AdKind kind, std::vector<AdOutcome> outcomes);
  void ShowBanner(const std::string& placement);
  void HideBanner();
  bool bannerVisible() const { return bannerVisible_; }

  // ---- the desktop's advertisement panel
  const ShowingAd* showing() const { return showing_ ? &*showing_ : nullptr; }
  void Close();
  // A full-screen advertisement covers the game now.
  bool covering() const { return covering_; }

  // ---- remote configuration: the last values delivered, none before
  const std::optional<RemoteConfig>& remoteConfig() const { return remoteConfig_; }

  // ---- notices
  Event<> onInitialized;
  Event<bool> onConsent;  // accepted or not; independent of onInitialized
  Event<const RemoteConfig&> onRemoteConfig;
  Event<const AdInfo&> onAdShown;
  Event<const AdInfo&, const AdError&> onAdFailedToShow;
  Event<const AdInfo&, const AdError&> onAdFailedToLoad;
  Event<const AdInfo&> onAdClosed;
  Event<const AdInfo&, const AdReward&> onAdReward;

 private:
  PublisherServices() = default;
  void OnUpdate() override;
  struct Notice {
    double at;
    AdOutcome outcome;
    AdInfo info;
    enum class What { Ad, Initialized, Consent, RemoteConfig, Cover, Uncover } what = What::Ad;
  };
  struct Slot {
    std::optional<bool> forced;
    double loadedAt = 0;
    std::deque<std::vector<AdOutcome>> scripts;
  };
  void Attach();
  void Queue(Notice n);
  void Raise(const Notice& n);
  void Play(const AdInfo& info, const std::vector<AdOutcome>& outcomes);
  void QueueCover(bool cover, const AdInfo& info);
  Slot& SlotOf(AdKind kind) { return slots_[static_cast<int>(kind)]; }
  const Slot& SlotOf(AdKind kind) const { return slots_[static_cast<int>(kind)]; }
  RemoteConfig ReadRemoteConfig() const;
  void LoadAdScripts();

  PublisherSettings settings_;
  bool started_ = false;
  bool initialized_ = false;
  double clock_ = 0;  // real seconds since Start
  Slot slots_[3];
  std::vector<Notice> notices_;
  std::optional<ShowingAd> showing_;
  bool bannerVisible_ = false;
  bool covering_ = false;
  std::optional<RemoteConfig> remoteConfig_;
};

}  // namespace eng
