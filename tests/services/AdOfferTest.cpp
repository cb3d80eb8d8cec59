// Rewarded buttons and their "ad_offer" reports: the ready state each frame, the report 0.2 s
// after a button shows, once per menu until a reward of that menu is paid, and the kinds of no
// menu reported at every showing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Storage.hpp"
#include "engine/net/Analytics.hpp"
#include "engine/net/Publisher.hpp"
#include "engine/ui/Animation.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/UiKit.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "progression/BattleQuestManager.hpp"
#include "progression/ShopManager.hpp"
#include "progression/UpgradePanelButtonsManager.hpp"
#include "services/AdOfferManager.hpp"
#include "services/AnalyticsManager.hpp"
#include "services/LumaroIntegration.hpp"
#include "services/RewardedButtonCTRL.hpp"
#include "tests/foundation/GameFixture.hpp"

namespace {

using eng::AdKind;
namespace kit = eng::ui::kit;

// Fixture for the rewarded buttons: SetUp puts the managers in an empty world, starts the
// publisher layer and marks a rewarded advertisement as ready. A test shows buttons with
// MakeButton, lets time pass with f.Seconds and reads back the reported kinds with Offers. The
// wait matters, because an offer is reported 0.2 s after the showing and not at once.
class AdOffers : public ::testing::Test {
 protected:
  void SetUp() override {
    // A new saved game replaces whatever an earlier test left in this static, before the managers
    // are added.
    Vornik::JsonDataSaveLoadManager::GameData.emplace();
    eng::World& w = *f.world;
    w.CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    eng::Object* managers = w.CreateObject("Managers");
    offers = managers->AddComponent<AdOfferManager>();
    managers->AddComponent<BattleQuestManager>();
    shop = managers->AddComponent<ShopManager>();
    eng::PublisherSettings settings;
    // With no start delay the two frames below are enough for the layer to come up, and only then
    // is the ready state set.
    settings.startSeconds = 0;
    LumaroIntegration::Start(settings);
    f.Frames(2);
    ps.SetReady(AdKind::Rewarded, true);
    canvas = kit::ScreenCanvas(w, "Canvas")->transform();
    // Cleared last, so that events raised while the layer started do not count in a test.
    eng::Analytics::ClearRecorded();
  }

  // A shown rewarded button of the kind.
  RewardedButtonCTRL* MakeButton(AdRewardType type, bool shopButton = false) {
    eng::ui::Button* button = kit::MakeButton(canvas, "Rewarded", {}, {200, 100}, "AD", eng::Color::white());
    // The component is added to an inactive object, so its kind and shop flag are already set when
    // the activation at the end shows it for the first time. Added to an active button, it would
    // be shown with its default kind.
    button->gameObject()->SetActive(false);
    auto* rewarded = button->gameObject()->AddComponent<RewardedButtonCTRL>();
    rewarded->rewardedType = type;
    rewarded->isShopButton = shopButton;
    button->gameObject()->SetActive(true);
    return rewarded;
  }
  // Reads the kinds in the order they were recorded. The kind is the first parameter of the event
  // and must be text: at() and std::get throw otherwise, which fails the test.
  std::vector<std::string> Offers() const {
    std::vector<std::string> out;
    for (const auto& e : eng::Analytics::recorded())
      if (!e.isUserProperty && e.name == "ad_offer") out.push_back(std::get<std::string>(e.params.at(0).second));
    return out;
  }
  // Hides and shows the button with no frame in between. This counts as a new showing and starts
  // the delay again.
  static void Toggle(RewardedButtonCTRL* b) {
    b->gameObject()->SetActive(false);
    b->gameObject()->SetActive(true);
  }

  // Declared first, so the world exists before the other members are set and goes last. The
  // pointers below point at objects of that world and are not owned here.
  qvtest::GameFixture f;
  eng::PublisherServices& ps = eng::PublisherServices::Instance();
  AdOfferManager* offers = nullptr;
  ShopManager* shop = nullptr;
  eng::Transform* canvas = nullptr;
};

using Reports = std::vector<std::string>;

// Two buttons of one kind share the gate of their menu, so the number of shown buttons does not
// change the number of reports.
TEST_F(AdOffers, AMenuReportsOnceUntilItsRewardAndThenItsShownButtonsReportOnceMore) {
  RewardedButtonCTRL* first = MakeButton(AdRewardType::BuilderGetMore);
  MakeButton(AdRewardType::BuilderGetMore);
  // 0.3 s is past the 0.2 s delay of both buttons; the first report closes the gate for the
  // second.
  f.Seconds(0.3);
  EXPECT_EQ(Offers(), Reports{"BuilderGetMore"});
  Toggle(first);
  f.Seconds(0.3);
  EXPECT_EQ(Offers().size(), 1u) << "shown again, still no second report";
  // The reset opens the gate and makes the shown buttons offer again, with no new showing needed.
  // Both offer, one gets through: 1 + 1 = 2 reports in all.
  AdOfferManager::Reset_ItemsMenu_AdOffer();
  f.Seconds(0.3);
  EXPECT_EQ(Offers(), (Reports{"BuilderGetMore", "BuilderGetMore"}));
  // The first button was shown twice, yet it has one entry.
  EXPECT_EQ(RewardedButtonCTRL::rewardedButtons.size(), 2u) << "each button listed once";
}

TEST_F(AdOffers, EachMenuHasItsOwnGateAndTheUpgradeScreenReportsItsCurrentKind) {
  auto* screen = f.world->CreateObject("Upgrade Screen")->AddComponent<UpgradePanelButtonsManager>();
  // The loop sends Lifetime_Upgrade before lifetime_upgrade_build_2, and still the single report
  // carries the build_2 kind. It is taken from this screen and not from the argument.
  screen->UpgradeAdRewardType = AdRewardType::lifetime_upgrade_build_2;
  // Two rounds of eight kinds make 16 sends but five reports. Pilot_1 and Pilot_4 share a gate, as
  // do Skin_0 and Skin_3, and the two lifetime upgrades; the popup and BuilderGetMore have one
  // each. The second round finds the five gates closed.
  for (int round = 0; round < 2; ++round)
    for (AdRewardType type : {AdRewardType::Pilot_1, AdRewardType::Pilot_4, AdRewardType::Skin_0, AdRewardType::Skin_3,
                              AdRewardType::Lifetime_Upgrade, AdRewardType::lifetime_upgrade_build_2,
                              AdRewardType::lifetime_upgrade_popup, AdRewardType::BuilderGetMore})
      AdOfferManager::SendAnalytic(type);
  EXPECT_EQ(Offers(), (Reports{"Pilot_1", "Skin_0", "lifetime_upgrade_build_2", "lifetime_upgrade_popup",
                               "BuilderGetMore"}));
  eng::Analytics::ClearRecorded();
  // These three resets leave the items menu alone, so of the five sends below BuilderGetMore is
  // the one that stays silent. Skin_2 and Pilot_5 both pass after the one shop reset.
  AdOfferManager::Reset_ShopMenu_AdOffer();
  AdOfferManager::Reset_UpgradeMenu_AdOffer();
  AdOfferManager::Reset_UpgradePopUP_AdOffer();
  for (AdRewardType type : {AdRewardType::Skin_2, AdRewardType::Pilot_5, AdRewardType::lifetime_upgrade_build_2,
                            AdRewardType::lifetime_upgrade_popup, AdRewardType::BuilderGetMore})
    AdOfferManager::SendAnalytic(type);
  EXPECT_EQ(Offers(), (Reports{"Skin_2", "Pilot_5", "lifetime_upgrade_build_2", "lifetime_upgrade_popup"}));
}

// This kind has no gate to close, so three showings with a full delay after each give three
// reports without a reset.
TEST_F(AdOffers, KindsOfNoMenuAreReportedAtEveryShowing) {
  RewardedButtonCTRL* grid = MakeButton(AdRewardType::Grid_Upgrade);
  f.Seconds(0.3);
  Toggle(grid);
  f.Seconds(0.3);
  Toggle(grid);
  f.Seconds(0.3);
  EXPECT_EQ(Offers(), (Reports{"Grid_Upgrade", "Grid_Upgrade", "Grid_Upgrade"}));
}

TEST_F(AdOffers, AButtonHiddenWithinTheDelayReportsNothing) {
  RewardedButtonCTRL* button = MakeButton(AdRewardType::BuilderGetMore);
  // Half of the 0.2 s delay. The wait after the hiding goes well past the moment when the report
  // would have come.
  f.Seconds(0.1);
  button->gameObject()->SetActive(false);
  f.Seconds(0.3);
  EXPECT_TRUE(Offers().empty());
  // The gate closes with the report and not with the showing, so a button hidden early does not
  // use up the menu's one report.
  EXPECT_TRUE(offers->CanSendAdOffer_ItemsMenu) << "the menu's report is still to come";
}

TEST_F(AdOffers, AClaimMultiplierShownInABattleQuestBecomesTheQuestKindForGood) {
  // Set before the button is made, because the kind is rewritten when the button is shown during a
  // quest.
  BattleQuestManager::IsQuestEnable = true;
  RewardedButtonCTRL* claim = MakeButton(AdRewardType::ClaimMultiplier);
  f.Seconds(0.3);
  // The second showing happens outside the quest. The button still reports the quest kind, because
  // the change was written into rewardedType itself.
  BattleQuestManager::IsQuestEnable = false;
  Toggle(claim);
  f.Seconds(0.3);
  EXPECT_EQ(claim->rewardedType, AdRewardType::BattleQuestClaimMultiplier);
  EXPECT_EQ(Offers(), (Reports{"BattleQuestClaimMultiplier", "BattleQuestClaimMultiplier"}));
}

TEST_F(AdOffers, AButtonFollowsTheReadyStateFromTheFirstReadyFrame) {
  // Undoes the ready state of SetUp, so the button starts with nothing to show.
  ps.SetReady(AdKind::Rewarded, false);
  auto controller = std::make_shared<eng::AnimatorController>();
  controller->AddState("Idle");
  // The button sets its ready state on the animator under this name, so the controller has to
  // declare it.
  controller->AddBool(RewardedButtonCTRL::kAdIsReadyBool);
  eng::ui::Button* plain = kit::MakeButton(canvas, "Rewarded", {}, {200, 100}, "AD", eng::Color::white());
  plain->gameObject()->SetActive(false);
  auto* animator = plain->gameObject()->AddComponent<eng::Animator>(controller);
  auto* button = plain->gameObject()->AddComponent<RewardedButtonCTRL>();
  plain->gameObject()->SetActive(true);
  EXPECT_EQ(button->CurrentButton.Get(), plain);
  // Fully opaque white as the disabled colour means the button is not tinted while it cannot be
  // pressed.
  EXPECT_EQ(plain->colors.disabledColor, eng::Color(1, 1, 1, 1));
  f.Frames(3);
  EXPECT_FALSE(plain->interactable);
  EXPECT_FALSE(animator->GetBool(RewardedButtonCTRL::kAdIsReadyBool));
  int presses = 0;
  plain->onClick.AddListener([&] {
    ++presses;
    button->TryShowRewardedVideoNow();
  });
  // Asked for while nothing is ready. The count of 0 further down is taken after the advertisement
  // became ready, so it also shows that the early request is not kept and played later.
  button->TryShowRewardedVideoNow();
  ps.SetReady(AdKind::Rewarded, true);
  // One frame is enough: the button, its flag and the animator's flag follow the ready state
  // together.
  f.Frames(1);
  EXPECT_TRUE(plain->interactable);
  EXPECT_TRUE(button->rewardedIsAvailable);
  EXPECT_TRUE(animator->GetBool(RewardedButtonCTRL::kAdIsReadyBool));
  // Reads the recording anew at each call, so it can be compared before and after the press.
  const auto attempts = [] {
    const auto& r = eng::Analytics::recorded();
    return std::count_if(r.begin(), r.end(), [](const auto& e) { return e.name == "ad_attempt"; });
  };
  EXPECT_EQ(attempts(), 0) << "not asked while nothing was ready";
  plain->Press();
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(attempts(), 1);
}

// Shop buttons wait for the shop's scroll to make their offer.
TEST_F(AdOffers, AShopButtonRegistersWithTheShopOnceAndOffersNothingByItself) {
  RewardedButtonCTRL* pilot = MakeButton(AdRewardType::Pilot_2, true);
  RewardedButtonCTRL* skin = MakeButton(AdRewardType::Skin_1, true);
  // A second showing, which must not add the pilot button to the shop's list again.
  Toggle(pilot);
  f.Seconds(0.3);
  EXPECT_TRUE(Offers().empty());
  // The kind chooses the list: Pilot_2 goes to the pilots and Skin_1 to the skins. The size is
  // asserted first because the next line indexes the list.
  ASSERT_EQ(shop->PilotsRewardButtonCTRLS.size(), 1u);
  EXPECT_EQ(shop->PilotsRewardButtonCTRLS[0].Get(), pilot);
  ASSERT_EQ(shop->SkinsRewardButtonCTRLS.size(), 1u);
  EXPECT_EQ(shop->SkinsRewardButtonCTRLS[0].Get(), skin);
  // The explicit offer goes through the same delay, so the report is there after 0.3 s.
  pilot->AdOffer();
  f.Seconds(0.3);
  EXPECT_EQ(Offers(), Reports{"Pilot_2"});
}

TEST_F(AdOffers, DestroyedButtonsLeaveTheListAndTheRestKeepTheirOrder) {
  RewardedButtonCTRL* a = MakeButton(AdRewardType::Grid_Upgrade);
  RewardedButtonCTRL* b = MakeButton(AdRewardType::ClaimMoneyBag);
  RewardedButtonCTRL* c = MakeButton(AdRewardType::Percentage_GetNow);
  f.Seconds(0.3);
  // Destroying the middle button shows that the entries behind it move up in order: a, b, c
  // becomes a, c. The hidden button c keeps its place.
  f.world->DestroyImmediate(b->gameObject());
  c->gameObject()->SetActive(false);
  // Drops the reports of the first showings, so what follows comes from TrySendAnalytics alone.
  eng::Analytics::ClearRecorded();
  RewardedButtonCTRL::TrySendAnalytics();
  ASSERT_EQ(RewardedButtonCTRL::rewardedButtons.size(), 2u);
  EXPECT_EQ(RewardedButtonCTRL::rewardedButtons[0].Get(), a);
  EXPECT_EQ(RewardedButtonCTRL::rewardedButtons[1].Get(), c);
  f.Seconds(0.3);
  EXPECT_EQ(Offers(), Reports{"Grid_Upgrade"}) << "only the shown button offers again";
}

TEST_F(AdOffers, TheListKeepsOnlyTheButtonsOfTheSceneLoadedLast) {
  // Four buttons per load. If destroyed buttons stayed in the list, the second load would count 8
  // and the third 12.
  for (int load = 0; load < 3; ++load) {
    std::vector<eng::Object*> shown;
    for (int i = 0; i < 4; ++i) shown.push_back(MakeButton(AdRewardType::BuilderGetMore)->gameObject());
    EXPECT_EQ(RewardedButtonCTRL::rewardedButtons.size(), 4u) << "load " << load;
    for (eng::Object* o : shown) f.world->DestroyImmediate(o);  // the scene goes
  }
}

}  // namespace
