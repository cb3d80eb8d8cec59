// The screen-move events that only report a move ("ui"): what each sender names, the quest's
// first-fight mark on the upgrade panel's close, and the built screens' buttons that send them.
// The moves themselves (which also switch screens) are covered with the screen manager.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/net/Analytics.hpp"
#include "engine/ui/Selectable.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "progression/BattleQuestManager.hpp"
#include "screens/UIManager.hpp"
#include "tests/foundation/GameFixture.hpp"

namespace {

// The four texts of one "ui" event. A parameter that was not sent leaves its text empty, so the
// comparison over all four members fails on it.
struct UiSent {
  std::string level, current, target, button;
  bool operator==(const UiSent&) const = default;
};
// GoogleTest finds this function through the type's namespace and uses it to print readable values
// when a comparison fails, so it has to stay next to UiSent.
void PrintTo(const UiSent& e, std::ostream* os) {
  *os << "{" << e.level << ", " << e.current << ", " << e.target << ", " << e.button << "}";
}

std::vector<UiSent> UiSentEvents() {
  std::vector<UiSent> out;
  for (const auto& r : eng::Analytics::recorded()) {
    // Leaves out user properties and other events, so a sender may cause those without upsetting
    // the comparison.
    if (r.isUserProperty || r.name != "ui") continue;
    UiSent e;
    for (const auto& [key, value] : r.params) {
      // The parameters of this event are text, the level id included. A number here would make
      // std::get throw and fail the test.
      const std::string text = std::get<std::string>(value);
      if (key == "level_id") e.level = text;
      if (key == "current_screen") e.current = text;
      if (key == "target_screen") e.target = text;
      if (key == "button_name") e.button = text;
    }
    out.push_back(e);
  }
  return out;
}

// Fixture with a bare screen manager and a quest manager in an otherwise empty world. The senders
// are called directly, with no built screens behind them; the test of the real buttons further
// down builds the whole game instead.
class UiSenders : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Analytics::ClearRecorded();
    // Level 12 with enemy 3: the expected events therefore name "12", or "11" where the sender
    // steps one level back.
    Vornik::JsonDataSaveLoadManager::GameData.emplace().CurrentLevelData = Vornik::LevelData(3, 12, 1);
    ui = f.world->CreateObject("Screens")->AddComponent<UIManager>();
    quest = f.world->CreateObject("Quest")->AddComponent<BattleQuestManager>();
  }
  qvtest::GameFixture f;
  UIManager* ui = nullptr;
  BattleQuestManager* quest = nullptr;
};

TEST_F(UiSenders, EachSenderNamesItsScreensButtonAndLevel) {
  using U = UIManager;
  struct Case {
    const char* name;
    bool quest;
    std::function<void(U&)> send;
    UiSent sent;
  };
  // Most cases report the saved level. The last two run after a win, when the record already
  // points at the next level, so they report the level just played: 12 - 1 = 11. The quest upgrade
  // close expects the plain panel name because no first-fight mark is set here.
  const Case cases[] = {
      {"quest upgrade open", true, [](U& u) { u.BattleQuestUpgradePanelOpenSendAnalytic(); },
       {"12", "Battle Quest Building", "Battle Quest Upgrade", "Upgrade Button"}},
      {"quest upgrade close", true, [](U& u) { u.CloseBattleQuestUpgradePanelSendAnalytic(); },
       {"12", "Battle Quest Upgrade", "Battle Quest Building", "Close Button"}},
      {"quest map open", false, [](U& u) { u.BattleQuestMapMenuOpenSendAnalytic(); },
       {"12", "Build Panel", "Battle Quest Map Menu", "Open Battle Quest Map"}},
      {"quest map back", false, [](U& u) { u.BattleQuestMapMenuBackSendAnalytic(); },
       {"12", "Battle Quest Map Menu", "Build Panel", "Back Button"}},
      {"quest build back", true, [](U& u) { u.BattleQuestBuildMenuBackSendAnalytic(); },
       {"12", "Battle Quest Build Panel", "Battle Quest Map Menu", "Back Button"}},
      {"quest build open", true, [](U& u) { u.BattleQuestBuildMenuOpenSendAnalytic(); },
       {"12", "Battle Quest Map Menu", "Battle Quest Build Panel", "Fight Button"}},
      {"new item get", false, [](U& u) { u.GameCompletedNewItemGetSendAnalytic(); },
       {"12", "New Detail", "Map Menu", "Get Button"}},
      {"new item no thanks", false, [](U& u) { u.GameCompletedNewItemGetNoThanksSendAnalytic(); },
       {"12", "New Detail", "Map Menu", "No Thanks Button"}},
      {"upgrade panel open", false, [](U& u) { u.BuildMenu_UpgradePanel_Open_SendAnalytic(); },
       {"12", "Build Panel", "Upgrade Panel", "Upgrade Button"}},
      {"upgrade panel close", false, [](U& u) { u.BuildMenu_UpgradePanel_Close_SendAnalytic(); },
       {"12", "Upgrade Panel", "Build Panel", "Close Button"}},
      {"popup close", false, [](U& u) { u.BuildMenu_Popup_Close_SendAnalytic(); },
       {"12", "Popup", "Build Panel", "No Thanks Button"}},
      {"quest lose no thanks", true, [](U& u) { u.BattleQuestMenu_GameOver_NoThanks_SendAnalytic(); },
       {"12", "Battle Quest Game Over Menu", "Battle Quest Map Menu", "No Thanks Button"}},
      {"quest lose restored", true, [](U&) { U::BattleQuestMenu_GameOver_Restore_SendAnalytic(); },
       {"12", "Battle Quest Game Over Menu", "Battle Quest Build Menu", "Restore Button"}},
      // The win path: the level record already names the next level.
      {"map next", false, [](U& u) { u.MapMenu_NextButton_SendAnalytic(); }, {"11", "Map Menu", "Build Menu", "Next Button"}},
      {"new part get", false, [](U& u) { u.NewDetail_GetButton_SendAnalytic(); },
       {"11", "New Detail Panel", "Map Menu", "New Detail Get Button"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag is static and keeps its value from the case before, so it is set for both kinds of
    // case.
    BattleQuestManager::IsQuestEnable = c.quest;
    eng::Analytics::ClearRecorded();
    c.send(*ui);
    // Comparing the whole list checks the texts and also that exactly one move was sent.
    EXPECT_EQ(UiSentEvents(), std::vector<UiSent>{c.sent});
  }
}

// The fight button's first press in a quest day opens the quest's upgrade panel; its close reports
// the first-fight panel once, and the plain panel after that.
TEST_F(UiSenders, TheQuestUpgradePanelsCloseReportsTheFirstFightPanelOnce) {
  BattleQuestManager::IsQuestEnable = true;
  // Stands in for the fight button's first press, which sets this mark.
  BattleQuestManager::SetUpgradePanelOpenedFirsttime(true);
  // The first close reads the mark and clears it; the second finds it gone. The two calls are the
  // same, so only the mark can explain the different names.
  ui->CloseBattleQuestUpgradePanelSendAnalytic();
  ui->CloseBattleQuestUpgradePanelSendAnalytic();
  const std::vector<UiSent> expected{{"12", "Battle Quest Upgrade First_Fight", "Battle Quest Building", "Close Button"},
                                     {"12", "Battle Quest Upgrade", "Battle Quest Building", "Close Button"}};
  EXPECT_EQ(UiSentEvents(), expected);
}

// The built game scene's buttons that only report a move send it when pressed.
TEST(UiSenderButtons, TheBuiltScreensButtonsSendTheirMoves) {
  // Uses its own fixture object and not UiSenders, because the registered game brings its own
  // managers and saved game.
  qvtest::GameFixture f;
  auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  Vornik::RegisterGame(*f.world, {true});
  // Gives the game time to get from its start to the game scene, which the next line confirms.
  f.Seconds(4);
  ASSERT_EQ(f.ActiveScene(), Vornik::kGameSceneName);
  // Both the saved game and its level record may be absent, and the next line reads through both.
  ASSERT_TRUE(game && game->CurrentLevelData);
  // The level comes from the game as loaded, so the expected texts do not depend on a fixed
  // starting level.
  const std::string level = std::to_string(game->CurrentLevelData->LevelNO);
  // Three screens have a button named "Back Button", so the name alone is not enough there and the
  // root object's name decides.
  struct Case {
    const char* screen;  // the root object of the screen that holds the button; none: any
    const char* button;
    UiSent sent;
  };
  const Case cases[] = {
      {nullptr, "Upgrade Open Button", {level, "Build Panel", "Upgrade Panel", "Upgrade Button"}},
      {nullptr, "Upgrade Close Button", {level, "Upgrade Panel", "Build Panel", "Close Button"}},
      {nullptr, "Battle Button", {level, "Build Panel", "Battle Quest Map Menu", "Open Battle Quest Map"}},
      {"Battle Quest Map", "Back Button", {level, "Battle Quest Map Menu", "Build Panel", "Back Button"}},
      {"Battle Quest Screen", "Back Button", {level, "Battle Quest Build Panel", "Battle Quest Map Menu", "Back Button"}},
      {"Battle Quest Lose Screen", "Back Button",
       {level, "Battle Quest Game Over Menu", "Battle Quest Map Menu", "No Thanks Button"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen ? c.screen : "") + " / " + c.button);
    std::vector<eng::ui::Button*> found;
    for (eng::ui::Button* b : f.world->FindObjectsOfType<eng::ui::Button>(true))
      if (b->name() == c.button && (!c.screen || b->transform()->root()->gameObject()->name == c.screen))
        found.push_back(b);
    // Exactly one match is required. With none, front() would be undefined, and with several the
    // test might press a button of another screen.
    ASSERT_EQ(found.size(), 1u);
    eng::ui::Button* button = found.front();
    // Starting the game may have recorded moves of its own; only those of the press should remain.
    eng::Analytics::ClearRecorded();
    // Runs the button's listeners directly, so its screen does not have to be opened first.
    button->onClick.Invoke();
    const auto sent = UiSentEvents();
    ASSERT_FALSE(sent.empty());
    // Only the first move is compared, which leaves room for a listener that sends more than one.
    EXPECT_EQ(sent.front(), c.sent);
  }
}

}  // namespace
