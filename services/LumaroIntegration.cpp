/*
 * Passes the publisher services' notices on to the game's callback events, checks each request for
 * an advertisement before showing it, and writes the game's events to analytics. Start wires the
 * listeners first and then starts the services, once until a reset. One shared state carries what
 * must survive between calls: a banner asked for too early, the level clock, the time spent in
 * advertisements and the frame-rate sampler. Showing and closing an advertisement feed the time
 * counter; a level's start reports both clocks and then restarts them, while its end only reads
 * them.
 */
#include "services/LumaroIntegration.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/net/Analytics.hpp"
#include "engine/net/Device.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "foundation/LoadingManager.hpp"

namespace {

struct LayerState {
  bool routed = false;
  bool bannerDelayed = false;
  // Set when the layer starts and again by each level start event, so the first level's time
  // counts from the layer's start.
  double levelStartedAt = 0;   // real seconds
  double adSeconds = 0;        // real seconds spent in advertisements since the level started
  // Negative while no advertisement is showing; 0 is a valid time, because RealNow gives 0 without
  // a World.
  double adShownAt = -1;
  FPS_MeasureTool fps;
};

// The object never moves, so its address can serve as the listener key in Route, and the sampler's
// own address stays the same across a reset.
LayerState& State() {
  static LayerState s;
  return s;
}

double RealNow() {
  eng::World* world = eng::World::CurrentOrNull();
  return world ? world->time().realtimeSinceStartup : 0;
}

// Missing game data counts as advertisements allowed.
bool NoAds() {
  const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  return game && game->NoAds;
}

constexpr const char* kNoAdsLine = "VORN|IAP Can't ShowInterstitial: No Ads";
constexpr const char* kBannerPlacement = "Banner";

// Leaves an empty value out of the event altogether instead of sending an empty parameter.
void AddIfNotEmpty(eng::Analytics::Params& params, const char* name, const std::string& value) {
  if (!value.empty()) params.emplace_back(name, value);
}

// The value at or below which the given share of the samples lies (the slowest seconds).
int LowPercentile(std::vector<int> samples, double share) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  // The index is rounded down over size - 1, so it stays in range for a share from 0 to 1. With 60
  // samples, a share of 0.05 gives 0.05 x 59 = 2.95, so index 2, the third lowest; 0.01 gives
  // 0.59, so index 0, the lowest.
  const size_t index = static_cast<size_t>(std::floor(share * static_cast<double>(samples.size() - 1)));
  return samples[index];
}

// Connects the services to LumaroCallbacks. The routed flag keeps a second call from adding the
// listeners again.
void Route() {
  LayerState& s = State();
  if (s.routed) return;
  s.routed = true;
  eng::PublisherServices& p = eng::PublisherServices::Instance();
  const void* key = &s;
  p.onInitialized.AddListener(key, [] {
    eng::Log::Info("VORN| Lumaro initialized");
    if (State().bannerDelayed) {
      // Cleared before the call, because ShowBanner may set it again. ShowBanner also repeats the
      // no-ads check, so a flag set during the wait still keeps the banner away.
      State().bannerDelayed = false;
      LumaroIntegration::ShowBanner();
    }
  });
  p.onConsent.AddListener(key, [](bool accepted) {
    if (!accepted) {
      eng::Log::Info("VORN| The publisher's consent flow ended without acceptance; the terms wait for the player");
      return;
    }
    if (Vornik::LoadingManager* loading = Vornik::LoadingManager::instance()) loading->AcceptButtonClicked();
  });
  p.onRemoteConfig.AddListener(key, [](const eng::RemoteConfig& config) {
    LumaroCallbacks::OnRemoteConfigRecived.Invoke(config.abGroup, config.abTest);
  });
  p.onAdShown.AddListener(key, [](const eng::AdInfo& info) {
    // Runs for every kind of advertisement, so each one counts towards the time, though only
    // interstitials have a displayed notice to pass on.
    State().adShownAt = RealNow();
    if (info.kind == eng::AdKind::Interstitial) LumaroCallbacks::Interstitial::OnAdDisplayedEvent.Invoke(info);
  });
  p.onAdFailedToShow.AddListener(key, [](const eng::AdInfo& info, const eng::AdError& error) {
    if (info.kind == eng::AdKind::Interstitial) LumaroCallbacks::Interstitial::OnAdDisplayFailedEvent.Invoke(info, error);
    if (info.kind == eng::AdKind::Rewarded) LumaroCallbacks::Rewarded::OnAdDisplayFailedEvent.Invoke(info, error);
  });
  p.onAdFailedToLoad.AddListener(key, [](const eng::AdInfo& info, const eng::AdError& error) {
    if (info.kind == eng::AdKind::Interstitial) LumaroCallbacks::Interstitial::OnAdLoadFailedEvent.Invoke(info, error);
  });
  p.onAdClosed.AddListener(key, [](const eng::AdInfo& info) {
    LayerState& st = State();
    // A close without a recorded show adds nothing. Shown at 12.0 and closed at 42.5 adds 30.5
    // seconds; the floor at 0 keeps a clock that has gone back, as when the World is gone, from
    // reducing the total.
    if (st.adShownAt >= 0) st.adSeconds += std::max(0.0, RealNow() - st.adShownAt);
    st.adShownAt = -1;
    if (info.kind == eng::AdKind::Rewarded) LumaroCallbacks::Rewarded::OnAdHiddenEvent.Invoke(info);
  });
  p.onAdReward.AddListener(key, [](const eng::AdInfo& info, const eng::AdReward& reward) {
    // The kind is read when the reward arrives, not captured at the show, so it is the one
    // ShowRewarded stored last.
    LumaroCallbacks::Rewarded::OnAdReceivedRewardEvent.Invoke(info.adUnit, reward, info,
                                                              LumaroIntegration::CurrentAdRewardType);
  });
}

}  // namespace

// ---------------------------------------------------------------- the frame-rate sampler

void FPS_MeasureTool::StartMeasurement() {
  eng::FrameRateMeter& meter = eng::FrameRateMeter::Instance();
  // Dropping this tool's earlier listener first keeps a repeated start from logging and raising
  // each sample twice.
  meter.onSample.RemoveListeners(this);
  meter.onSample.AddListener(this, [this](int fps) {
    eng::Log::Info("VORN| FPS: " + std::to_string(fps));
    // Looked up at each sample, so an event assigned in the middle of a measurement gets the
    // samples that follow.
    if (OnFPSMesureCompleted) OnFPSMesureCompleted->Invoke(fps);
  });
  meter.StartMeasurement(measuringInterval);
}

std::vector<int> FPS_MeasureTool::StopMeasurement() {
  eng::FrameRateMeter& meter = eng::FrameRateMeter::Instance();
  // The listener goes before the meter stops, so nothing raised while stopping reaches this tool.
  meter.onSample.RemoveListeners(this);
  return meter.StopMeasurement().samples;
}

// Asks the shared meter, so it also holds when something other than this tool started the
// measurement.
bool FPS_MeasureTool::m_isMeasuring() const { return eng::FrameRateMeter::Instance().isMeasuring(); }

// ---------------------------------------------------------------- start-up

void LumaroIntegration::Start(const eng::PublisherSettings& settings) {
  if (State().routed) return;
  // The listeners must be in place before the services start, or a notice raised during the start
  // would be lost.
  Route();
  eng::PublisherServices::Instance().Start(settings);
  State().levelStartedAt = RealNow();
}

// True as soon as Start has wired the listeners, possibly well before IsInitialized is.
bool LumaroIntegration::IsStarted() { return State().routed; }

bool LumaroIntegration::IsInitialized() { return eng::PublisherServices::Instance().initialized(); }

void LumaroIntegration::ResetForTests() {
  eng::PublisherServices::Instance().ResetForTests();
  // The meter is shared and lives outside LayerState, so replacing the state alone would leave a
  // measurement running.
  State().fps.StopMeasurement();
  // Also clears the routed flag, which lets Start run again.
  State() = LayerState{};
  CurrentAdRewardType = AdRewardType::UpgradeV2_Lifetime;
  LumaroCallbacks::OnRemoteConfigRecived.Clear();
  LumaroCallbacks::Interstitial::OnAdDisplayedEvent.Clear();
  LumaroCallbacks::Interstitial::OnAdDisplayFailedEvent.Clear();
  LumaroCallbacks::Interstitial::OnAdLoadFailedEvent.Clear();
  LumaroCallbacks::Rewarded::OnAdDisplayFailedEvent.Clear();
  LumaroCallbacks::Rewarded::OnAdHiddenEvent.Clear();
  LumaroCallbacks::Rewarded::OnAdReceivedRewardEvent.Clear();
}

// ---------------------------------------------------------------- advertisements

void LumaroIntegration::ShowInterstitial(InterstitialTypes placement) {
  if (NoAds()) {
    eng::Log::Info(kNoAdsLine);
    return;
  }
  eng::PublisherServices& p = eng::PublisherServices::Instance();
  if (!p.IsReady(eng::AdKind::Interstitial)) {
    eng::Log::Info("Ad was not redy!");
    return;
  }
  p.Show(eng::AdKind::Interstitial, std::string(InterstitialTypeName(placement)), eng::Device::uniqueIdentifier());
}

bool LumaroIntegration::IsRewardedReady() { return eng::PublisherServices::Instance().IsReady(eng::AdKind::Rewarded); }

// The no-ads flag is not checked here, so rewarded advertisements stay available to players who
// have it.
bool LumaroIntegration::ShowRewarded(AdRewardType type) {
  eng::PublisherServices& p = eng::PublisherServices::Instance();
  if (!p.IsReady(eng::AdKind::Rewarded)) {
    eng::Log::Info("AD Not ready!");
    return false;
  }
  // Stored before the show, so a notice raised from inside Show already finds the right kind.
  CurrentAdRewardType = type;
  const std::string placement(AdRewardTypeName(type));
  // Logged before the show is tried, so it counts attempts that passed the ready check, whether or
  // not they end up showing.
  eng::Analytics::LogEvent("ad_attempt", {{"placement", placement}});
  return p.Show(eng::AdKind::Rewarded, placement, eng::Device::uniqueIdentifier());
}

void LumaroIntegration::ShowBanner() {
  eng::PublisherServices& p = eng::PublisherServices::Instance();
  if (NoAds()) {
    p.HideBanner();
    eng::Log::Info(kNoAdsLine);
    return;
  }
  if (!p.initialized()) {
    eng::Log::Info("======[Initilizetion incomplete BANNER show delayed]======");
    // Remembered for the initialized notice in Route, which then asks for the banner again.
    State().bannerDelayed = true;
    return;
  }
  p.ShowBanner(kBannerPlacement);
}

void LumaroIntegration::HideBanner() {
  // Without this, a banner asked for before initialization and hidden since would still appear
  // once the services are ready.
  State().bannerDelayed = false;
  eng::PublisherServices::Instance().HideBanner();
}

// ---------------------------------------------------------------- analytics

FPS_MeasureTool& LumaroIntegration::GetFPS_MeasureTool() { return State().fps; }

void LumaroIntegration::RaiseOpenUiMenuEvent(const std::string& level_id, const std::string& current_screen,
                                             const std::string& target_screen, const std::string& button_name) {
  eng::Analytics::LogEvent("ui", {{"level_id", level_id},
                                  {"current_screen", current_screen},
                                  {"target_screen", target_screen},
                                  {"button_name", button_name}});
}

void LumaroIntegration::RaiseBattleStartEvent(const std::string& level_id) {
  eng::Analytics::LogEvent("battle_start", {{"level_id", level_id}});
}

// The time sent runs from the previous level start, or from the layer's start for the first level,
// and so includes the menus in between. Fractions are dropped: 95.8 seconds is sent as 95.
void LumaroIntegration::RaiseLevelStartEvent(const std::string& level_id, const std::string& pilot,
                                             const std::string& skin, const std::string& type, bool measureFrameRate) {
  LayerState& s = State();
  const double now = RealNow();
  eng::Analytics::Params params{{"level_id", level_id},
                                {"time", static_cast<std::int64_t>(now - s.levelStartedAt)},
                                {"ad_time", static_cast<std::int64_t>(s.adSeconds)}};
  AddIfNotEmpty(params, "pilot", pilot);
  AddIfNotEmpty(params, "skin", skin);
  AddIfNotEmpty(params, "type", type);
  eng::Analytics::LogEvent("level_start", params);
  eng::Analytics::SetUserProperty("level", level_id);
  eng::Analytics::SetUserProperty("screen", "game");
  // Both clocks restart only after the parameters above have read them.
  s.levelStartedAt = now;
  s.adSeconds = 0;
  // A measurement still running means the last level never reported its end; its samples are
  // thrown away so they don't mix with the new level's.
  if (s.fps.m_isMeasuring()) {
    eng::Log::Info("===[FPS measurment was not over properly! Force stop previos measurment.]===");
    s.fps.StopMeasurement();
  }
  if (measureFrameRate) s.fps.StartMeasurement();
}

void LumaroIntegration::RaiseLevelFinishedEvent(const std::string& level_id, const std::string& result,
                                                int timeInBuilder, int timeInFight, const std::string& health,
                                                const std::string& reason, const std::string& enemy,
                                                const std::string& type) {
  // The level clock and the advertisement time are left running here; the next level start reports
  // and resets them.
  LayerState& s = State();
  eng::Analytics::Params params{{"level_id", level_id},
                                {"result", result},
                                {"timeInBuilder", static_cast<std::int64_t>(timeInBuilder)},
                                {"timeInFight", static_cast<std::int64_t>(timeInFight)},
                                {"time", static_cast<std::int64_t>(RealNow() - s.levelStartedAt)},
                                {"ad_time", static_cast<std::int64_t>(s.adSeconds)},
                                {"health", health}};
  AddIfNotEmpty(params, "reason", reason);
  AddIfNotEmpty(params, "enemy", enemy);
  AddIfNotEmpty(params, "type", type);
  // The frame-rate parameters are sent only when a measurement was running; one that gathered no
  // samples sends 0 for all three.
  if (s.fps.m_isMeasuring()) {
    const std::vector<int> samples = s.fps.StopMeasurement();
    double sum = 0;
    for (int v : samples) sum += v;
    // Rounded to the nearest whole number, halves upwards: 58, 60, 59 and 57 add up to 234, which
    // gives 58.5 and is sent as 59.
    const int average = samples.empty() ? 0 : static_cast<int>(std::lround(sum / static_cast<double>(samples.size())));
    params.emplace_back("fps_avg", static_cast<std::int64_t>(average));
    params.emplace_back("fps_perc_1", static_cast<std::int64_t>(LowPercentile(samples, 0.01)));
    params.emplace_back("fps_perc_5", static_cast<std::int64_t>(LowPercentile(samples, 0.05)));
  }
  eng::Analytics::LogEvent("level_end", params);
  eng::Analytics::SetUserProperty("screen", "menu");
}

// The texts here and in the events below are sent even when empty, unlike the optional ones of the
// level events.
void LumaroIntegration::RaiseTransactionEvent(const std::string& type, const std::string& detail,
                                              const std::string& content, int soft_c, int soft_total, int hard_c,
                                              int hard_total, const std::string& content_level) {
  eng::Analytics::LogEvent("transaction", {{"type", type},
                                           {"detail", detail},
                                           {"content", content},
                                           {"soft_c", static_cast<std::int64_t>(soft_c)},
                                           {"soft_total", static_cast<std::int64_t>(soft_total)},
                                           {"hard_c", static_cast<std::int64_t>(hard_c)},
                                           {"hard_total", static_cast<std::int64_t>(hard_total)},
                                           {"content_level", content_level}});
}

void LumaroIntegration::RaiseAdOfferEvent(const std::string& reward_type) {
  eng::Analytics::LogEvent("ad_offer", {{"reward_type", reward_type}});
}

void LumaroIntegration::RaiseUpgradeEvent(const std::string& content_id, const std::string& level,
                                          const std::string& condition) {
  eng::Analytics::LogEvent("upgrade", {{"content_id", content_id}, {"level", level}, {"condition", condition}});
}

void LumaroIntegration::RaiseUnlockEvent(const std::string& content_id, const std::string& condition) {
  eng::Analytics::LogEvent("unlock", {{"content_id", content_id}, {"condition", condition}});
}

void LumaroIntegration::RaiseRateUsEvent(int stars) {
  eng::Analytics::LogEvent("rate_us", {{"stars", static_cast<std::int64_t>(stars)}});
}
