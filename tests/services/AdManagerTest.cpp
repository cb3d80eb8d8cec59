// The ad manager over the publisher stand-in: the interstitial gates in their order, the cooldown
// on real time against the build-screen and map timers on game time, the banner height, the
// reward dispatch, and the rewarded notices in every order the layer may give them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Storage.hpp"
#include "engine/core/Time.hpp"
#include "engine/net/Analytics.hpp"
#include "engine/net/Publisher.hpp"
#include "engine/render/Screen.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "progression/BattleQuestManager.hpp"
#include "progression/CoinManager.hpp"
#include "progression/LevelsPrizeManager.hpp"
#include "progression/NewYearGiftManager.hpp"
#include "progression/PrizeManager.hpp"
#include "progression/ShopManager.hpp"
#include "progression/UpgradePanelButtonsManager.hpp"
#include "screens/RewardMultiplier.hpp"
#include "screens/UIManager.hpp"
#include "services/AdOfferManager.hpp"
#include "services/AnalyticsManager.hpp"
#include "services/LumaroAdManager.hpp"
#include "services/LumaroIntegration.hpp"
#include "tests/foundation/GameFixture.hpp"

namespace {

using eng::AdKind;
using eng::AdOutcome;
using Vornik::GameManager;

// A game scene with the managers the rewards reach, the ad manager of the loading scene, and the
// publisher stand-in started with advertisements loaded at once.
class AdManager : public ::testing::Test {
 protected:
  // The order matters here. SetLevel writes through GameData, so the save data is made first, and
  // the ad manager exists before the publisher layer starts. Readiness is then forced for both
  // kinds, so no test depends on the 0.1 s load. The recorded analytics are cleared last, which
  // drops whatever the setup itself recorded.
  void SetUp() override {
    Vornik::JsonDataSaveLoadManager::GameData.emplace();
    SetLevel(3);
    eng::Storage::SetInt(DebugExtensions::kSwitchKey, 5);
    eng::World& w = *f.world;
    // The game scene is registered with an empty builder, so loading it brings no objects of its
    // own; LoadGameScene adds the managers by hand afterwards.
    eng::World::RegisterScene(Vornik::kGameSceneName, 1, [](eng::World&) {});
    w.CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    ads = w.CreateObject("Ad Manager")->AddComponent<LumaroAdManager>();
    eng::PublisherSettings settings;
    settings.startSeconds = 0;
    settings.loadSeconds = 0.1f;
    LumaroIntegration::Start(settings);
    f.Frames(2);
    ps.SetReady(AdKind::Interstitial, true);
    ps.SetReady(AdKind::Rewarded, true);
    // The listener stays for the whole test and keeps adding to shown across scene loads, so a
    // test that counts per row clears the list itself.
    LumaroCallbacks::Interstitial::OnAdDisplayedEvent.AddListener(
        [this](const eng::AdInfo& info) { shown.push_back(info.placement); });
    eng::Analytics::ClearRecorded();
  }
  // The screen's size and density are static state that one test changes; without this reset they
  // would carry over into the next test.
  void TearDown() override { eng::Screen::Reset(); }

  // The game scene becomes active, with its managers.
  void LoadGameScene() {
    // The load comes first, so the managers belong to the scene that has just become active. Each
    // call points gm, bar, shop and ui at new objects; a copy of one of these pointers taken
    // before the call must not be used after it.
    f.world->LoadSceneNow(Vornik::kGameSceneName);
    eng::Object* managers = f.world->CreateObject("Managers");
    gm = managers->AddComponent<GameManager>();
    // The tests drive this manager by direct calls, so the component is switched off as soon as it
    // is added.
    gm->SetEnabled(false);
    managers->AddComponent<Vornik::QV::Manager::CoinManager>();
    bar = managers->AddComponent<RewardMultiplier>();
    managers->AddComponent<BattleQuestManager>();
    managers->AddComponent<PrizeManager>();
    managers->AddComponent<UpgradePanelButtonsManager>();
    managers->AddComponent<LevelsPrizeManager>();
    managers->AddComponent<NewYearGiftManager>();
    managers->AddComponent<AdOfferManager>();
    shop = f.world->CreateObject("Shop")->AddComponent<ShopManager>();
    ui = f.world->CreateObject("UI")->AddComponent<UIManager>();
    ui->errorMenu = f.world->CreateObject("Error Popup");
    // The popup starts hidden, so finding it active later proves that the code under test opened
    // it.
    ui->errorMenu->SetActive(false);
  }
  static void SetLevel(int level) {
    Vornik::JsonDataSaveLoadManager::GameData->CurrentLevelData = Vornik::LevelData(level, level, 0);
  }
  int Shown(const char* placement) const { return static_cast<int>(std::count(shown.begin(), shown.end(), placement)); }
  int Coins() const { return Vornik::JsonDataSaveLoadManager::GameData->CoinData.Coin; }
  // Counts the log lines that contain the text, not its occurrences, and looks back to the last
  // clear of the log. A short text also matches longer lines, so the caller must pass enough to be
  // unambiguous: "RewardedAdCompleted Pilot_8" does not match the BonusReward_Pilot_8 line, while
  // "Pilot_8" alone would.
  int Count(const std::string& part) const {
    return static_cast<int>(std::count_if(f.log.begin(), f.log.end(),
                                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }
  // The next rewarded show gives these notices; the button's press asks for it.
  void Watch(AdRewardType type, eng::Object* receiver, std::vector<AdOutcome> outcomes) {
    // The script must be in place before the press that uses it. The notices arrive in later
    // frames, so between this call and the next Frames a test can still inspect the open request
    // or destroy its receiver. The reward ID is 4 for every request made here.
    ps.Script(AdKind::Rewarded, std::move(outcomes));
    LumaroAdManager::TryShowRewardedVideoNow(receiver, type, 4);
  }

  // Declared first and so destroyed last: the pointers below refer to objects in this fixture's
  // world.
  qvtest::GameFixture f;
  eng::PublisherServices& ps = eng::PublisherServices::Instance();
  LumaroAdManager* ads = nullptr;
  // This pointer and the three after it stay null until LoadGameScene runs; only ads is set by
  // SetUp.
  GameManager* gm = nullptr;
  RewardMultiplier* bar = nullptr;
  ShopManager* shop = nullptr;
  UIManager* ui = nullptr;
  // Placements in the order they were displayed, one entry for each display, so a repeated
  // placement counts again.
  std::vector<std::string> shown;
};

// ---- interstitials

TEST_F(AdManager, TheWinScreenAndRandomPresetGatesHoldInOrderNoAdsLevelCooldown) {
  struct Case {
    const char* name;
    bool noAds;
    int level;
    bool coolingDown;
    const char* line;  // the first gate's line; none when it shows
  };
  // The rows open the gates one by one. The first has no-ads, a tutorial level and a cooldown all
  // at once, and only the no-ads line may appear; the second drops no-ads and the tutorial line
  // takes over; the fourth leaves the cooldown alone. Swapping two gates in the code would make a
  // row log the wrong line.
  const Case cases[] = {
      {"no ads before all", true, 0, true, "VORN|IAP Can't ShowInterstitial: No Ads"},
      {"the tutorial before the cooldown", false, 1, true, "VORN| No interstitial on Tutorial level"},
      {"level 0", false, 0, false, "VORN| No interstitial on Tutorial level"},
      {"the cooldown", false, 2, true, "VORN| Interstitial time is not came. Cooldown is: 30"},
      {"shown", false, 2, false, nullptr},
  };
  struct Entry {
    void (*call)();
    const char* placement;
  };
  const Entry entries[] = {{&LumaroAdManager::TryShowWinScreenInterstitialNow, "WinScreen"},
                           {&LumaroAdManager::TryShowPresetRandomInterstitial, "BMRandomButton"}};
  const char* gateLines[] = {"No Ads", "Tutorial level", "Cooldown is"};
  for (const Entry& entry : entries)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(entry.placement) + ": " + c.name);
      Vornik::JsonDataSaveLoadManager::GameData->NoAds = c.noAds;
      SetLevel(c.level);
      // Writing the flag directly puts the row in or out of cooldown without waiting for a timed
      // one. It also undoes the cooldown that the shown row of the previous entry started.
      ads->InterstitialCoolDownEnded = !c.coolingDown;
      f.log.clear();
      shown.clear();
      entry.call();
      f.Frames(2);
      EXPECT_EQ(Shown(entry.placement), c.line ? 0 : 1);
      // The sum over the three fragments catches a second gate that speaks after the first, which
      // the check on the row's own line would miss.
      int gates = 0;
      for (const char* g : gateLines) gates += Count(g);
      EXPECT_EQ(gates, c.line ? 1 : 0) << "one gate speaks, and only the first that holds";
      if (c.line) {
        EXPECT_EQ(Count(c.line), 1);
      }
      // The last row uses up an advertisement, and reloading takes longer than a row should wait,
      // so readiness is forced again for the next one.
      ps.SetReady(AdKind::Interstitial, true);
    }
}

// Time scale 0 holds both timers but not the cooldown.
TEST_F(AdManager, TheCooldownRunsOnRealTimeWhileTheTimersRunOnGameTime) {
  f.Frames(1);
  LoadGameScene();
  ads->StartInterstitialCoolDown();
  EXPECT_EQ(Count("VORN| Cool Down started."), 1);
  gm->SetMapMenuLive(true);
  LumaroAdManager::PlayMapMenuInterstitialAdCoroutine();
  // With game time stopped, 60 s of real time is twice the 30 s cooldown and also longer than
  // either timer, so a timer running on the wrong clock would show something here.
  eng::Time::SetTimeScale(0);
  f.Seconds(60);
  EXPECT_TRUE(ads->InterstitialCoolDownEnded);
  EXPECT_EQ(Count("VORN| Cool Down ended."), 1);
  EXPECT_TRUE(shown.empty()) << "neither timer moved";
  eng::Time::SetTimeScale(1);
  // The map's display comes at about 30 s of game time and now cools down until about 31 s, well
  // before the build screen's turn at 41 s. With the usual 30 s the cooldown would last until
  // about 60 s and hold that one back.
  ads->InterstitialCoolDown = 1;  // the map's display cools down briefly, out of the build screen's way
  f.Seconds(31);
  EXPECT_EQ(Shown("MapMenu"), 1);
  f.Seconds(11);
  EXPECT_EQ(Shown("BuilderMenu"), 1) << "1 s and 40 s of game time after the scene became active";
}

TEST_F(AdManager, TheBuildScreenTimerStartsWithEachGameSceneFromLevelTwo) {
  struct Case {
    int level;
    double seconds;
    int interstitials;
  };
  // The first display is due at 41 s, so 40.5 s and 41.5 s stand on either side of it. By 82.5 s a
  // second round has come due, and the 30 s cooldown begun by the first display ended at about 71
  // s, so it does not block the second.
  const Case cases[] = {{1, 100, 0}, {2, 40.5, 0}, {2, 41.5, 1}, {3, 50, 1}, {3, 82.5, 2}};
  f.Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " for " + std::to_string(c.seconds) + " s");
    SetLevel(c.level);
    // Each load has to end the timer of the row before. The 40.5 s row stops half a second short
    // of its display; if that timer lived on, the next row would count two displays instead of
    // one.
    LoadGameScene();
    shown.clear();
    f.Seconds(c.seconds);
    EXPECT_EQ(Shown("BuilderMenu"), c.interstitials);
  }
  // Below the level at the activation, a later level waits for the next activation.
  SetLevel(1);
  LoadGameScene();
  f.Seconds(2);
  SetLevel(3);
  shown.clear();
  // Had the timer started at the later level change, this wait would have been long enough for it
  // to show.
  f.Seconds(90);
  EXPECT_EQ(Shown("BuilderMenu"), 0);
}

TEST_F(AdManager, TheBuildScreenTimerSkipsFightsAndSpeaksOfARunningCooldown) {
  f.Frames(1);
  LoadGameScene();
  // The length is set before the cooldown starts and reaches far past 41 s, so the timer comes due
  // inside it. The logged figure is the full length, 200, not the time left.
  ads->InterstitialCoolDown = 200;
  ads->StartInterstitialCoolDown();
  f.Seconds(41.5);
  EXPECT_EQ(Shown("BuilderMenu"), 0);
  EXPECT_EQ(Count("VORN| Interstitial time is not came. Cooldown is: 200"), 1);
  // This line is logged even though nothing was displayed, so it marks the timer coming due and
  // not a display.
  EXPECT_EQ(Count("Show Builder Interstitial"), 1);
}

// The build screen's placement never stands over a fight's end: neither the win screen nor the
// lose screen gets it.
TEST_F(AdManager, TheBuildScreenTimerShowsNothingOnceTheFightHasEnded) {
  enum class End { None, Won, Lost };
  struct Case {
    const char* name;
    End end;
    int interstitials;
  };
  // The first row is the control: it shows that 41.5 s is enough for a display, so the zeros of
  // the other two come from the ended fight and not from a short wait.
  const Case cases[] = {{"build screen", End::None, 1}, {"won", End::Won, 0}, {"lost", End::Lost, 0}};
  f.Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLevel(3);
    LoadGameScene();
    shown.clear();
    // The fight ends right after the load, long before the timer is due, so the timer meets an
    // already ended fight at 41 s.
    if (c.end == End::Won) gm->GameCompleted();
    if (c.end == End::Lost) gm->GameOver();
    f.Seconds(41.5);
    EXPECT_EQ(Shown("BuilderMenu"), c.interstitials);
  }
}

// The map's placement tests neither the cooldown nor the level, and its display starts the cooldown.
TEST_F(AdManager, TheMapShowsAnInterstitialEveryThirtyGameSecondsWhileItIsOpen) {
  f.Frames(1);
  LoadGameScene();
  SetLevel(1);
  // The first display at about 30 s starts a cooldown that lasts until about 130 s, so the later
  // displays in this test all fall inside it.
  ads->InterstitialCoolDown = 100;
  gm->SetMapMenuLive(true);
  LumaroAdManager::PlayMapMenuInterstitialAdCoroutine();
  f.Seconds(29);
  EXPECT_EQ(Shown("MapMenu"), 0);
  f.Seconds(2);
  EXPECT_EQ(Shown("MapMenu"), 1);
  EXPECT_FALSE(ads->InterstitialCoolDownEnded);
  f.Seconds(30);
  EXPECT_EQ(Shown("MapMenu"), 2) << "during the cooldown too";
  // This second call comes at about 61 s, moving the next display to about 91 s. The count is
  // taken at about 92 s: if the old timer still ran as well, it would have added its own display
  // at about 90 s and the total would be 4.
  LumaroAdManager::PlayMapMenuInterstitialAdCoroutine();  // a second move restarts, never doubles
  f.Seconds(31);
  EXPECT_EQ(Shown("MapMenu"), 3);
  gm->SetMapMenuLive(false);
  // Time for two more rounds, so an unchanged count shows that closing the map stops the displays
  // and does not merely delay one.
  f.Seconds(61);
  EXPECT_EQ(Shown("MapMenu"), 3);
}

TEST_F(AdManager, ADisplayedInterstitialStartsTheCooldownAndFailuresAreLogged) {
  LumaroAdManager::OnInterstitialAdLoadFailedEvent({}, {204, "no fill"});
  LumaroAdManager::OnInterstitialAdDisplayFailedEvent({}, {-1, "gone"});
  EXPECT_EQ(Count("VORN| Interstitial failed to load with error code: 204 no fill"), 1);
  EXPECT_EQ(Count("VORN| Interstitial failed to display with error code: -1 gone"), 1);
  // Neither failure starts the cooldown; only a display does, as the next lines show.
  EXPECT_TRUE(ads->InterstitialCoolDownEnded);
  LumaroAdManager::TryShowWinScreenInterstitialNow();
  f.Frames(2);
  EXPECT_EQ(Count("VORN| Interstitial ad was displayed"), 1);
  EXPECT_FALSE(ads->InterstitialCoolDownEnded);
  f.Seconds(30.1);
  EXPECT_TRUE(ads->InterstitialCoolDownEnded);
}

// ---- the banner

TEST(AdBanner, TheHeightFollowsTheDensityRoundedHalfToEvenAndTheScreenLength) {
  struct Case {
    float dpi;
    int height;
    int banner;
  };
  // The rows fit a density of dpi / 160 rounded half to even: 80 gives 0.5 and so 0, 240 gives 1.5
  // and so 2, 400 gives 2.5 and so 2, 420 gives 2.625 and so 3. The pixel length divided by that
  // density picks the banner: 2340 / 3 = 780 is long, while 1440 / 2 = 720 and 1400 / 2 = 700 are
  // short.
  const Case cases[] = {{80, 2340, 0}, {240, 2340, 80}, {240, 1400, 20}, {400, 2340, 80},
                        {400, 1440, 20}, {420, 2340, 120}, {560, 2340, 40}};  // 3.5 rounds to 4: 2340 px is short for it
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dpi) + " dpi, " + std::to_string(c.height) + " px");
    // The last two arguments are the heights per unit of density for a long and a short screen:
    // 420 dpi at 2340 px gives 3 * 40 = 120, and 560 dpi at the same length gives 4 * 10 = 40. A
    // density of 0 gives no height at all.
    EXPECT_EQ(LumaroAdManager::ComputeBannerHeight(c.dpi, c.height, 40, 10), c.banner);
  }
}

TEST_F(AdManager, TheFirstManagerKeepsItsBannerHeightAndALaterOneRemovesItself) {
  EXPECT_EQ(ads->BannerHeight, 120) << "the headless phone: 420 dpi, 2340 px";
  // At 240 dpi and 1280 px the height works out as 2 * 10 = 20, so a manager measuring the screen
  // now would differ from the first one's 120.
  eng::Screen::SetDpi(240);
  eng::Screen::SetSize(720, 1280);
  eng::Object* second = f.world->CreateObject("Second Ad Manager");
  second->AddComponent<LumaroAdManager>();
  // The handle is taken while the object is alive and turns false once it is destroyed. The raw
  // pointer cannot tell, and must not be used after the next frame.
  const eng::Handle<eng::Object> secondHandle(second);
  f.Frames(1);
  EXPECT_FALSE(secondHandle);
  EXPECT_EQ(LumaroAdManager::instance(), ads);
  f.world->LoadSceneNow(Vornik::kGameSceneName);
  EXPECT_EQ(LumaroAdManager::instance(), ads) << "kept across scene loads";
}

TEST_F(AdManager, TheBannerShowsFromLevelOneAndNeverWithNoAds) {
  struct Case {
    int level;
    bool noAds;
    bool banner;
  };
  for (const Case& c : {Case{0, false, false}, Case{1, false, true}, Case{5, true, false}}) {
    SCOPED_TRACE(c.level);
    // The level 1 row leaves a banner up; without hiding it, the no-ads row would find that one
    // and fail.
    ps.HideBanner();
    SetLevel(c.level);
    Vornik::JsonDataSaveLoadManager::GameData->NoAds = c.noAds;
    LumaroAdManager::TryShowBannerNow();
    EXPECT_EQ(ps.bannerVisible(), c.banner);
  }
  LumaroAdManager::DisableBannerNow();
  EXPECT_FALSE(ps.bannerVisible());
}

// ---- rewarded advertisements

TEST_F(AdManager, EachRewardKindReachesItsReceiverOrItsManager) {
  f.Frames(1);
  enum class To { None, Game, Shop };
  struct Case {
    AdRewardType type;
    To to;
    std::vector<std::string> lines;  // all logged once
  };
  // The rows also fix who needs a receiver. The money bag and the pilots pay nothing without one,
  // while the upgrade, prize, quest and gift kinds reach their managers with a null receiver.
  // Adding a reward kind means adding a row here with every line it should log.
  const std::vector<Case> cases = {
      {AdRewardType::ClaimMultiplier, To::Game, {"_detail:with_ad"}},
      {AdRewardType::BattleQuestClaimMultiplier, To::Game, {"_detail:with_ad"}},
      {AdRewardType::ClaimMoneyBag, To::Game, {"_content: money_bag, _detail:ClaimMoneyBag", "_addedSoftCoint: 300"}},
      {AdRewardType::ClaimMoneyBag, To::None, {}},
      {AdRewardType::Pilot_0, To::Shop, {"ShopManager::RewardedAdCompleted Pilot_0"}},
      {AdRewardType::Skin_5, To::Shop, {"ShopManager::RewardedAdCompleted Skin_5"}},
      {AdRewardType::BonusReward_Skin_4, To::Shop, {"ShopManager::RewardedAdCompleted BonusReward_Skin_4"}},
      {AdRewardType::BonusReward_Pilot_2, To::Shop, {"ShopManager::RewardedAdCompleted BonusReward_Pilot_2"}},
      {AdRewardType::Pilot_8, To::Shop, {"ShopManager::RewardedAdCompleted Pilot_8"}},
      {AdRewardType::BonusReward_Pilot_8, To::Shop, {"ShopManager::RewardedAdCompleted BonusReward_Pilot_8"}},
      {AdRewardType::Pilot_3, To::None, {}},
      {AdRewardType::Lifetime_Upgrade, To::None, {"UpgradePanelButtonsManager::AdCompleted"}},
      {AdRewardType::lifetime_upgrade_map_2, To::None, {"UpgradePanelButtonsManager::AdCompleted"}},
      {AdRewardType::lifetime_upgrade_popup, To::None, {"UpgradePanelButtonsManager::AdCompleted"}},
      {AdRewardType::Percentage_GetNow, To::None, {"PrizeManager::AdCompleted", "_content: Body, _detail:Percentage_GetNow"}},
      {AdRewardType::BattleDetailGetMore, To::None, {"BattleQuestManager::OnGetmoreAdCompleted"}},
      {AdRewardType::BattleQuestTryAgain, To::None, {"BattleQuestManager::BattleLost_AdCompleted"}},
      {AdRewardType::BattleQuestPanelUpgrade, To::None, {"Upgrade_AdCompleted isFirstFight: false"}},
      {AdRewardType::BattleQuestPanelUpgrade_FirstFight, To::None, {"Upgrade_AdCompleted isFirstFight: true"}},
      {AdRewardType::AdditionalDetailGetTwoItems, To::None, {"LevelsPrizeManager::GiveAdditionalDetail 2"}},
      {AdRewardType::XMas_Event_Offer, To::None, {"NewYearGiftManager::XMassAdCompleted"}},
      // The kinds that grant nothing here.
      {AdRewardType::UpgradeV2_Lifetime, To::Game, {}},
      {AdRewardType::UpgradeV2_Temp, To::Game, {}},
      {AdRewardType::BuilderGetPremium, To::Game, {}},
      {AdRewardType::UpgradeV1_Attack, To::Game, {}},
      {AdRewardType::Other, To::Game, {}},
      {AdRewardType::FailedGetMore, To::Game, {}},
      {AdRewardType::BonusReward_Pilot_4, To::Shop, {}},
  };
  // Every line any row may log: a row logs its own and no other.
  std::vector<std::string> all;
  for (const Case& c : cases) all.insert(all.end(), c.lines.begin(), c.lines.end());
  // Sorting first lets unique drop the repeats: "_detail:with_ad" belongs to two rows but needs
  // checking only once per row.
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(AdRewardTypeName(c.type)) + (c.to == To::None ? " without a receiver" : ""));
    LoadGameScene();  // a fresh win screen to leave for each claim
    BattleQuestManager::IsQuestEnable = true;  // so it may be left without a fought win
    eng::Object* receiver = c.to == To::Game ? gm->gameObject() : c.to == To::Shop ? shop->gameObject() : nullptr;
    // Cleared after the load, so lines logged while the scene and its managers were set up do not
    // count towards the row.
    f.log.clear();
    // Opens the request without showing anything. The reward notice below needs an open request,
    // as without one it pays nothing.
    LumaroAdManager::OpenRequestForTests(receiver, c.type, 1);
    LumaroAdManager::OnRewardedAdReceivedRewardEvent("unit", {}, {}, c.type);
    for (const std::string& line : all)
      EXPECT_EQ(Count(line), std::count(c.lines.begin(), c.lines.end(), line) ? 1 : 0) << line;
    EXPECT_FALSE(LumaroAdManager::OpenRequestType()) << "the request ends with its reward";
    EXPECT_FALSE(LumaroAdManager::CurrentRewardReceiverGO);
    // -1 is the value for no reward pending; the type, the receiver and the ID must all be cleared
    // together, or a later reward could reach the wrong object.
    EXPECT_EQ(LumaroAdManager::CurrentRewardID, -1);
  }
}

// One script of notices for a rewarded show, with whether the coins are owed at its end.
struct NoticeCase {
  const char* name;
  std::vector<AdOutcome> outcomes;
  bool paid;
};

TEST_F(AdManager, TheMultiplierPaysWhicheverOrderTheRewardAndTheCloseArriveIn) {
  const NoticeCase cases[] = {
      {"reward, then closed", {AdOutcome::Shown, AdOutcome::Reward, AdOutcome::Closed}, true},
      {"closed, then reward", {AdOutcome::Shown, AdOutcome::Closed, AdOutcome::Reward}, true},
      {"closed only", {AdOutcome::Shown, AdOutcome::Closed}, false},
  };
  f.Frames(1);
  for (const NoticeCase& c : cases) {
    SCOPED_TRACE(c.name);
    LoadGameScene();
    BattleQuestManager::IsQuestEnable = true;
    // Coins stay in the save data across scene loads and add up over the rows, so each row
    // measures its own gain.
    const int before = Coins();
    bar->MultiplierValue = 3;
    // Stopping the needle fixes the claim at 3 * 100 = 300 coins before the advertisement opens;
    // currentCoin must keep that amount while a reward can still come.
    gm->ClaimCoinNowRewardAdStopMultiplier();
    Watch(AdRewardType::ClaimMultiplier, gm->gameObject(), c.outcomes);
    ASSERT_EQ(LumaroAdManager::OpenRequestType(), AdRewardType::ClaimMultiplier);
    f.Frames(2);
    EXPECT_EQ(Coins() - before, c.paid ? 300 : 0);
    // A close without its reward waits out the grace before the needle moves again.
    EXPECT_EQ(bar->currentCoin, 300);
    // A paid request ends at once, while an unpaid close leaves it open, since the reward may
    // still follow within the grace.
    EXPECT_EQ(LumaroAdManager::OpenRequestType().has_value(), !c.paid);
    f.Seconds(LumaroAdManager::kRewardGraceSeconds + 0.1);
    EXPECT_FALSE(LumaroAdManager::OpenRequestType());
    EXPECT_EQ(bar->currentCoin, c.paid ? 300 : 100) << "the needle restarts only for an unpaid close";
    f.Seconds(0.2);
  }
}

TEST_F(AdManager, AnUnpaidCloseRestartsTheNeedleOnlyForTheClaimMultiplierKind) {
  f.Frames(1);
  LoadGameScene();
  bar->MultiplierValue = 2;
  gm->ClaimCoinNowRewardAdStopMultiplier();
  Watch(AdRewardType::BattleQuestClaimMultiplier, gm->gameObject(), {AdOutcome::Shown, AdOutcome::Closed});
  // The cleared receiver shows that the request is over by now, yet the claim still stands at 2 *
  // 100 = 200. For the ClaimMultiplier kind it would have dropped back to 100.
  f.Seconds(2);
  EXPECT_EQ(bar->currentCoin, 200);
  EXPECT_FALSE(LumaroAdManager::CurrentRewardReceiverGO);
}

TEST_F(AdManager, ARewardAfterTheGraceOrWithoutARequestPaysNothing) {
  f.Frames(1);
  LoadGameScene();
  BattleQuestManager::IsQuestEnable = true;
  Watch(AdRewardType::ClaimMultiplier, gm->gameObject(), {AdOutcome::Shown, AdOutcome::Closed});
  f.Seconds(LumaroAdManager::kRewardGraceSeconds + 0.1);
  // The grace has run out and closed the request, so this late notice finds none open. It has to
  // leave both the coins and the cooldown as they were.
  LumaroAdManager::OnRewardedAdReceivedRewardEvent("unit", {}, {}, AdRewardType::ClaimMultiplier);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(Count("arrived with no rewarded request open; nothing is paid"), 1);
  EXPECT_TRUE(ads->InterstitialCoolDownEnded) << "nothing was paid, so nothing cools down";
}

TEST_F(AdManager, AFailedShowOpensTheErrorPopupAndEndsTheRequest) {
  f.Frames(1);
  LoadGameScene();
  Watch(AdRewardType::ClaimMultiplier, gm->gameObject(), {AdOutcome::FailedToShow});
  f.Frames(2);
  EXPECT_TRUE(ui->errorMenu->activeSelf());
  EXPECT_EQ(Count("VORN| Rewarded ad failed to display with error code: -1"), 1);
  // A failed show ends the request within these two frames; the grace applies to a close, where a
  // reward may still be on its way.
  EXPECT_FALSE(LumaroAdManager::OpenRequestType());
  EXPECT_FALSE(LumaroAdManager::CurrentRewardReceiverGO);
}

// The claim's button saw an advertisement ready, but it was gone by the press (the needle already
// held for it): the player is told, as for one that fails to show, and nothing waits for a reward.
TEST_F(AdManager, ARewardedPressThatFindsNoAdvertisementOpensTheErrorPopup) {
  f.Frames(1);
  LoadGameScene();
  gm->ClaimCoinNowRewardAdStopMultiplier();
  ps.SetReady(AdKind::Rewarded, false);
  LumaroAdManager::TryShowRewardedVideoNow(gm->gameObject(), AdRewardType::ClaimMultiplier, 4);
  f.Frames(2);
  EXPECT_TRUE(ui->errorMenu->activeSelf());
  EXPECT_FALSE(LumaroAdManager::OpenRequestType());
  EXPECT_FALSE(LumaroAdManager::CurrentRewardReceiverGO);
}

// The receiver is held only for an advertisement that shows, and one destroyed meanwhile gets nothing.
TEST_F(AdManager, AReceiverIsBoundOnlyWhenTheAdvertisementShowsAndAGoneOneGetsNothing) {
  f.Frames(1);
  LoadGameScene();
  BattleQuestManager::IsQuestEnable = true;
  ps.SetReady(AdKind::Rewarded, false);
  // The ID 9 differs from the 4 that Watch uses, so a value left behind by this refused press
  // could not pass for the later one.
  LumaroAdManager::TryShowRewardedVideoNow(gm->gameObject(), AdRewardType::ClaimMultiplier, 9);
  EXPECT_FALSE(LumaroAdManager::CurrentRewardReceiverGO);
  EXPECT_EQ(LumaroAdManager::CurrentRewardID, -1);
  EXPECT_FALSE(LumaroAdManager::OpenRequestType());
  EXPECT_EQ(Count("AD Not ready!"), 1);

  ps.SetReady(AdKind::Rewarded, true);
  eng::Object* receiver = f.world->CreateObject("Receiver");
  // The receiver gets a manager of its own, apart from the scene's, so destroying it leaves gm in
  // place: the reward must go unpaid, not fall to the other manager.
  receiver->AddComponent<GameManager>()->SetEnabled(false);
  Watch(AdRewardType::ClaimMultiplier, receiver, {AdOutcome::Shown, AdOutcome::Reward, AdOutcome::Closed});
  EXPECT_EQ(LumaroAdManager::CurrentRewardReceiverGO.Get(), receiver);
  EXPECT_EQ(LumaroAdManager::CurrentRewardID, 4);
  f.world->DestroyImmediate(receiver);  // before the notices of the next frame
  f.Frames(2);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(Count("VORN| The receiver of the ClaimMultiplier reward is gone; nothing is paid"), 1);
  EXPECT_FALSE(LumaroAdManager::OpenRequestType());
}

// A reward restarts the cooldown and the build-screen timer.
TEST_F(AdManager, APaidRewardRestartsTheFullCooldownAndTheBuildScreenTimer) {
  f.Frames(1);
  LoadGameScene();
  // Counted from the load: the cooldown starts at 30 s and would end at 60 s. The timer comes due
  // at 41 s, inside it, and shows nothing. The reward at 50 s moves the cooldown's end to about 80
  // s, so it still runs at 70 s and is over at 80.5 s. The restarted timer has shown its
  // interstitial by 91.5 s.
  f.Seconds(30);
  ads->StartInterstitialCoolDown();
  f.Seconds(20);
  // This kind goes to its manager and needs no receiver, so a null one is enough for a paid
  // reward.
  Watch(AdRewardType::XMas_Event_Offer, nullptr, {AdOutcome::Shown, AdOutcome::Reward, AdOutcome::Closed});
  f.Frames(2);
  f.Seconds(20);
  EXPECT_FALSE(ads->InterstitialCoolDownEnded) << "30 s again from the reward";
  EXPECT_EQ(Shown("BuilderMenu"), 0) << "the timer started over at the reward";
  f.Seconds(10.5);
  EXPECT_TRUE(ads->InterstitialCoolDownEnded);
  f.Seconds(11);
  EXPECT_EQ(Shown("BuilderMenu"), 1);
}

}  // namespace
