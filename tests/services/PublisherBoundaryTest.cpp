// The game's calls into the publisher layer: the no-ads gate of interstitials, the paths where no
// advertisement is loaded, the "ad_attempt" event only for a rewarded advertisement that shows,
// and a banner asked for before the layer has started.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/net/Analytics.hpp"
#include "engine/net/Device.hpp"
#include "engine/net/Publisher.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "services/LumaroIntegration.hpp"
#include "tests/foundation/GameFixture.hpp"

namespace {

using eng::AdKind;

// Fixture that watches the layer from the game's side: its callbacks fill "shown" with the
// interstitials displayed and "paid" with the reward kinds granted. The tests set what is loaded
// through ps and then call LumaroIntegration as the game does.
class PublisherBoundary : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Analytics::ClearRecorded();
    Vornik::JsonDataSaveLoadManager::GameData.emplace();
    LumaroCallbacks::Interstitial::OnAdDisplayedEvent.AddListener([this](const eng::AdInfo& i) {
      shown.push_back(i);
    });
    LumaroCallbacks::Rewarded::OnAdReceivedRewardEvent.AddListener(
        [this](const std::string&, const eng::AdReward&, const eng::AdInfo&, AdRewardType type) { paid.push_back(type); });
  }
  // The delay decides whether the layer is up soon after the call or leaves a gap in which a test
  // can call it too early.
  void Start(float startSeconds = 0) {
    eng::PublisherSettings s;
    s.startSeconds = startSeconds;
    LumaroIntegration::Start(s);
  }
  // Waits for the layer before setting the ready states, so the states a test asks for are the
  // ones in force when it begins.
  void StartedWith(bool interstitialReady, bool rewardedReady) {
    Start();
    f.Frames(2);
    ASSERT_TRUE(LumaroIntegration::IsInitialized());
    ps.SetReady(AdKind::Interstitial, interstitialReady);
    ps.SetReady(AdKind::Rewarded, rewardedReady);
  }
  // Counts attempts since the recording was cleared in SetUp, so the tests can check running
  // totals.
  long Attempts() const {
    const auto& r = eng::Analytics::recorded();
    return std::count_if(r.begin(), r.end(), [](const auto& e) { return !e.isUserProperty && e.name == "ad_attempt"; });
  }

  qvtest::GameFixture f;
  eng::PublisherServices& ps = eng::PublisherServices::Instance();
  std::vector<eng::AdInfo> shown;
  std::vector<AdRewardType> paid;
};

TEST_F(PublisherBoundary, AnInterstitialShowsOnlyWithoutNoAdsAndWhenLoaded) {
  struct Case {
    const char* name;
    bool noAds;
    bool ready;
    const char* line;  // logged instead of showing; none when it shows
  };
  // The first two cases log the same line whether or not an advertisement is loaded: the no-ads
  // gate comes before the ready check. The third passes the gate and stops at the ready check.
  const Case cases[] = {
      {"no ads, loaded", true, true, "VORN|IAP Can't ShowInterstitial: No Ads"},
      {"no ads, not loaded", true, false, "VORN|IAP Can't ShowInterstitial: No Ads"},
      {"not loaded", false, false, "Ad was not redy!"},
      {"loaded", false, true, nullptr},
  };
  StartedWith(true, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    f.log.clear();
    Vornik::JsonDataSaveLoadManager::GameData->NoAds = c.noAds;
    // Set again for each case, since a case that shows its advertisement may change the ready
    // state.
    ps.SetReady(AdKind::Interstitial, c.ready);
    LumaroIntegration::ShowInterstitial(InterstitialTypes::WinScreen);
    // The display is reported through a callback, so frames have to pass before "shown" can be
    // judged, also when it should stay empty.
    f.Frames(2);
    if (c.line) {
      EXPECT_TRUE(f.Logged(c.line));
      EXPECT_TRUE(shown.empty());
    } else {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].placement, InterstitialTypeName(InterstitialTypes::WinScreen));
      // The device's identifier travels with the advertisement as its custom data.
      EXPECT_EQ(shown[0].customData, eng::Device::uniqueIdentifier());
    }
  }
}

TEST_F(PublisherBoundary, ARewardedAdIsAttemptedOnlyWhenItShows) {
  StartedWith(true, false);
  Vornik::JsonDataSaveLoadManager::GameData->NoAds = true;  // no gate for rewarded advertisements
  EXPECT_FALSE(LumaroIntegration::IsRewardedReady());
  LumaroIntegration::ShowRewarded(AdRewardType::ClaimMoneyBag);
  f.Frames(2);
  EXPECT_TRUE(f.Logged("AD Not ready!"));
  EXPECT_EQ(Attempts(), 0);
  EXPECT_TRUE(paid.empty());
  // The remembered kind still has its starting value, so a refused request leaves no trace that a
  // later reward could be matched to.
  EXPECT_EQ(LumaroIntegration::CurrentAdRewardType, AdRewardType::UpgradeV2_Lifetime) << "not shown, not remembered";

  ps.SetReady(AdKind::Rewarded, true);
  EXPECT_TRUE(LumaroIntegration::IsRewardedReady());
  // The same call as before with only the ready state changed. It now gives one attempt, remembers
  // the kind and pays that same kind once.
  LumaroIntegration::ShowRewarded(AdRewardType::ClaimMoneyBag);
  f.Frames(2);
  EXPECT_EQ(Attempts(), 1);
  EXPECT_EQ(LumaroIntegration::CurrentAdRewardType, AdRewardType::ClaimMoneyBag);
  EXPECT_EQ(paid, std::vector<AdRewardType>{AdRewardType::ClaimMoneyBag});
}

TEST_F(PublisherBoundary, ABannerAskedForBeforeTheStartShowsOnceStarted) {
  // Half a second of start time, so the banner request below comes too early. The one second that
  // follows covers the rest of the start.
  Start(0.5f);
  LumaroIntegration::ShowBanner();
  EXPECT_TRUE(f.Logged("======[Initilizetion incomplete BANNER show delayed]======"));
  EXPECT_FALSE(ps.bannerVisible());
  // Nothing asks for the banner again during this second; the layer's start carries out the
  // delayed request.
  f.Seconds(1);
  ASSERT_TRUE(LumaroIntegration::IsInitialized());
  EXPECT_TRUE(ps.bannerVisible());

  // With no ads the call hides it.
  Vornik::JsonDataSaveLoadManager::GameData->NoAds = true;
  LumaroIntegration::ShowBanner();
  EXPECT_FALSE(ps.bannerVisible());
  // The banner logs the same no-ads line as the interstitials, wording included.
  EXPECT_TRUE(f.Logged("VORN|IAP Can't ShowInterstitial: No Ads"));
}

TEST_F(PublisherBoundary, ABannerHiddenBeforeTheStartStaysHidden) {
  Start(0.5f);
  LumaroIntegration::ShowBanner();
  // Takes back the delayed request. If only the visible banner were hidden, the request would
  // still be carried out at the start.
  LumaroIntegration::HideBanner();
  f.Seconds(1);
  // Without this check the test would also pass when the layer never started, since no banner
  // shows before that.
  ASSERT_TRUE(LumaroIntegration::IsInitialized());
  EXPECT_FALSE(ps.bannerVisible());
}

}  // namespace
