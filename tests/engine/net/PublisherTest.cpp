/*
 * Tests the publisher layer: start-up, consent, remote values, full-screen advertisements, the
 * banner and scripted outcomes. The fixture's listeners turn each notice into a line of one log; a
 * test asks for a show, steps a frame, then takes the log and compares it, so both content and
 * order are fixed. Notices arrive from the world's frames and not from inside the call that caused
 * them. The service is a single instance shared by the tests, so it is reset before and after each
 * one, and a reset also drops its listeners, which then have to be added again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Content.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/net/Publisher.hpp"
#include "tests/engine/core/IoTestFolder.hpp"
#include "tests/engine/core/WorldFixture.hpp"

namespace eng::test {
namespace {

// The stand-in in a fresh World, its data folder and content root in a test folder, and every
// notice written into one log as "what kind placement data".
class PublisherFixture : public ::testing::Test {
 protected:
  // Both folders are set before the reset and any Start, because remote values and scripts are
  // looked up there. One test calls this again in mid-run to get a fresh service with its
  // listeners.
  void SetUp() override {
    DataFolder::SetPath(folder / "data");
    Content::SetRoot(folder / "content");
    ps.ResetForTests();
    Listen();
  }
  // Every notice into the log (a reset drops the listeners).
  void Listen() {
    ps.onInitialized.AddListener([this] { log.push_back("initialized"); });
    ps.onConsent.AddListener([this](bool accepted) { log.push_back(accepted ? "consent yes" : "consent no"); });
    // The group and number are joined by a space, so an empty group shows as two spaces in a row.
    ps.onRemoteConfig.AddListener(
        [this](const RemoteConfig& c) { log.push_back("config " + c.abGroup + " " + std::to_string(c.abTest)); });
    ps.onAdShown.AddListener([this](const AdInfo& i) { Ad("shown", i); });
    ps.onAdFailedToShow.AddListener([this](const AdInfo& i, const AdError&) { Ad("failed-to-show", i); });
    ps.onAdFailedToLoad.AddListener([this](const AdInfo& i, const AdError&) { Ad("failed-to-load", i); });
    ps.onAdClosed.AddListener([this](const AdInfo& i) { Ad("closed", i); });
    // The log line has no room for the label and amount, so the reward is kept aside for the tests
    // that check it.
    ps.onAdReward.AddListener([this](const AdInfo& i, const AdReward& r) {
      Ad("reward", i);
      lastReward = r;
    });
  }
  // The listeners capture this fixture while the service lives on, so they must be dropped before
  // the fixture is gone.
  void TearDown() override {
    ps.ResetForTests();
    DataFolder::SetPath("");
    Content::SetRoot("content");
  }

  // The custom data comes last, so a show without any leaves a trailing space, as in "shown
  // rewarded p ".
  void Ad(const std::string& what, const AdInfo& i) {
    log.push_back(what + " " + AdKindName(i.kind) + " " + i.placement + " " + i.customData);
  }
  // Started, with the start-up notices raised and both full-screen kinds loaded.
  void StartReady(PublisherSettings s = {}) {
    // Only these two delays are overridden; the caller's load time, reward and other settings stay
    // as given.
    s.startSeconds = 0;
    s.remoteConfigSeconds = 0;
    ps.Start(s);
    // Steps until both kinds have loaded, for at most 600 frames or 10 s, so a kind that does not
    // load fails the check below instead of hanging.
    for (int i = 0; i < 600 && !(ps.IsReady(AdKind::Interstitial) && ps.IsReady(AdKind::Rewarded)); ++i) world.Frames(1);
    ASSERT_TRUE(ps.IsReady(AdKind::Interstitial) && ps.IsReady(AdKind::Rewarded));
    // Drops the start-up notices, so that tests compare only what they cause themselves.
    log.clear();
  }
  // Hands over the log and leaves it empty, so each comparison covers only the notices since the
  // last one.
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

  // Declared first and so destroyed last: the folder is still there while the world is torn down.
  iotest::TestFolder folder;
  WorldFixture world;
  PublisherServices& ps = PublisherServices::Instance();
  std::vector<std::string> log;
  AdReward lastReward;
};

// Writes the pause and resume notices into the same log as the advertisements' notices.
class PauseLog : public Component {
 public:
  explicit PauseLog(std::vector<std::string>* log) : log_(log) {}
  void OnApplicationPause(bool paused) override { log_->push_back(paused ? "pause" : "resume"); }

 private:
  std::vector<std::string>* log_;
};

TEST_F(PublisherFixture, StartUpReportsInitialisationThenConsentThenRemoteValuesOnRealTime) {
  Time::SetTimeScale(0);  // the layer runs on real time
  PublisherSettings s;
  s.startSeconds = 0.5f;
  s.remoteConfigSeconds = 1.0f;
  ps.Start(s);
  EXPECT_FALSE(ps.initialized());
  EXPECT_FALSE(ps.IsReady(AdKind::Rewarded));
  world.Frames(29);  // 0.483 s
  EXPECT_TRUE(log.empty());
  // 31 frames make 0.517 s, just past the 0.5 s start delay.
  world.Frames(2);
  EXPECT_TRUE(ps.initialized());
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"initialized", "consent yes"}));
  EXPECT_FALSE(ps.remoteConfig().has_value());
  // 92 frames in all make 1.53 s, enough for both delays even one after the other (0.5 + 1.0).
  world.Frames(61);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"config  0"}));  // the defaults: no file anywhere
  ps.Start(s);  // ignored while started
  world.Frames(120);
  EXPECT_TRUE(log.empty());
}

TEST_F(PublisherFixture, TheConsentOutcomeIsItsOwnNotice) {
  // Consent has three states: yes, no and not given. The last raises no notice, although start-up
  // still completes.
  for (const std::optional<bool> consent : {std::optional<bool>(false), std::optional<bool>()}) {
    ps.ResetForTests();
    // The reset dropped the listeners, so they are added again; SetUp resets once more before
    // that, so none is registered twice.
    SetUp();
    PublisherSettings s;
    s.startSeconds = 0;
    s.consent = consent;
    ps.Start(s);
    world.Frames(1);
    EXPECT_TRUE(ps.initialized());
    const std::vector<std::string> expected =
        consent.has_value() ? std::vector<std::string>{"initialized", "consent no"} : std::vector<std::string>{"initialized"};
    EXPECT_EQ(TakeLog(), expected);
  }
}

TEST_F(PublisherFixture, RemoteValuesComeFromTheDataFolderThenTheContentThenTheDefaults) {
  // The fixture only named the content root, so the folder has to be made before a file can be
  // written in it.
  std::filesystem::create_directories(folder / "content");
  iotest::WriteBytes(folder / "content/remote_config.json", R"({"ab_group":"A","ab_test":1})");
  PublisherSettings s;
  s.startSeconds = 0;
  s.remoteConfigSeconds = 0;
  s.remoteDefaults = {"none", 0};
  ps.Start(s);
  world.Frames(1);
  EXPECT_EQ(ps.remoteConfig()->abGroup, "A");
  EXPECT_EQ(ps.remoteConfig()->abTest, 1);

  // The content file is still in place, so reading "B" shows that the data folder comes first.
  iotest::WriteBytes(DataFolder::Path() + "/remote_config.json", R"({"ab_group":"B","ab_test":3})");
  // Start is ignored while started, so new values are read only after a reset. The listeners go
  // with it, which is why this test asks the service directly instead of reading the log.
  ps.ResetForTests();
  ps.Start(s);
  world.Frames(1);
  EXPECT_EQ(ps.remoteConfig()->abGroup, "B");
  EXPECT_EQ(ps.remoteConfig()->abTest, 3);

  // A damaged file gives the defaults, with a warning naming it.
  iotest::WriteBytes(DataFolder::Path() + "/remote_config.json", "{\"ab_group\": ");
  std::vector<std::string> warnings;
  const int id = Log::AddListener([&](LogLevel level, const std::string& m) {
    if (level != LogLevel::Info) warnings.push_back(m);
  });
  ps.ResetForTests();
  ps.Start(s);
  world.Frames(1);
  Log::RemoveListener(id);
  // The sound content file with group "A" is not used as a second choice: a damaged file in the
  // data folder leads straight to the defaults.
  EXPECT_EQ(ps.remoteConfig()->abGroup, "none");
  EXPECT_EQ(ps.remoteConfig()->abTest, 0);
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("remote_config.json"), std::string::npos);
}

TEST_F(PublisherFixture, EachScriptedOutcomeReachesItsListenerInTheOrderScripted) {
  PublisherSettings s;
  // With no load delay the next advertisement is ready within the frame that ends the last one, so
  // the shows below can follow each other.
  s.loadSeconds = 0;
  StartReady(s);
  // Scripts queue up per kind and each show takes the next one of its own kind, so the order
  // between the two kinds does not matter.
  ps.Script(AdKind::Rewarded, {AdOutcome::Shown, AdOutcome::Closed, AdOutcome::Reward});  // closed before paying
  ps.Script(AdKind::Rewarded, {AdOutcome::FailedToShow});
  ps.Script(AdKind::Rewarded, {AdOutcome::Shown, AdOutcome::Closed});  // closed without reward
  ps.Script(AdKind::Interstitial, {AdOutcome::FailedToLoad});
  ps.Script(AdKind::Interstitial, {AdOutcome::Shown, AdOutcome::Closed});

  ASSERT_TRUE(ps.Show(AdKind::Rewarded, "bonus", "device-1"));
  EXPECT_TRUE(log.empty());  // never from inside the call
  world.Frames(1);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"shown rewarded bonus device-1",
                                                  "closed rewarded bonus device-1",
                                                  "reward rewarded bonus device-1"}));
  EXPECT_EQ(lastReward.amount, 1);

  const std::vector<std::pair<AdKind, std::vector<std::string>>> rest = {
      {AdKind::Rewarded, {"failed-to-show rewarded p2 d"}},
      {AdKind::Rewarded, {"shown rewarded p3 d", "closed rewarded p3 d"}},
      {AdKind::Interstitial, {"failed-to-load interstitial p4 d"}},
      {AdKind::Interstitial, {"shown interstitial p5 d", "closed interstitial p5 d"}},
  };
  // Starts at 2 so that the placements run from p2 to p5, as the expected lines have them; a
  // notice from another show would not match.
  int n = 2;
  for (const auto& [kind, expected] : rest) {
    // Even a show scripted to fail is accepted here; the failure comes later as a notice.
    ASSERT_TRUE(ps.Show(kind, "p" + std::to_string(n++), "d"));
    world.Frames(1);
    EXPECT_EQ(TakeLog(), expected);
  }
}

TEST_F(PublisherFixture, UnscriptedShowsRunTheirNormalCourseAndTheNextAdLoadsAfterwards) {
  PublisherSettings s;
  s.loadSeconds = 0.5f;
  s.reward = {"coins", 5};
  StartReady(s);
  EXPECT_TRUE(ps.IsReady(AdKind::Rewarded));
  ASSERT_TRUE(ps.Show(AdKind::Rewarded, "p", ""));
  // The loaded advertisement is used up as soon as the show is accepted, before any notice of it.
  EXPECT_FALSE(ps.IsReady(AdKind::Rewarded));
  EXPECT_FALSE(ps.Show(AdKind::Rewarded, "again", ""));  // refused, and nothing is raised for it
  world.Frames(1);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"shown rewarded p ", "reward rewarded p ", "closed rewarded p "}));
  EXPECT_EQ(lastReward.label, "coins");
  EXPECT_EQ(lastReward.amount, 5);
  // 30 frames make the 0.5 s that the next one takes to load.
  world.Frames(30);
  EXPECT_TRUE(ps.IsReady(AdKind::Rewarded));

  ASSERT_TRUE(ps.Show(AdKind::Interstitial, "i", ""));
  world.Frames(1);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"shown interstitial i ", "closed interstitial i "}));

  // A kind held unloaded stays so until released.
  ps.SetReady(AdKind::Interstitial, false);
  // One second is twice the load time, so only the hold can still keep this kind from being ready.
  world.Frames(60);
  EXPECT_FALSE(ps.Show(AdKind::Interstitial, "i", ""));
  // Lifting the hold brings back the real state; the load finished in the meantime, so the kind is
  // ready without another frame.
  ps.SetReady(AdKind::Interstitial, std::nullopt);
  EXPECT_TRUE(ps.IsReady(AdKind::Interstitial));
}

// A full-screen show covers the game as another app's view does: the pause notice comes before
// it is shown and the resume notice as the viewer is back, before its reward or close; a show
// that fails never covers, and one whose script never closes still gives the screen back.
TEST_F(PublisherFixture, AFullScreenShowCoversTheGameUntilTheViewerIsBack) {
  PublisherSettings s;
  s.loadSeconds = 0;
  StartReady(s);
  // Shares the log with the advertisement notices, so their order relative to pause and resume can
  // be checked.
  world.world->CreateObject("Pauses")->AddComponent<PauseLog>(&log);
  struct Case {
    const char* name;
    std::vector<AdOutcome> script;  // none: the normal course
    std::vector<std::string> notices;
  };
  const Case cases[] = {
      {"normal course", {}, {"pause", "shown rewarded p ", "resume", "reward rewarded p ", "closed rewarded p "}},
      {"closed, then paid", {AdOutcome::Closed, AdOutcome::Reward}, {"pause", "resume", "closed rewarded p ", "reward rewarded p "}},
      {"never closed", {AdOutcome::Shown}, {"pause", "shown rewarded p ", "resume"}},
      {"failed to show", {AdOutcome::FailedToShow}, {"failed-to-show rewarded p "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The normal course is reached by queuing nothing, so an empty script is left out here.
    if (!c.script.empty()) ps.Script(AdKind::Rewarded, c.script);
    ASSERT_TRUE(ps.Show(AdKind::Rewarded, "p", ""));
    EXPECT_TRUE(log.empty()) << "never from inside the call";
    world.Frames(1);
    EXPECT_EQ(TakeLog(), c.notices);
    // Both the service and the world must have given the screen back, even when the script never
    // closes.
    EXPECT_FALSE(ps.covering());
    EXPECT_FALSE(world.world->covered());
    world.Frames(1);
  }
}

TEST_F(PublisherFixture, ThePanelCountsDownAndPaysOnlyWhenClosedAfterTheCountdown) {
  PublisherSettings s;
  // An interactive show stays open until Close is called, where the other tests have their shows
  // finish within one frame.
  s.interactive = true;
  s.rewardedSeconds = 1.0f;
  s.loadSeconds = 0;
  StartReady(s);
  world.world->CreateObject("Pauses")->AddComponent<PauseLog>(&log);
  ASSERT_TRUE(ps.Show(AdKind::Rewarded, "early", ""));
  world.Frames(1);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"pause", "shown rewarded early "}));
  EXPECT_TRUE(world.world->covered()) << "the panel covers the game until it is closed";
  ASSERT_NE(ps.showing(), nullptr);
  EXPECT_EQ(ps.showing()->info.placement, "early");
  // The frame that shows the panel already counts: 1 - 1/60 leaves 0.983 s.
  EXPECT_NEAR(ps.showing()->secondsLeft, 1.0f - 1 / 60.0f, 1e-4f);
  EXPECT_FALSE(ps.IsReady(AdKind::Interstitial));  // one full-screen advertisement at a time
  world.Frames(30);
  EXPECT_TRUE(world.world->covered());
  // 31 frames have passed and about 0.48 s is left, so this close is too early to pay. The panel
  // is gone at once, but resume and closed wait for the next frame.
  ps.Close();
  EXPECT_EQ(ps.showing(), nullptr);
  world.Frames(1);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"resume", "closed rewarded early "}));
  EXPECT_FALSE(world.world->covered());

  ASSERT_TRUE(ps.Show(AdKind::Rewarded, "late", ""));
  // One frame more than the 60 of the countdown; the time left stops at exactly zero and does not
  // go negative.
  world.Frames(61);
  EXPECT_EQ(ps.showing()->secondsLeft, 0.0f);
  ps.Close();
  world.Frames(1);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"pause", "shown rewarded late ", "resume", "reward rewarded late ",
                                                  "closed rewarded late "}));
}

TEST_F(PublisherFixture, TheBannerIsShownAndHidden) {
  StartReady();
  EXPECT_FALSE(ps.bannerVisible());
  EXPECT_TRUE(ps.IsReady(AdKind::Banner));
  ps.ShowBanner("bottom");
  EXPECT_TRUE(ps.bannerVisible());
  // The banner has its own pair of calls, so Show refuses it even though that kind is ready and
  // visible.
  EXPECT_FALSE(ps.Show(AdKind::Banner, "bottom", ""));
  ps.HideBanner();
  EXPECT_FALSE(ps.bannerVisible());
  // Notices arrive in a later frame, so one is stepped before checking that the banner raised
  // none.
  world.Frames(1);
  EXPECT_TRUE(log.empty());
}

// "ad_script.json": per kind, the notices of each successive show, by their identifiers.
TEST(AdScripts, ATextOfKnownNoticesGivesTheShowsAndAnyFaultGivesNone) {
  const auto scripts = ParseAdScripts(
      R"({"rewarded": [["Closed", "Reward"], ["FailedToShow"], []], "interstitial": [["Shown", "FailedToLoad"]]})", "t");
  ASSERT_TRUE(scripts);
  using O = AdOutcome;
  // An empty inner list is kept as a show of its own, so the entries still line up with the
  // successive shows.
  EXPECT_EQ(scripts->rewarded, (std::vector<std::vector<O>>{{O::Closed, O::Reward}, {O::FailedToShow}, {}}));
  EXPECT_EQ(scripts->interstitial, (std::vector<std::vector<O>>{{O::Shown, O::FailedToLoad}}));
  // An object without either kind is valid and gives empty lists, unlike the faulty texts below,
  // which give no result at all.
  EXPECT_TRUE(ParseAdScripts("{}", "t")->rewarded.empty());
  // An unknown notice, a name in the wrong case, a text cut short and a list in place of the
  // object. One wrong name is enough to reject the whole text, including the good "Closed" before
  // it.
  for (const char* bad : {R"({"rewarded": [["Closed", "Paid"]]})", R"({"rewarded": [["closed"]]})", "{\"rewarded\": ",
                          R"(["Closed"])"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseAdScripts(bad, "t"));
  }
}

TEST_F(PublisherFixture, TheDataFolderScriptPlaysItsShowsInOrderThenTheNormalCourse) {
  // The script has to be in the folder before StartReady, which starts the service that reports on
  // it.
  iotest::WriteBytes(DataFolder::Path() + "/ad_script.json",
                     R"({"rewarded": [["Closed", "Reward"], ["FailedToShow"]], "interstitial": [["FailedToLoad"]]})");
  std::vector<std::string> lines;
  const int id = Log::AddListener([&](LogLevel, const std::string& m) { lines.push_back(m); });
  PublisherSettings s;
  s.loadSeconds = 0;
  StartReady(s);
  // The file holds two rewarded shows, so the third finds its queue empty and takes the normal
  // course.
  const std::vector<std::vector<std::string>> expected = {
      {"closed rewarded a d", "reward rewarded a d"},
      {"failed-to-show rewarded a d"},
      {"shown rewarded a d", "reward rewarded a d", "closed rewarded a d"},
  };
  for (const auto& notices : expected) {
    ASSERT_TRUE(ps.Show(AdKind::Rewarded, "a", "d"));
    world.Frames(1);
    EXPECT_EQ(TakeLog(), notices);
  }
  // The interstitial script is still waiting, untouched by the three rewarded shows.
  ASSERT_TRUE(ps.Show(AdKind::Interstitial, "i", "d"));
  world.Frames(1);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"failed-to-load interstitial i d"});
  Log::RemoveListener(id);
  const auto logged = [&](const std::string& part) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  EXPECT_EQ(logged("1 interstitial and 2 rewarded shows scripted"), 1);
  EXPECT_EQ(logged("Scripted advertisement (rewarded): closed, reward"), 1);
  // Two rewarded shows and one interstitial make 3; the unscripted rewarded show adds no such
  // line.
  EXPECT_EQ(logged("Scripted advertisement"), 3) << "each scripted show, and only those";
}

TEST_F(PublisherFixture, AMissingOrBrokenScriptSaysSoAndLeavesTheNormalCourse) {
  // The round without a file must come first, because the later ones leave theirs in the folder.
  for (const char* text : {"", R"({"rewarded": [["Closed", "Payday"]]})", "{\"rewarded\": [["}) {
    SCOPED_TRACE(text);
    if (*text) iotest::WriteBytes(DataFolder::Path() + "/ad_script.json", text);
    std::vector<std::string> lines;
    const int id = Log::AddListener([&](LogLevel, const std::string& m) { lines.push_back(m); });
    // Makes the next start a real one that looks for the script again; the listeners dropped here
    // are added back below.
    ps.ResetForTests();
    Listen();
    StartReady();
    Log::RemoveListener(id);
    const std::string said = *text ? "is not usable; advertisements take their normal course"
                                   : "No ad_script.json in the data folder; advertisements take their normal course";
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(said) != std::string::npos; }), 1);
    ASSERT_TRUE(ps.Show(AdKind::Rewarded, "a", "d"));
    world.Frames(1);
    // "Closed" is a good name in the second text, yet nothing of that script is played: a file
    // that is not usable counts as no script.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"shown rewarded a d", "reward rewarded a d", "closed rewarded a d"}));
  }
}

}  // namespace
}  // namespace eng::test
