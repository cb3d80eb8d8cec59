// The analytics manager's nine events: their parameters (names, order, text or number), the
// developer lines, the manager switched off, the layer not started, and the battle-quest forms of
// the level id, the game type and the ad-offer kind.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Storage.hpp"
#include "engine/net/Analytics.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "progression/BattleQuestManager.hpp"
#include "services/AnalyticsManager.hpp"
#include "services/LumaroIntegration.hpp"
#include "tests/foundation/GameFixture.hpp"

namespace {

using Value = eng::Analytics::Value;
// An expected parameter: its name and value; no value stands for "some whole number" (the
// layer's own clocks and frame-rate figures).
using Expected = std::vector<std::pair<std::string, std::optional<Value>>>;

// The level and the enemy index differ on purpose in the checks: "level_id" must be "12" and
// "enemy" must be "7", so a mix-up of the two fails.
constexpr int kLevel = 12;
constexpr int kEnemyIndex = 7;
constexpr int kCoins = 250;

// A saved game on level 12 (enemy 7) with 250 coins, the developer log on and the manager in the
// scene; the layer starts when the test asks.
class AnalyticsEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Analytics::ClearRecorded();
    // The tests look for developer lines in the fixture's log, and those lines need this switch in
    // the storage.
    eng::Storage::SetInt(DebugExtensions::kSwitchKey, 5);
    auto& game = Vornik::JsonDataSaveLoadManager::GameData.emplace();
    // The enemy index comes first and the level second, both plain numbers, so swapped arguments
    // would still compile.
    game.CurrentLevelData = Vornik::LevelData(kEnemyIndex, kLevel, 1);
    game.CoinData.Coin = kCoins;
    analytics = f.world->CreateObject("Analytics")->AddComponent<AnalyticsManager>();
  }

  // Returns copies of the parameter lists, which stay valid after the recording is cleared. User
  // properties share the recording with events and are left out.
  static std::vector<eng::Analytics::Params> Events(const std::string& name) {
    std::vector<eng::Analytics::Params> found;
    for (const auto& record : eng::Analytics::recorded())
      if (!record.isUserProperty && record.name == name) found.push_back(record.params);
    return found;
  }
  // Counts events of every name, so an unexpected extra event shows up too, which Events with one
  // name would miss.
  static size_t EventCount() {
    size_t n = 0;
    for (const auto& record : eng::Analytics::recorded()) n += record.isUserProperty ? 0 : 1;
    return n;
  }
  // Compares by position, so the order of the parameters counts as well as their names. The size
  // is asserted first: it keeps the indexing in range and makes a missing or additional parameter
  // fail. Where no value is expected, the parameter must still hold a whole number.
  static void ExpectParams(const eng::Analytics::Params& got, const Expected& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(expected[i].first);
      EXPECT_EQ(got[i].first, expected[i].first);
      if (expected[i].second)
        EXPECT_EQ(got[i].second, *expected[i].second);
      else
        EXPECT_TRUE(std::holds_alternative<std::int64_t>(got[i].second)) << "a number";
    }
  }

  qvtest::GameFixture f;
  AnalyticsManager* analytics = nullptr;
};

// Builds a std::string explicitly, so the value holds text and compares equal to a text parameter.
Value Text(const char* s) { return std::string(s); }

// A parameter's value by name; none when it was not sent.
std::optional<Value> Param(const eng::Analytics::Params& params, const std::string& name) {
  // Returns the first match. A missing parameter gives an empty optional, which is unequal to any
  // expected value, so the check fails without a read of something absent.
  for (const auto& [key, value] : params)
    if (key == name) return value;
  return std::nullopt;
}
// Fixes the type to a 64-bit whole number, the same one ExpectParams looks for.
Value Num(std::int64_t n) { return n; }

// One call and what it must leave behind. The call receives the fixture so that a case can let
// game time pass. The same cases run with the layer started, without it and with the manager
// switched off.
struct SendCase {
  const char* name;
  std::function<void(qvtest::GameFixture&)> send;
  const char* event;
  Expected params;
  const char* line;  // the developer line; none for the battle start
};

// The cases run in this order on one fixture, and the order matters for the frame rate: the win
// follows the loss, and it carries no fps figures because the loss has ended the measurement.
// Empty texts are left out of the event, such as pilot and skin at the level start or the reason
// of the win, while the developer line still prints them as empty.
std::vector<SendCase> SendCases() {
  // Stands for a number that depends on the clock or the frame rate, so only its type is checked.
  const std::nullopt_t any = std::nullopt;
  return {
      {"screen move", [](auto&) { AnalyticsManager::SendOpenUiMenu(kLevel, "Build Panel", "Shop Panel", "Shop Button"); },
       "ui",
       {{"level_id", Text("12")}, {"current_screen", Text("Build Panel")}, {"target_screen", Text("Shop Panel")},
        {"button_name", Text("Shop Button")}},
       "level_id: 12, current_screen: Build Panel, target_screen: Shop Panel, button_name: Shop Button"},
      {"battle start", [](auto&) { AnalyticsManager::SendBattleStart("12"); }, "battle_start",
       {{"level_id", Text("12")}}, nullptr},
      {"level start with pilot and skin", [](auto&) { AnalyticsManager::SendLevelStart("Pilot_1", "Skin_2", false); },
       "level_start",
       {{"level_id", Text("12")}, {"time", any}, {"ad_time", any}, {"pilot", Text("Pilot_1")}, {"skin", Text("Skin_2")}},
       "VORN| ANALYTICS_SendLevelStart LevelNO: 12 | _currPilotID: Pilot_1 | _currSkinID: Skin_2, _gameType: "},
      {"level start with empty texts", [](auto&) { AnalyticsManager::SendLevelStart("", "", false); }, "level_start",
       {{"level_id", Text("12")}, {"time", any}, {"ad_time", any}},
       "VORN| ANALYTICS_SendLevelStart LevelNO: 12 | _currPilotID:  | _currSkinID: , _gameType: "},
      {"loss after a measured fight",
       [](qvtest::GameFixture& g) {
         // The level start begins the frame-rate measurement, and the five seconds give it frames
         // to count. Without both, the three fps parameters would be missing from the level end.
         AnalyticsManager::SendLevelStart("Pilot_0", "Skin_0", false);
         g.Seconds(5);
         // The builder time is cut to whole seconds and not rounded: 3.9 is sent as 3.
         AnalyticsManager::SendLevelEnd(LevelFinishedResult::lose, 3.9f, "Gun", "Body: 0", false);
       },
       "level_end",
       {{"level_id", Text("12")}, {"result", Text("lose")}, {"timeInBuilder", Num(3)}, {"timeInFight", any},
        {"time", any}, {"ad_time", any}, {"health", Text("Body: 0")}, {"reason", Text("Gun")}, {"enemy", Text("7")},
        {"fps_avg", any}, {"fps_perc_1", any}, {"fps_perc_5", any}},
       "VORN| ANALYTICS_SendLevelEnd LevelNO: 12 | _currResult: lose | _reason: Gun | _health: Body: 0, _gameType: "},
      {"win without a measurement",
       [](auto&) { AnalyticsManager::SendLevelEnd(LevelFinishedResult::win, 0, "", "Body: 80", false); }, "level_end",
       {{"level_id", Text("12")}, {"result", Text("win")}, {"timeInBuilder", Num(0)}, {"timeInFight", any},
        {"time", any}, {"ad_time", any}, {"health", Text("Body: 80")}, {"enemy", Text("7")}},
       "VORN| ANALYTICS_SendLevelEnd LevelNO: 12 | _currResult: win | _reason:  | _health: Body: 80, _gameType: "},
      {"transaction",
       [](auto&) { AnalyticsManager::SendTransaction(TransactionType::buy, "Gun", "lifetime_upgrade", -150); },
       "transaction",
       {{"type", Text("buy")}, {"detail", Text("lifetime_upgrade")}, {"content", Text("Gun")}, {"soft_c", Num(-150)},
        {"soft_total", Num(kCoins)}, {"hard_c", Num(0)}, {"hard_total", Num(0)}, {"content_level", Text("12")}},
       "VORN| ANALYTICS_SendTransaction _type: buy, _content: Gun, _detail:lifetime_upgrade, _totalSoftCoin: 250, "
       "_addedSoftCoint: -150, addedHard_c: 0, totalHard_c: 0, _levelNo: 12"},
      {"ad offer", [](auto&) { AnalyticsManager::SendAdOffer(AdRewardType::ClaimMultiplier); }, "ad_offer",
       {{"reward_type", Text("ClaimMultiplier")}}, "VORN| ANALYTICS_SendAdOffer _adRewwardType: ClaimMultiplier"},
      {"upgrade", [](auto&) { AnalyticsManager::SendUpgrade("Gun", "Iron", ChangeCondition::ad_watch); }, "upgrade",
       {{"content_id", Text("Gun")}, {"level", Text("Iron")}, {"condition", Text("ad_watch")}},
       "VORN| ANALYTICS_SendUpgrade _itemId: Gun | _levelId: Iron | _currCondition: ad_watch"},
      {"unlock", [](auto&) { AnalyticsManager::SendUnlock("Pilot_1", ChangeCondition::milestone); }, "unlock",
       {{"content_id", Text("Pilot_1")}, {"condition", Text("milestone")}},
       "VORN| ANALYTICS_SendUnlock _itemId: Pilot_1 | _currCondition: milestone"},
      {"rating", [](auto&) { AnalyticsManager::SendRateUs(4); }, "rate_us", {{"stars", Num(4)}},
       "VORN| ANALYTICS_SendRateUs _starCount: 4"},
  };
}

TEST_F(AnalyticsEvents, EachSendRaisesItsEventWithItsParametersAndLine) {
  LumaroIntegration::Start();
  for (const SendCase& c : SendCases()) {
    SCOPED_TRACE(c.name);
    // Event record and log are emptied before each case, so neither the layer's start nor an
    // earlier case can satisfy the checks below.
    eng::Analytics::ClearRecorded();
    f.log.clear();
    c.send(f);
    // Picked by name, because the loss case also raises a "level_start" on its way to the
    // "level_end".
    const auto events = Events(c.event);
    ASSERT_EQ(events.size(), 1u);
    ExpectParams(events[0], c.params);
    // The battle start writes no developer line, so there is nothing to look for.
    if (c.line) {
      EXPECT_TRUE(f.Logged(c.line)) << c.line;
    }
  }
}

// Before the layer has started only the screen move is raised (the layer queues it); the others
// still write their line.
TEST_F(AnalyticsEvents, WithoutTheLayerOnlyTheScreenMoveIsRaisedAndEveryLineIsWritten) {
  // The started state is static and could outlast another test. If the layer were running here,
  // the zero counts below would be wrong for a reason unrelated to the senders.
  ASSERT_FALSE(LumaroIntegration::IsStarted());
  for (const SendCase& c : SendCases()) {
    SCOPED_TRACE(c.name);
    eng::Analytics::ClearRecorded();
    f.log.clear();
    c.send(f);
    // All events are counted, so the loss case must give 0 for both its level start and its level
    // end.
    EXPECT_EQ(EventCount(), std::string(c.event) == "ui" ? 1u : 0u);
    if (c.line) {
      EXPECT_TRUE(f.Logged(c.line)) << c.line;
    }
  }
}

TEST_F(AnalyticsEvents, SwitchedOffOnlyTheScreenMoveIsSent) {
  LumaroIntegration::Start();
  // The switch belongs to the manager and not to the layer, which is running here, so a missing
  // event can only come from the manager.
  analytics->AnalyticsEnabled = false;
  for (const SendCase& c : SendCases()) {
    SCOPED_TRACE(c.name);
    eng::Analytics::ClearRecorded();
    f.log.clear();
    c.send(f);
    const bool ui = std::string(c.event) == "ui";
    EXPECT_EQ(EventCount(), ui ? 1u : 0u);
    // The shared prefix is enough for the check, since the lines of the other cases contain it.
    // Switched off, the manager drops the line together with the event, unlike the case where only
    // the layer is missing.
    if (!ui) {
      EXPECT_FALSE(f.Logged("ANALYTICS_"));
    }
  }
}

// A quest fight is reported under "100000" and the quest opponent's ID, with the type "quest";
// the transaction keeps the plain level number.
TEST_F(AnalyticsEvents, AQuestFightNamesTheQuestOpponentAndTheQuestType) {
  LumaroIntegration::Start();
  auto* quest = f.world->CreateObject("Quest")->AddComponent<BattleQuestManager>();
  // Three opponents with battleCount at 1 select the middle one. Only that entry gets the ID 42,
  // so an index off by one gives a different level id. The two parts are joined as text: "100000"
  // and "42" make "10000042".
  quest->battleEnemies.resize(3);
  quest->battleEnemies[1].ID = 42;
  quest->battleCount = 1;
  BattleQuestManager::IsQuestEnable = true;

  // The last argument marks the fight as a quest fight, next to the static quest flag set above.
  AnalyticsManager::SendLevelStart("Pilot_0", "Skin_0", true);
  AnalyticsManager::SendLevelEnd(LevelFinishedResult::win, 2, "", "Body: 10", true);
  AnalyticsManager::SendTransaction(TransactionType::game_reward, "currency", "fight_coins", 30);
  const auto start = Events("level_start");
  const auto end = Events("level_end");
  const auto transaction = Events("transaction");
  // Asserted before the [0] below, which would read past the end of an empty list.
  ASSERT_EQ(start.size(), 1u);
  ASSERT_EQ(end.size(), 1u);
  ASSERT_EQ(transaction.size(), 1u);
  EXPECT_EQ(Param(start[0], "level_id"), Text("10000042"));
  EXPECT_EQ(Param(start[0], "type"), Text("quest"));
  EXPECT_EQ(Param(end[0], "level_id"), Text("10000042"));
  EXPECT_EQ(Param(end[0], "type"), Text("quest"));
  // The transaction has no quest argument. It reports level 12 of the saved game even while the
  // quest is on.
  EXPECT_EQ(Param(transaction[0], "content_level"), Text("12"));
  EXPECT_TRUE(f.Logged("ANALYTICS_SendLevelStart LevelNO: 10000042 | _currPilotID: Pilot_0 | _currSkinID: Skin_0, "
                       "_gameType: quest"));
}

// The fight button's first press in a quest day opens the quest's upgrade panel: the next offer
// is that panel's first-fight offer, once; the claim multiplier of a quest counts as the quest's.
TEST_F(AnalyticsEvents, AQuestRewritesTheFirstFightOfferOnceAndTheClaimMultiplier) {
  LumaroIntegration::Start();
  f.world->CreateObject("Quest")->AddComponent<BattleQuestManager>();
  // The steps share one quest state and depend on their order, because a step may find the mark
  // that an earlier one set or used up.
  struct Step {
    bool quest;
    bool panelOpened;  // the fight button opened the quest's upgrade panel just before
    AdRewardType offered;
    const char* sent;
  };
  // Step 1 uses up the mark, so step 2 sends the same offer unchanged. Step 3 shows the claim
  // multiplier's quest form. In step 4 both rules apply and the first-fight mark wins. Step 5
  // leaves the quest and the plain kind returns.
  const Step steps[] = {
      {true, true, AdRewardType::ClaimMoneyBag, "BattleQuestPanelUpgrade_FirstFight"},
      {true, false, AdRewardType::ClaimMoneyBag, "ClaimMoneyBag"},
      {true, false, AdRewardType::ClaimMultiplier, "BattleQuestClaimMultiplier"},
      {true, true, AdRewardType::ClaimMultiplier, "BattleQuestPanelUpgrade_FirstFight"},
      {false, false, AdRewardType::ClaimMultiplier, "ClaimMultiplier"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.sent);
    BattleQuestManager::IsQuestEnable = s.quest;
    // The mark is only set here and never taken back by the test, so step 2 proves that sending
    // the offer clears it.
    if (s.panelOpened) BattleQuestManager::SetUpgradePanelOpenedFirsttime(true);
    eng::Analytics::ClearRecorded();
    AnalyticsManager::SendAdOffer(s.offered);
    const auto offers = Events("ad_offer");
    ASSERT_EQ(offers.size(), 1u);
    // The kind is the event's first parameter, and its text is the name that was really sent.
    EXPECT_EQ(offers[0][0].second, Text(s.sent));
  }
}

}  // namespace
