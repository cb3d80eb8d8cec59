/*
 * Simulates a publisher's services locally: start-up, consent, remote configuration and
 * advertisements. Calls such as Start, Show and Close do not raise events themselves; they queue
 * notices stamped with a time on an internal clock. OnUpdate advances that clock by unscaled time
 * and hands the due notices to Raise, which changes state and informs listeners. Start must come
 * first, and advertisements become ready only after the Initialized notice has been raised. A show
 * then follows a queued script, an interactive countdown ended by Close, or a fixed course of
 * notices.
 */
#include "engine/net/Publisher.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/core/Content.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace eng {

namespace {

constexpr const char* kRemoteConfigFile = "remote_config.json";
constexpr const char* kAdScriptFile = "ad_script.json";

// The tester's file of scripted advertisements: per kind, the notices of each successive show,
// e.g. {"rewarded": [["Closed", "Reward"]], "interstitial": [["Shown", "Closed"]]}.
struct AdScriptFile {
  // The member names are also the keys of the JSON file, so renaming one changes the file's
  // format.
  std::vector<std::vector<std::string>> interstitial;
  std::vector<std::vector<std::string>> rewarded;
};
QV_FIELDS(AdScriptFile, interstitial, rewarded)

// The settings file's form: {"ab_group": "B", "ab_test": 2}.
struct RemoteConfigFile {
  std::string ab_group;
  int ab_test = 0;
};
QV_FIELDS(RemoteConfigFile, ab_group, ab_test)

const char* UnitOf(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return "local-interstitial";
    case AdKind::Rewarded: return "local-rewarded";
    case AdKind::Banner: return "local-banner";
  }
  return "local";
}

}  // namespace

const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
    case AdKind::Banner: return "banner";
  }
  return "unknown";
}

// Matches the exact, case-sensitive spelling used in script files; an unknown name gives no value.
std::optional<AdOutcome> AdOutcomeFromName(std::string_view name) {
  static constexpr std::pair<std::string_view, AdOutcome> kNames[] = {
      {"Shown", AdOutcome::Shown},   {"FailedToShow", AdOutcome::FailedToShow}, {"FailedToLoad", AdOutcome::FailedToLoad},
      {"Closed", AdOutcome::Closed}, {"Reward", AdOutcome::Reward},
  };
  for (const auto& [n, o] : kNames)
    if (n == name) return o;
  return std::nullopt;
}

std::optional<AdScripts> ParseAdScripts(std::string_view text, std::string_view source) {
  AdScriptFile file;
  if (!FromJson(text, file, source)) return std::nullopt;
  AdScripts scripts;
  const std::pair<const std::vector<std::vector<std::string>>*, std::vector<std::vector<AdOutcome>>*> kinds[] = {
      {&file.interstitial, &scripts.interstitial}, {&file.rewarded, &scripts.rewarded}};
  for (const auto& [names, outcomes] : kinds) {
    for (const std::vector<std::string>& show : *names) {
      // Added before its names are read, so an empty inner list still becomes a show that takes
      // its turn and raises nothing.
      std::vector<AdOutcome>& out = outcomes->emplace_back();
      for (const std::string& name : show) {
        const std::optional<AdOutcome> outcome = AdOutcomeFromName(name);
        if (!outcome) {
          Log::Warning(std::string(source) + ": \"" + name +
                       "\" is no advertisement notice (Shown, FailedToShow, FailedToLoad, Closed, Reward)");
          // One unknown name rejects the whole file, including the shows already converted, so a
          // script is never half applied.
          return std::nullopt;
        }
        out.push_back(*outcome);
      }
    }
  }
  return scripts;
}

// These are wordings for the log. They differ from the script spellings, so AdOutcomeFromName does
// not read them back.
const char* AdOutcomeName(AdOutcome outcome) {
  switch (outcome) {
    case AdOutcome::Shown: return "shown";
    case AdOutcome::FailedToShow: return "failed to show";
    case AdOutcome::FailedToLoad: return "failed to load";
    case AdOutcome::Closed: return "closed";
    case AdOutcome::Reward: return "reward";
  }
  return "unknown";
}

PublisherServices& PublisherServices::Instance() {
  static PublisherServices services;
  return services;
}

void PublisherServices::Attach() {
  if (World* w = World::CurrentOrNull()) w->AddModule(this);
}

void PublisherServices::Start(const PublisherSettings& settings) {
  // A repeated call changes nothing, not even the settings, until ResetForTests clears the flag.
  if (started_) return;
  settings_ = settings;
  started_ = true;
  clock_ = 0;
  Attach();
  // Times count from the clock's zero, and negative delays count as none. With startSeconds 1,
  // remoteConfigSeconds 2 and loadSeconds 3, initialisation is due at 1, the configuration at 3
  // and the first advertisements at 4.
  const double ready = std::max(0.0f, settings_.startSeconds);
  // The outcome is only a filler here: Raise looks at it for advertisement notices alone.
  Queue({ready, AdOutcome::Shown, {}, Notice::What::Initialized});
  if (settings_.consent.has_value()) Queue({ready, AdOutcome::Shown, {}, Notice::What::Consent});
  Queue({ready + std::max(0.0f, settings_.remoteConfigSeconds), AdOutcome::Shown, {}, Notice::What::RemoteConfig});
  for (Slot& s : slots_) s.loadedAt = ready + std::max(0.0f, settings_.loadSeconds);
  Log::Info("Publisher services: local stand-in starting");
  LoadAdScripts();
}

// A tester's script in the data folder plays instead of the normal course; a missing or broken
// file leaves the normal course, with a line saying why.
void PublisherServices::LoadAdScripts() {
  const std::string source = DataFolder::Path() + "/" + kAdScriptFile;
  std::optional<std::string> text = DataFolder::ReadText(kAdScriptFile);
  if (!text) {
    Log::Info("No " + std::string(kAdScriptFile) + " in the data folder; advertisements take their normal course");
    return;
  }
  std::optional<AdScripts> scripts = ParseAdScripts(*text, source);
  if (!scripts) {
    Log::Warning("The advertisement script " + source + " is not usable; advertisements take their normal course");
    return;
  }
  for (std::vector<AdOutcome>& show : scripts->interstitial) Script(AdKind::Interstitial, std::move(show));
  for (std::vector<AdOutcome>& show : scripts->rewarded) Script(AdKind::Rewarded, std::move(show));
  // Only the inner lists were moved from, so the outer sizes still give the number of shows.
  Log::Info("Advertisement script " + source + ": " + std::to_string(scripts->interstitial.size()) +
            " interstitial and " + std::to_string(scripts->rewarded.size()) + " rewarded shows scripted");
}

void PublisherServices::ResetForTests() {
  if (World* w = World::CurrentOrNull()) {
    w->RemoveModule(this);
    // Done directly and before covering_ is cleared, because a queued Uncover notice would be lost
    // when the queue is emptied below.
    if (covering_) w->SetCovered(false);
  }
  settings_ = {};
  started_ = false;
  initialized_ = false;
  clock_ = 0;
  for (Slot& s : slots_) s = {};
  notices_.clear();
  showing_.reset();
  bannerVisible_ = false;
  covering_ = false;
  remoteConfig_.reset();
  onInitialized.Clear();
  onConsent.Clear();
  onRemoteConfig.Clear();
  onAdFailedToShow.Clear();
  onAdFailedToLoad.Clear();
  onAdShown.Clear();
  onAdClosed.Clear();
  onAdReward.Clear();
}

// ---------------------------------------------------------------- advertisements

bool PublisherServices::IsReady(AdKind kind) const {
  if (!initialized_) return false;
  // An interactive show blocks both full-screen kinds until Close, whichever of them is on screen.
  if (kind != AdKind::Banner && showing_) return false;
  const Slot& s = SlotOf(kind);
  // A forced answer replaces only the loading time; the checks above still apply. SetReady with no
  // value returns to the clock.
  if (s.forced.has_value()) return *s.forced;
  return clock_ >= s.loadedAt;
}

void PublisherServices::SetReady(AdKind kind, std::optional<bool> ready) { SlotOf(kind).forced = ready; }

void PublisherServices::Script(AdKind kind, std::vector<AdOutcome> outcomes) {
  SlotOf(kind).scripts.push_back(std::move(outcomes));
}

bool PublisherServices::Show(AdKind kind, const std::string& placement, const std::string& customData) {
  if (kind == AdKind::Banner) {
    Log::Warning("Banners are shown with ShowBanner");
    return false;
  }
  if (!IsReady(kind)) return false;
  // Notices are raised from OnUpdate, so the services must be a module of the World that is
  // current now, which may not be the one Start ran in.
  Attach();
  Slot& s = SlotOf(kind);
  const AdInfo info{kind, UnitOf(kind), placement, customData};
  s.loadedAt = clock_ + std::max(0.0f, settings_.loadSeconds);  // the next one loads meanwhile
  Log::Info(std::string("Advertisement (") + AdKindName(kind) + ") for \"" + placement + "\"");
  if (!s.scripts.empty()) {
    // Each show uses up one script; once the queue is empty, later shows take the normal course.
    std::vector<AdOutcome> outcomes = std::move(s.scripts.front());
    s.scripts.pop_front();
    std::string names;
    for (AdOutcome o : outcomes) names += std::string(names.empty() ? "" : ", ") + AdOutcomeName(o);
    Log::Info(std::string("Scripted advertisement (") + AdKindName(kind) + "): " + (names.empty() ? "no notices" : names));
    Play(info, outcomes);
  } else if (settings_.interactive) {
    showing_ = ShowingAd{info, kind == AdKind::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds};
    // Queued ahead of Shown with the same time, so the World is already covered when onAdShown
    // listeners run.
    QueueCover(true, info);
    Queue({clock_, AdOutcome::Shown, info});
  } else if (kind == AdKind::Rewarded) {
    Play(info, {AdOutcome::Shown, AdOutcome::Reward, AdOutcome::Closed});
  } else {
    Play(info, {AdOutcome::Shown, AdOutcome::Closed});
  }
  // True means the show was accepted, not that it succeeded: a scripted failure arrives later as a
  // notice.
  return true;
}

void PublisherServices::Play(const AdInfo& info, const std::vector<AdOutcome>& outcomes) {
  const auto failure = [](AdOutcome o) { return o == AdOutcome::FailedToShow || o == AdOutcome::FailedToLoad; };
  // The first outcome decides: a show that opens with a failure, or has no outcomes, never covers
  // the World.
  bool covered = !outcomes.empty() && !failure(outcomes.front());
  if (covered) QueueCover(true, info);
  for (AdOutcome o : outcomes) {
    // The cover is lifted before the first Reward or Closed, so those listeners run with the World
    // uncovered. Shown, Reward, Closed is queued as Cover, Shown, Uncover, Reward, Closed, all
    // with the same time.
    if (covered && (o == AdOutcome::Reward || o == AdOutcome::Closed)) {
      QueueCover(false, info);
      covered = false;
    }
    Queue({clock_, o, info});
    // A failed load starts a new wait from now, in place of the loading time set before.
    if (o == AdOutcome::FailedToLoad) SlotOf(info.kind).loadedAt = clock_ + std::max(0.0f, settings_.loadSeconds);
  }
  if (covered) QueueCover(false, info);  // a script that never closes its show still gives the screen back
}

void PublisherServices::QueueCover(bool cover, const AdInfo& info) {
  Queue({clock_, AdOutcome::Shown, info, cover ? Notice::What::Cover : Notice::What::Uncover});
}

void PublisherServices::Close() {
  if (!showing_) return;
  const ShowingAd ad = *showing_;
  // Cleared at once, so a second Close queues nothing and cannot grant the reward twice.
  showing_.reset();
  QueueCover(false, ad.info);
  // The reward needs the full countdown: closing a 5-second show after 3 seconds leaves 2 and
  // queues only Closed.
  if (ad.info.kind == AdKind::Rewarded && ad.secondsLeft <= 0) Queue({clock_, AdOutcome::Reward, ad.info});
  Queue({clock_, AdOutcome::Closed, ad.info});
  // Loading is counted afresh from the close, replacing the time Show had set.
  SlotOf(ad.info.kind).loadedAt = clock_ + std::max(0.0f, settings_.loadSeconds);
}

void PublisherServices::ShowBanner(const std::string& placement) {
  if (!bannerVisible_) Log::Info("Banner shown for \"" + placement + "\"");
  bannerVisible_ = true;
}

void PublisherServices::HideBanner() { bannerVisible_ = false; }

// ---------------------------------------------------------------- the frame

void PublisherServices::Queue(Notice n) { notices_.push_back(std::move(n)); }

void PublisherServices::OnUpdate() {
  if (!started_) return;
  clock_ += Time::unscaledDeltaTime();
  // Clamped at zero, the value at which Close grants the reward.
  if (showing_) showing_->secondsLeft = std::max(0.0f, showing_->secondsLeft - Time::unscaledDeltaTime());
  // Due notices leave the queue before any is raised, since listeners may queue more.
  std::vector<Notice> due;
  // Moves future notices to the front and due ones to the back, keeping the order within both
  // groups, so the tail can be cut off as one block.
  auto split = std::stable_partition(notices_.begin(), notices_.end(), [this](const Notice& n) { return n.at > clock_; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(notices_.end()));
  notices_.erase(split, notices_.end());
  // Long frames can make notices of different times due together. Stability matters for equal
  // times: it keeps Initialized before Consent, and Cover before Shown.
  std::stable_sort(due.begin(), due.end(), [](const Notice& a, const Notice& b) { return a.at < b.at; });
  // Whatever a listener queues now waits for the next OnUpdate, even if its time has already come.
  for (const Notice& n : due) Raise(n);
}

void PublisherServices::Raise(const Notice& n) {
  switch (n.what) {
    case Notice::What::Initialized:
      // Set before the event, so a listener that calls IsReady is not turned away for want of
      // initialisation.
      initialized_ = true;
      Log::Info("Publisher services: initialised");
      onInitialized.Invoke();
      return;
    case Notice::What::Consent:
      onConsent.Invoke(settings_.consent.value_or(false));
      return;
    case Notice::What::RemoteConfig:
      // The file is read when the notice falls due, not in Start, so edits made before then still
      // count. The result is stored before listeners hear of it.
      remoteConfig_ = ReadRemoteConfig();
      onRemoteConfig.Invoke(*remoteConfig_);
      return;
    case Notice::What::Cover:
    case Notice::What::Uncover:
      covering_ = n.what == Notice::What::Cover;
      if (World* w = World::CurrentOrNull()) w->SetCovered(covering_);
      return;
    case Notice::What::Ad: break;
  }
  switch (n.outcome) {
    case AdOutcome::Shown: onAdShown.Invoke(n.info); break;
    case AdOutcome::FailedToShow: onAdFailedToShow.Invoke(n.info, AdError{-1, "the advertisement could not be shown"}); break;
    case AdOutcome::FailedToLoad: onAdFailedToLoad.Invoke(n.info, AdError{204, "no advertisement to load"}); break;
    case AdOutcome::Closed: onAdClosed.Invoke(n.info); break;
    case AdOutcome::Reward: onAdReward.Invoke(n.info, settings_.reward); break;
  }
}

// The data folder's file wins over the content's, so a tester can switch groups without touching
// the shipped content; a missing or unreadable file leaves the defaults.
RemoteConfig PublisherServices::ReadRemoteConfig() const {
  std::optional<std::string> text = DataFolder::ReadText(kRemoteConfigFile);
  std::string source = DataFolder::Path() + "/" + kRemoteConfigFile;
  // Only an absent text leads to the content's file. One that was read but does not parse leads to
  // the defaults, without trying the content.
  if (!text) {
    source = Content::Root() + "/" + kRemoteConfigFile;
    std::error_code ignored;
    // The error_code form reports a missing path as false instead of throwing.
    if (std::filesystem::is_regular_file(source, ignored)) text = ReadWholeFile(source, kMaxDataFileBytes);
  }
  RemoteConfigFile file{settings_.remoteDefaults.abGroup, settings_.remoteDefaults.abTest};
  if (text && !FromJson(*text, file, source)) {
    Log::Warning("Remote configuration " + source + " is not usable; using the defaults");
    // The failed parse had write access to this object, so both fields are set again in case some
    // were already changed.
    file = {settings_.remoteDefaults.abGroup, settings_.remoteDefaults.abTest};
  }
  return RemoteConfig{file.ab_group, file.ab_test};
}

}  // namespace eng
