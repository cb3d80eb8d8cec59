// The screen manager in a small scene of plain screens, buttons and animators: which screen a move
// reports leaving, what the moves hide and leave alone, the bottom bar's gates by level, the
// return-to-inventory button, the upgrade panel's cards, the random-preset interstitials, the win
// screen's panels and ways out, the move to the map and the rating popup.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Storage.hpp"
#include "engine/core/Time.hpp"
#include "engine/net/Analytics.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Particles.hpp"
#include "engine/ui/UiKit.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/LevelManager.hpp"
#include "progression/MapManager.hpp"
#include "progression/PrizeManager.hpp"
#include "progression/RateController.hpp"
#include "screens/AddCoinUI.hpp"
#include "screens/VornFloatCoinManager.hpp"
#include "screens/VornTutorialManager.hpp"
#include "services/AnalyticsManager.hpp"
#include "services/RewardedButtonCTRL.hpp"
#include "tests/foundation/GameFixture.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/inventory/ItemsPanel.hpp"
#include "truck/inventory/PlayerPresetManager.hpp"
#include "truck/inventory/UIGameItem.hpp"

namespace {

namespace kit = eng::ui::kit;
using Vornik::GameManager;
using Vornik::Tutorial::VornTutorialManager;
using Field = eng::Handle<eng::Object> UIManager::*;

// One "ui" event as sent.
struct Ui {
  // A parameter the event doesn't carry leaves its field empty, so an expected "" matches a
  // missing button as well as one sent empty. The defaulted comparison is what lets whole vectors
  // of events go into EXPECT_EQ.
  std::string level, current, target, button;
  bool operator==(const Ui&) const = default;
};
// GoogleTest finds this by argument lookup and prints the four texts in a failure message, where
// it would otherwise dump the struct's raw bytes.
void PrintTo(const Ui& e, std::ostream* os) {
  *os << "{" << e.level << ", " << e.current << ", " << e.target << ", " << e.button << "}";
}

// Filters the recorder down to events named "ui", skipping user properties and other events, and
// keeps the order of sending. Callers compare the whole vector, so a surplus or repeated event
// fails as surely as a wrong one. What was recorded earlier is still counted, so tests call Clear
// before the step they measure.
std::vector<Ui> UiEvents() {
  std::vector<Ui> out;
  for (const auto& r : eng::Analytics::recorded()) {
    if (r.isUserProperty || r.name != "ui") continue;
    Ui e;
    for (const auto& [key, value] : r.params) {
      // std::get throws if the value is held as another type, so a level sent as a number instead
      // of text fails the test here.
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

// In the order the manager hides them.
constexpr Field kMainScreens[] = {
    &UIManager::tutorialMenu,         &UIManager::mainBuildingMenu, &UIManager::shopMenu,
    &UIManager::gameMenu,             &UIManager::gameOverMenu,     &UIManager::gameCompletedMenu,
    &UIManager::developerOptionsMenu, &UIManager::mapMenu,          &UIManager::settingsMenu,
    &UIManager::battleQuestMenu,      &UIManager::battleQuestGameOver};
// Kept apart from the main screens because CloseAllMenus has to leave these alone; a test that
// wants one of them hidden must do it itself.
constexpr Field kOverlays[] = {&UIManager::battleQuestMap, &UIManager::errorMenu, &UIManager::Panel_RateUs};

// A game scene of plain screens, buttons and animators around a screen manager, with the managers
// it calls, at level 12 of a first game unless a test sets another before the first frame.
struct Scene {
  // The raw pointers at the end of this struct lead to components of objects created in this
  // fixture's world, so they are of use only while it lives.
  qvtest::GameFixture f;

  Scene() {
    // GameData is static and optional. Filling it afresh gives each scene new save data, and it
    // has to come before SetLevel, which dereferences it.
    Vornik::JsonDataSaveLoadManager::GameData.emplace();
    SetLevel(12);
    eng::Storage::SetInt(DebugExtensions::kSwitchKey, 5);  // the neighbours' developer lines are what we watch
    eng::World& w = *f.world;
    // Registers the game scene with an empty loader, so that the tutorial's way out can load it by
    // name. Nothing is loaded here: ActiveScene stays "" until some code asks for the scene, which
    // is how the tests tell a reload from none.
    eng::World::RegisterScene(Vornik::kGameSceneName, 1, [](eng::World&) {});

    eng::Object* managers = w.CreateObject("Managers");
    gm = managers->AddComponent<GameManager>();
    gm->SetEnabled(false);  // its start routine stays out of these tests
    quest = managers->AddComponent<BattleQuestManager>();
    managers->AddComponent<MapManager>();
    managers->AddComponent<PrizeManager>();
    managers->AddComponent<RateController>();
    managers->AddComponent<Vornik::VornFloatCoinManager>();
    managers->AddComponent<Vornik::QV::PlayerPresetManager>();
    grid = managers->AddComponent<GridSystem>();
    grid->SetEnabled(false);
    auto* level = managers->AddComponent<Vornik::QV::Manager::LevelManager>();
    strip = w.CreateObject("Strip")->AddComponent<ItemsPanel>();
    strip->SetEnabled(false);
    // The card test fills this strip's UISelectionItems and never hands the strip to the screen
    // manager, so the level manager has to name it as the current panel.
    level->CurrentItemsPanel.Reset(strip);

    ui = w.CreateObject("UI Manager")->AddComponent<UIManager>();
    // Each screen gets its own object and starts hidden, so one that is shown later was opened by
    // the manager or by the test itself.
    for (Field screen : kMainScreens) ui->*screen = Hidden("screen");
    for (Field overlay : kOverlays) ui->*overlay = Hidden("overlay");
    canvas = kit::ScreenCanvas(w, "Canvas")->transform();
    // These five handles share one type, so a loop over their addresses can fill them.
    // NewGameButton takes a plain object and is set separately below.
    for (auto* button : {&ui->ShopMenuButton, &ui->ResetGridItemsButton, &ui->UpgradeItemsOpenButton,
                         &ui->BattleMenuButton, &ui->SettingsButton})
      button->Reset(Button("bar button"));
    // Two buttons and two captions, so that the checks can tell an update of the whole list from
    // an update of its first entry.
    for (int i = 0; i < 2; ++i) {
      ui->FightButtons.emplace_back(Button("fight"));
      ui->FightButtonTMPList.emplace_back(kit::Label(canvas, "caption", {}, {100, 50}, ""));
    }
    ui->NewGameButton = w.CreateObject("New Game");
    ui->Panel_Upgrade1 = Hidden("Panel_Upgrade1");
    ui->panelLocker = Hidden("locker");
    ui->garageUI = w.CreateObject("garage");
    ui->itemsPanelScrollRect = kit::MakeScrollView(canvas, "strip view", {}, {500, 200}, {1000, 400}, true, true);
    // The manager listens to events of this animator. The tests fire them by hand with FireEvent,
    // in place of an animation that plays up to its event.
    ui->BottomUIAnimCTRL = AnimatorOn(w.CreateObject("bottom bar"));

    ui->menu_Speedometr = Hidden("reward bar");
    // Each panel's animator sits on the panel object itself, so a test can also reach it with
    // GetComponent through the panel's handle.
    ui->anim_Speedometr = AnimatorOn(ui->menu_Speedometr.Get());
    ui->menu_LifetimeUpgrade = Hidden("lifetime");
    ui->anim_LifetimeUpgrade = AnimatorOn(ui->menu_LifetimeUpgrade.Get());
    ui->menu_RewardedShopItems = Hidden("rewarded shop item");
    ui->anim_RewardedShopItems = AnimatorOn(ui->menu_RewardedShopItems.Get());
    ui->menu_FreeShopItem = Hidden("free shop item");
    ui->anim_FreeShopItem = AnimatorOn(ui->menu_FreeShopItem.Get());
    ui->menu_NewDetail = Hidden("new detail");
    ui->panel_ShopItemDetail = Hidden("body frame");
    ui->freeShopItem_Characters = Hidden("pilots");
    ui->freeShopItem_PanelICons = Hidden("icons");
    ui->freeShopItem_BodyImage = kit::Panel(canvas, "body image", {}, {100, 100}, eng::Color::white());
    ui->rewardedButton_shopReward = w.CreateObject("shop reward")->AddComponent<RewardedButtonCTRL>();

    for (int i = 0; i < 5; ++i) {
      eng::Object* star = Hidden("star");
      // Starting from zero scale makes the later check for full scale mean something: a star that
      // was merely switched on would still measure zero.
      star->transform().SetLocalScale(eng::Vector3::zero());
      ui->RateStars.emplace_back(star);
    }
    ui->RateAnim = AnimatorOn(ui->Panel_RateUs.Get());

    // A parent of its own for the coin label, distinct from the canvas, so the coin test can tell
    // that the added label was put beside the balance and not just anywhere on the canvas.
    topBar = kit::Rect(canvas, "top bar", {}, {500, 100})->transform();
    ui->coinTMP = kit::Label(topBar, "coins", {}, {200, 100}, "");
    ui->coinAnim = AnimatorOn(ui->coinTMP->gameObject());
    ui->coinAddFX = Hidden("coin burst")->AddComponent<eng::ParticleSystem>();
    ui->gameCompletedMenuCoinTMP = kit::Label(canvas, "reward", {}, {200, 100}, "");
    // Stands in for a prefab: each call builds a new label under the given parent and counts it,
    // which shows whether the manager reuses its label. The lambda captures this, so a Scene must
    // stay where it was built and not be copied or moved.
    ui->addCoinUIPrefab = [this](eng::Transform* parent) {
      ++labelsMade;
      eng::Object* o = f.world->CreateObject("Add Coin", parent);
      auto* label = o->AddComponent<AddCoinUI>();
      label->coinTMP.Reset(kit::Label(&o->transform(), "text", {}, {100, 50}, ""));
      return label;
    };
  }
  // The tutorial flag and the analytics recorder are static and outlive the scene. Without this, a
  // test that turned the tutorial on would change the start routine of the next one, and its
  // events would be counted there.
  ~Scene() {
    VornTutorialManager::IsTutorialLive = false;
    eng::Analytics::ClearRecorded();
  }

  // Builds a new controller for each animator with every trigger and bool the tests read. It has
  // no states or transitions, so nothing here uses up a trigger once it is set, and the tests can
  // read it back later with GetBool.
  static std::shared_ptr<eng::AnimatorController> Controller() {
    auto c = std::make_shared<eng::AnimatorController>();
    for (const char* t : {UIManager::kGameOverTrigger, UIManager::kIdlePanelTrigger, UIManager::kIdleUpgradeTrigger,
                          UIManager::kShowBonusBoxTrigger, UIManager::kGameCompletedTrigger, UIManager::kCloseTrigger,
                          UIManager::kUpgradeTrigger, UIManager::kAddTrigger, UIManager::kCloseButtonClickedTrigger})
      c->AddTrigger(t);
    for (const char* b : {UIManager::kShowUpgradeBool, UIManager::kDisableUpgradeBool, UIManager::kIsTutorialBool})
      c->AddBool(b);
    return c;
  }
  static eng::Animator* AnimatorOn(eng::Object* o) { return o->AddComponent<eng::Animator>(Controller()); }
  eng::Object* Hidden(const std::string& name) {
    eng::Object* o = f.world->CreateObject(name);
    o->SetActive(false);
    return o;
  }
  // Needs canvas, so the constructor may call it only after the canvas has been made.
  eng::ui::Button* Button(const std::string& name) { return kit::MakeButton(canvas, name, {}, {100, 100}, name); }

  // Dereferences the optional without a check; the constructor must have filled GameData first.
  static Vornik::JsonData& Game() { return *Vornik::JsonDataSaveLoadManager::GameData; }
  static void SetLevel(int levelNo) { Game().CurrentLevelData = Vornik::LevelData(levelNo, levelNo, 0); }
  // Writes the stored switch, not a field of the manager. For the start routine to see it, it must
  // be set before the scene's first frame.
  static void SetNewGame(bool on) { eng::Storage::SetInt(GameManager::newGameKey, on ? 5 : 0); }
  // Reads the object's own flag and ignores its parents, so a child of a hidden parent can still
  // count as shown. An empty handle counts as not shown.
  static bool Shown(const eng::Handle<eng::Object>& o) { return o && o->activeSelf(); }
  // For handles to components, it asks the object that holds the component. A handle to an object
  // matches both overloads and goes to the plain one above, as a non-template wins over an equally
  // good template.
  template <class W>
  static bool Shown(const eng::Handle<W>& w) {
    return w && w->gameObject()->activeSelf();
  }
  // Serves triggers as well as bools: a trigger reads as true once it has been set. An empty
  // handle gives false.
  static bool Set(const eng::Handle<eng::Animator>& a, const char* name) { return a && a->GetBool(name); }
  // Counts the log lines that contain the text, not its occurrences, so a line holding it twice
  // adds one.
  int Count(const std::string& part) const {
    int n = 0;
    for (const auto& line : f.log) n += line.find(part) != std::string::npos;
    return n;
  }
  // Empties both places the tests look at, the log and the recorded events. Called after the
  // set-up and before the step under test, it keeps the set-up's own traces out of the counts.
  void Clear() {
    f.log.clear();
    eng::Analytics::ClearRecorded();
  }
  // The fight at this level is won and its win screen has opened, as the game flow does it.
  void Win(int levelNo) {
    // Sets the level before the win, because winning moves the save on by one: after Win(7) the
    // current level is 8, and events sent from the win screen carry numbers based on that.
    SetLevel(levelNo);
    gm->GameCompleted();
    // The win screen opens some time after GameCompleted, not within the call; 1.6 seconds of
    // frames is enough for it. A failed ASSERT below only returns from this helper, and the
    // calling test goes on.
    f.Seconds(1.6);
    ASSERT_TRUE(Shown(ui->gameCompletedMenu));
    ASSERT_EQ(Game().CurrentLevelData->LevelNO, levelNo + 1);
    Clear();
  }

  GameManager* gm = nullptr;
  BattleQuestManager* quest = nullptr;
  GridSystem* grid = nullptr;
  ItemsPanel* strip = nullptr;
  UIManager* ui = nullptr;
  eng::Transform* canvas = nullptr;
  eng::Transform* topBar = nullptr;
  int labelsMade = 0;
};

// GoogleTest builds a new object of this class for each TEST_F, so each such test has its own
// scene. Tests that need a new scene for each row use plain TEST and make a Scene inside their
// loop.
class Screens : public ::testing::Test, public Scene {};

// ---- screens and moves

TEST_F(Screens, TheScreenLeftIsTheFirstActiveOneInCheckOrderAndTheBuildPanelOtherwise) {
  struct Case {
    std::vector<Field> active;
    const char* name;
  };
  // The rows with two screens fix the order of the checks. The map comes before the building menu,
  // which comes before the quest menu; the quest map comes before the fight, then the win screen,
  // then the lose screen. The shop and the settings aren't looked at: with only one of them shown,
  // the answer falls through to "Build Panel".
  const Case cases[] = {
      {{}, "Build Panel"},
      {{&UIManager::shopMenu}, "Build Panel"},
      {{&UIManager::settingsMenu}, "Build Panel"},
      {{&UIManager::mainBuildingMenu, &UIManager::mapMenu}, "Map Menu"},
      {{&UIManager::battleQuestMenu, &UIManager::mainBuildingMenu}, "Build Panel"},
      {{&UIManager::battleQuestMenu}, "Battle Quest Build Panel"},
      {{&UIManager::gameMenu, &UIManager::battleQuestMap}, "Battle Quest Map Menu"},
      {{&UIManager::gameMenu, &UIManager::gameCompletedMenu}, "Game Menu"},
      {{&UIManager::gameOverMenu, &UIManager::gameCompletedMenu}, "Game Completed Menu"},
      {{&UIManager::gameOverMenu}, "Game Over Menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (Field screen : kMainScreens) (ui->*screen)->SetActive(false);
    // The quest map isn't among the main screens. Left shown by the row that uses it, it would be
    // reported in the rows after it.
    ui->battleQuestMap->SetActive(false);
    for (Field screen : c.active) (ui->*screen)->SetActive(true);
    EXPECT_EQ(ui->GetCurrentActiveMenuName(), c.name);
  }
}

TEST_F(Screens, EveryMoveHidesTheMainScreensButNeverTheQuestMapOrThePopups) {
  // Showing everything first gives CloseAllMenus something to hide, and makes the overlays'
  // survival visible.
  for (Field screen : kMainScreens) (ui->*screen)->SetActive(true);
  for (Field overlay : kOverlays) (ui->*overlay)->SetActive(true);
  ui->CloseAllMenus();
  for (Field screen : kMainScreens) EXPECT_FALSE(Shown(ui->*screen));
  for (Field overlay : kOverlays) EXPECT_TRUE(Shown(ui->*overlay));

  // The order matters only at the end: the last move is the quest's lose screen, and with no quest
  // fight won it opens the ordinary one, which is the screen checked below.
  const std::vector<std::function<void()>> moves = {
      [&] { ui->OpenGridMenu(); },     [&] { ui->OpenShopMenu(); },         [&] { ui->OpenSettingsMenu(); },
      [&] { ui->OpenGameMenu(); },     [&] { ui->OpenGameOverMenu(); },     [&] { ui->OpenGameCompletedMenu(); },
      [&] { ui->OpenTutorialMenu(); }, [&] { ui->OpenBattleQuestMenu(); }, [&] { ui->OpenDeveloperOptionsMenu(); },
      [&] { ui->OpenBattleQuestGameOverMenu(); }};
  for (const auto& move : moves) move();
  for (Field overlay : kOverlays) EXPECT_TRUE(Shown(ui->*overlay));
  // Counts the screens left over from the whole chain. Two would mean that some move opened its
  // screen without hiding the one before it.
  int shown = 0;
  for (Field screen : kMainScreens) shown += Shown(ui->*screen);
  EXPECT_EQ(shown, 1) << "only the last move's screen";
  EXPECT_TRUE(Shown(ui->gameOverMenu));
}

// Build mode is off while the error popup or the settings cover the grid; the popup stays through
// any move until its own close button.
TEST_F(Screens, TheErrorPopupAndTheSettingsStopBuildModeAndTheirWayBackRestartsIt) {
  gm->SetIsGridLive(true);
  ui->ShowErrorMenu();
  EXPECT_TRUE(Shown(ui->errorMenu));
  EXPECT_FALSE(gm->IsGridLive());
  // Two moves with the popup up: neither may take it down, since it isn't one of the screens a
  // move hides.
  ui->OpenGridMenu();
  ui->OpenSettingsMenu();
  EXPECT_TRUE(Shown(ui->errorMenu));
  ui->CloseErrorMenu();
  EXPECT_FALSE(Shown(ui->errorMenu));
  EXPECT_TRUE(gm->IsGridLive());

  ui->OpenSettingsMenu();
  EXPECT_FALSE(gm->IsGridLive());
  ui->SettingsMenuBackBTNClicked();
  EXPECT_TRUE(gm->IsGridLive());
  EXPECT_TRUE(Shown(ui->mainBuildingMenu));
  ui->OpenShopMenu();
  // Build mode is switched off by hand, so that finding it on afterwards can only come from the
  // shop's back button.
  gm->SetIsGridLive(false);
  ui->ShopMenuBackBTNClicked();
  EXPECT_TRUE(gm->IsGridLive());
}

TEST_F(Screens, EachMoveReportsTheScreenLeftTheScreenOpenedItsButtonAndTheLevel) {
  using U = UIManager;
  // One row is one press: the screen it starts from, the call, the screen it should open and the
  // exact event. The texts belong to the sender: the same shop is "Shop Panel" when entered and
  // "Shop Menu" when left.
  struct Case {
    const char* name;
    bool quest;
    Field from;  // shown before the move
    std::function<void(U&)> move;
    Field opened;  // shown after it; none for a sender that moves nothing
    Ui sent;
  };
  // Rows that follow a win report level 11 while the save says 12. The save has already moved on
  // when the win screen opens, so these senders take one off to name the level just won. "settings
  // from the shop" reports leaving "Build Panel", because the check for the active screen doesn't
  // know the shop.
  const Case cases[] = {
      {"shop from the map", false, &U::mapMenu, [](U& u) { u.OpenShopMenu(); }, &U::shopMenu,
       {"12", "Map Menu", "Shop Panel", "Shop Button"}},
      {"shop back", false, &U::shopMenu, [](U& u) { u.ShopMenuBackBTNClicked(); }, &U::mainBuildingMenu,
       {"12", "Shop Menu", "Build Panel", "Close Button"}},
      {"shop back in a quest", true, &U::shopMenu, [](U& u) { u.ShopMenuBackBTNClicked(); }, &U::mainBuildingMenu,
       {"12", "Shop Menu", "Battle Quest Build Panel", "Close Button"}},
      {"settings from the shop", false, &U::shopMenu, [](U& u) { u.OpenSettingsMenu(); }, &U::settingsMenu,
       {"12", "Build Panel", "Settings Panel", "Settings Button"}},
      {"settings back in a quest", true, &U::settingsMenu, [](U& u) { u.SettingsMenuBackBTNClicked(); },
       &U::mainBuildingMenu, {"12", "Settings Panel", "Battle Quest Build Panel", "Close Button"}},
      {"fight", false, &U::mainBuildingMenu, [](U& u) { u.OpenGameMenu(); }, &U::gameMenu,
       {"12", "Build Panel", "Game Panel", "Fight Button"}},
      {"quest fight", true, &U::battleQuestMenu, [](U& u) { u.OpenGameMenu(); }, &U::gameMenu,
       {"12", "Battle Quest Build Panel", "Battle Game Panel", "Battle Quest Fight Button"}},
      {"lose", false, &U::gameMenu, [](U& u) { u.OpenGameOverMenu(); }, &U::gameOverMenu,
       {"12", "Game Panel", "Game Over Menu", ""}},
      {"quest lose", true, &U::gameMenu, [](U& u) { u.OpenBattleQuestGameOverMenu(); }, &U::gameOverMenu,
       {"12", "Battle Quest Game Panel", "Battle Quest Game Over Menu", ""}},
      {"win", false, &U::gameMenu, [](U& u) { u.OpenGameCompletedMenu(); }, &U::gameCompletedMenu,
       {"11", "Game Panel", "Game Completed Panel", ""}},
      {"quest win", true, &U::gameMenu, [](U& u) { u.OpenGameCompletedMenu(); }, &U::gameCompletedMenu,
       {"11", "Battle Game Panel", "Battle Game Completed Panel", ""}},
      {"reload", false, &U::gameMenu, [](U& u) { u.GameMenuReloadButtonClickedSendAnalytic(); }, nullptr,
       {"12", "Game Menu", "Build Panel", "Reload Button"}},
      {"quest reload", true, &U::gameMenu, [](U& u) { u.GameMenuReloadButtonClickedSendAnalytic(); }, nullptr,
       {"12", "Battle Game Menu", "Battle Quest Map Menu", "Reload Button"}},
      {"map next", false, &U::mapMenu, [](U& u) { u.MapMenu_NextButton_SendAnalytic(); }, nullptr,
       {"11", "Map Menu", "Build Menu", "Next Button"}},
      {"try again", false, &U::gameOverMenu, [](U& u) { u.GameOver_TryAgain_SendAnalytic(); }, nullptr,
       {"12", "Game Over Menu", "Build Menu", "Try Again Button"}},
      {"new part get", false, &U::gameCompletedMenu, [](U& u) { u.NewDetail_GetButton_SendAnalytic(); }, nullptr,
       {"11", "New Detail Panel", "Map Menu", "New Detail Get Button"}},
      {"quest first fight", true, &U::battleQuestMenu,
       [](U&) { U::BattleQuest_FirstFightStartUpgradePanelOpenSendAnalytic(); }, nullptr,
       {"12", "Battle Quest Building", "Battle Quest Upgrade First_Fight", "Fight Button"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The quest flag is static, so each row sets it both ways instead of trusting what the row
    // before left.
    BattleQuestManager::IsQuestEnable = c.quest;
    // Hides the screen the previous row opened, so that the starting screen is the only main
    // screen shown and the reported origin can't come from a leftover.
    ui->CloseAllMenus();
    (ui->*c.from)->SetActive(true);
    Clear();
    c.move(*ui);
    // Comparing with a vector of one also proves that the move sent a single event, not one for
    // each method it passes through.
    EXPECT_EQ(UiEvents(), std::vector<Ui>{c.sent});
    // A null member pointer marks a sender that only reports; for those rows the screens aren't
    // checked.
    if (c.opened) {
      EXPECT_TRUE(Shown(ui->*c.opened));
      if (c.opened != c.from) {
        EXPECT_FALSE(Shown(ui->*c.from));
      }
    }
  }
}

TEST_F(Screens, ScreenMovesAreSentWithAnalyticsOffAndBeforeTheLayerStarts) {
  auto* analytics = f.world->CreateObject("Analytics")->AddComponent<AnalyticsManager>();
  analytics->AnalyticsEnabled = false;
  ASSERT_FALSE(LumaroIntegration::IsStarted());
  Clear();
  ui->OpenShopMenu();
  // The counterpart to the screen move: with analytics off this transaction must be dropped. That
  // leaves one recorded event, the "ui" one, and shows that the switch works and that screen moves
  // go round it.
  AnalyticsManager::SendTransaction(TransactionType::game_reward, "currency", "no_ad", 100);
  ASSERT_EQ(eng::Analytics::recorded().size(), 1u);
  EXPECT_EQ(eng::Analytics::recorded()[0].name, "ui");
  EXPECT_TRUE(
      f.Logged("level_id: 12, current_screen: Build Panel, target_screen: Shop Panel, button_name: Shop Button"));
}

// The quest's own lose screen comes only once a quest fight was won today; a lose screen without
// an animator is simply shown.
TEST_F(Screens, TheQuestLoseScreenFollowsTheFightsWonTodayAndPlaysInWhenItCan) {
  // wonToday goes into the quest manager's battleCount. Any count above zero picks the quest's own
  // screen, as the rows with 1 and 2 show.
  struct Case {
    int wonToday;
    bool animators;
  };
  // False both for a screen without an animator and for one whose trigger was never set, so a
  // single check covers the rows with and without animators.
  auto played = [](const eng::Handle<eng::Object>& screen) {
    const auto* a = screen->GetComponent<eng::Animator>();
    return a && a->GetBool(UIManager::kGameOverTrigger);
  };
  for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{0, false}}) {
    SCOPED_TRACE(std::to_string(c.wonToday) + (c.animators ? " with animators" : " without"));
    for (Field screen : {&UIManager::gameOverMenu, &UIManager::battleQuestGameOver}) {
      // New objects for each row, because a trigger set in an earlier row would still read as set,
      // and half the rows need screens that have no animator at all.
      eng::Object* fresh = Hidden("lose screen");
      if (c.animators) AnimatorOn(fresh);
      ui->*screen = fresh;
    }
    quest->battleCount = c.wonToday;
    // Shown beforehand on purpose. When no fight was won the call has to hide this screen too,
    // which a screen that was already hidden couldn't show.
    ui->battleQuestGameOver->SetActive(true);
    ui->OpenBattleQuestGameOverMenu();
    const bool questScreen = c.wonToday > 0;
    EXPECT_EQ(Shown(ui->battleQuestGameOver), questScreen);
    EXPECT_EQ(Shown(ui->gameOverMenu), !questScreen);
    EXPECT_EQ(played(ui->battleQuestGameOver), questScreen && c.animators);
    EXPECT_EQ(played(ui->gameOverMenu), !questScreen && c.animators);
  }
}

// ---- the bottom bar

TEST(BottomBar, TheStartRoutineAndTheBarSetUpOpenTheButtonsByLevelAndNewGame) {
  struct Case {
    int level;
    bool newGame;
    bool shop, settings, battle, newGameButton;
    // Two values because the two steps can disagree: at level 2 the start routine shows the button
    // and the bar's set-up hides it again, while from level 13 it stays.
    bool upgradeAfterStart, upgradeAfterBar;  // the upgrade-open button after each step
    bool strip;                                // the inventory strip rather than the garage view
  };
  // Neighbouring rows sit on both sides of a gate: settings between 1 and 2, the upgrade button
  // after the set-up between 12 and 13, the battle button between 21 and 22. The shop opens
  // somewhere after 3 and by 6, the strip after 6 and by 12. In a new game level 3 already has
  // shop, battle and strip, but not the upgrade button.
  const Case cases[] = {
      {1, false, false, false, false, false, false, false, false},
      {2, false, false, true, false, false, true, false, false},
      {3, false, false, true, false, false, true, false, false},
      {6, false, true, true, false, false, true, false, false},
      {12, false, true, true, false, false, true, false, true},
      {13, false, true, true, false, false, true, true, true},
      {21, false, true, true, false, false, true, true, true},
      {22, false, true, true, true, false, true, true, true},
      {70, false, true, true, true, true, true, true, true},
      {3, true, true, true, true, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + (c.newGame ? " new game" : ""));
    // The start routine runs once, in the first frame. Each row therefore needs its own scene,
    // with level and new-game switch set between building it and that frame.
    Scene s;
    Scene::SetLevel(c.level);
    Scene::SetNewGame(c.newGame);
    s.f.Frames(1);
    EXPECT_EQ(Scene::Shown(s.ui->ShopMenuButton), c.shop);
    EXPECT_EQ(Scene::Shown(s.ui->SettingsButton), c.settings);
    EXPECT_EQ(Scene::Shown(s.ui->BattleMenuButton), c.battle);
    EXPECT_EQ(Scene::Shown(s.ui->NewGameButton), c.newGameButton);
    EXPECT_EQ(Scene::Shown(s.ui->UpgradeItemsOpenButton), c.upgradeAfterStart);
    // Outside a tutorial the start routine picks the bar's upgrade idle; the panel idle belongs to
    // the tutorial, as the next test shows.
    EXPECT_TRUE(Scene::Set(s.ui->BottomUIAnimCTRL, UIManager::kIdleUpgradeTrigger));
    EXPECT_FALSE(Scene::Set(s.ui->BottomUIAnimCTRL, UIManager::kIdlePanelTrigger));
    // Plays the part of the idle animation reaching its event, which is what sets the bar up. The
    // button checked above may change here.
    s.ui->BottomUIAnimCTRL->FireEvent(UIManager::kIdleAnimationEvent);
    EXPECT_EQ(Scene::Shown(s.ui->UpgradeItemsOpenButton), c.upgradeAfterBar);
    EXPECT_EQ(Scene::Shown(s.ui->itemsPanelScrollRect), c.strip);
    EXPECT_EQ(Scene::Shown(s.ui->garageUI), !c.strip);
  }
}

// During a step tutorial the first upgrade panel is put away; the idle animation sets the bar up
// only once that panel is not shown, the other two animations always. The banner is asked for
// half a second into the scene.
TEST(BottomBar, ATutorialPutsThePanelAwayAndOnlyTheIdleEventWaitsForIt) {
  Scene s;
  // Level 13 because there the bar's set-up shows the upgrade button, so a button that stays
  // hidden means the set-up didn't run. At 12 it would be hidden either way.
  Scene::SetLevel(13);
  VornTutorialManager::IsTutorialLive = true;
  s.ui->Panel_Upgrade1->SetActive(true);
  s.f.Frames(1);
  EXPECT_FALSE(Scene::Shown(s.ui->Panel_Upgrade1));
  EXPECT_TRUE(Scene::Set(s.ui->BottomUIAnimCTRL, UIManager::kIdlePanelTrigger));
  EXPECT_FALSE(s.f.Logged("TryShowBannerNow"));
  s.f.Seconds(0.5);
  EXPECT_EQ(s.Count("TryShowBannerNow"), 1);

  // The panel is put back and the button hidden by hand, so the button can return only if the
  // event fired next sets the bar up.
  s.ui->Panel_Upgrade1->SetActive(true);
  s.ui->UpgradeItemsOpenButton->gameObject()->SetActive(false);
  s.ui->BottomUIAnimCTRL->FireEvent(UIManager::kIdleAnimationEvent);
  EXPECT_FALSE(Scene::Shown(s.ui->UpgradeItemsOpenButton)) << "the panel is still shown";
  for (const char* event : {UIManager::kPopupUpgradePanelCloseEvent, UIManager::kPanelOpenIdleAnimationEvent}) {
    SCOPED_TRACE(event);
    // Hidden again for each event, otherwise the second would pass on what the first had done. The
    // panel stays shown throughout, which is what these two events must not mind.
    s.ui->UpgradeItemsOpenButton->gameObject()->SetActive(false);
    s.ui->BottomUIAnimCTRL->FireEvent(event);
    EXPECT_TRUE(Scene::Shown(s.ui->UpgradeItemsOpenButton));
  }
}

// The return button shows once the grid holds a part besides the body; where no decision may be
// made it keeps its state.
TEST_F(Screens, TheReturnButtonFollowsThePartCountOnlyWhereItMayDecide) {
  struct Case {
    const char* name;
    int level;
    bool newGame, quest, condition;
    int parts;
    bool before, after;
  };
  // The first four rows decide: hidden below level 12, except in a new game, and from there shown
  // with two parts but not with one. In the last four the starting state is the opposite of what
  // the part count asks for, so a decision made there would show: two parts stay hidden, one part
  // stays shown.
  const Case cases[] = {
      {"one part", 12, false, false, true, 1, true, false},
      {"two parts", 12, false, false, true, 2, false, true},
      {"below its level", 11, false, false, true, 2, false, false},
      {"below its level in new game", 3, true, false, true, 2, false, true},
      {"quest keeps it hidden", 12, false, true, true, 2, false, false},
      {"quest keeps it shown", 12, false, true, true, 1, true, true},
      {"false condition keeps it hidden", 12, false, false, false, 2, false, false},
      {"false condition keeps it shown", 12, false, false, false, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetNewGame(c.newGame);
    BattleQuestManager::IsQuestEnable = c.quest;
    grid->SetItemsCount(c.parts);
    ui->ResetGridItemsButton->gameObject()->SetActive(c.before);
    // The caller's condition goes in as a function. When it gives false, the button is left as it
    // was, not hidden.
    ui->DefineRightCornerButton(c.level, [&c] { return c.condition; });
    EXPECT_EQ(Shown(ui->ResetGridItemsButton), c.after);
  }
}

// The fight buttons follow the grid's connection test; the return button is decided only while
// the upgrade panel is shut, whatever the bar's holder of the upgrade buttons looks like.
TEST_F(Screens, TheFightButtonsTakeTheirStateAndCaptionAndTheReturnButtonWaitsForTheUpgradePanel) {
  // With two parts at level 12 the count alone would show the return button. Each row starts it
  // hidden, so where it stays hidden the upgrade panel held the decision back.
  grid->SetItemsCount(2);
  struct Case {
    const char* name;
    bool enable, turning, open;
    bool returnButton;
  };
  const Case cases[] = {
      {"enabled, panel shut", true, false, false, true},
      {"disabled, panel shut", false, false, false, true},
      {"enabled, cards turning", true, true, false, false},
      {"enabled, panel open", true, false, true, false},
  };
  // Set up to mislead: if the manager judged the panel by this object's state or scale, it would
  // take it for open in the first two rows, where it is shut.
  ui->Panel_Upgrade1->SetActive(true);  // the bar shows its upgrade buttons' holder at full size
  ui->Panel_Upgrade1->transform().SetLocalScale(eng::Vector3::one());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui->ResetGridItemsButton->gameObject()->SetActive(false);
    ui->isUpgradePanelAnimationWork = c.turning;
    if (c.open)
      ui->ShowUpgradeButtons();
    else
      ui->DisableUpgradeButtons();
    // The panel counts as open while the cards turn as well as when its buttons are shown. In the
    // "cards turning" row the buttons are off and the answer is still yes.
    EXPECT_EQ(ui->IsUpgradePanelOpen(), c.turning || c.open);
    // Static: callers such as the grid need no manager at hand, and the call finds the scene's
    // own.
    UIManager::SetFightButton(c.enable);
    for (const auto& button : ui->FightButtons) EXPECT_EQ(button->interactable, c.enable);
    for (const auto& label : ui->FightButtonTMPList)
      EXPECT_EQ(label->text, c.enable ? "FIGHT!" : "BUILD YOUR TRUCK TO FIGHT");
    EXPECT_EQ(Shown(ui->ResetGridItemsButton), c.returnButton);
  }
  ui->isUpgradePanelAnimationWork = false;
}

TEST(FightButtons, TheEnemyEditorSceneCaptionsItsFightButtonsForEnemies) {
  qvtest::GameFixture f;
  // The loader builds its own small manager with one button and one caption. It has to be a loaded
  // scene and not just a Scene object, because the captions go by which scene is active.
  eng::World::RegisterScene("Enemy Create", 7, [](eng::World& w) {
    auto* ui = w.CreateObject("UI Manager")->AddComponent<UIManager>();
    eng::Transform* canvas = kit::ScreenCanvas(w, "Canvas")->transform();
    ui->FightButtons.emplace_back(kit::MakeButton(canvas, "fight", {}, {100, 100}, ""));
    ui->FightButtonTMPList.emplace_back(kit::Label(canvas, "caption", {}, {100, 50}, ""));
  });
  f.world->LoadSceneNow("Enemy Create");
  // Fetched after loading, since the loader creates the manager and keeps no pointer for the test.
  UIManager* ui = UIManager::Instance();
  ASSERT_NE(ui, nullptr);
  for (const bool enable : {true, false}) {
    UIManager::SetFightButton(enable);
    EXPECT_EQ(ui->FightButtonTMPList[0]->text, enable ? "Create New Enemy" : "Build Your Enemy");
    EXPECT_EQ(ui->FightButtons[0]->interactable, enable);
  }
}

// ---- the upgrade panel's cards

TEST_F(Screens, TheUpgradePanelTurnsEveryShownCardAndIgnoresPressesUntilTheLastHasTurned) {
  // Three cards with the middle one hidden, so a hidden card in between has to be passed over
  // without stopping the turn of the one after it.
  std::vector<eng::Handle<UIGameItem>> cards;
  for (int i = 0; i < 3; ++i) {
    eng::Object* o = f.world->CreateObject("card");
    // A scale other than one shows whether the turn gives each card its own size back; a turn that
    // ended on full scale would leave 1 instead of 2.
    o->transform().SetLocalScale(eng::Vector3(2, 2, 2));
    UIGameItem* card = o->AddComponent<UIGameItem>();
    card->panel_LifetimeUpgrades = f.world->CreateObject("lifetime face");
    card->panel_LifetimeUpgrades->SetActive(false);
    cards.emplace_back(card);
  }
  auto lifetimeFaces = [&cards] {
    int n = 0;
    for (const auto& card : cards) n += card->panel_LifetimeUpgrades->activeSelf();
    return n;
  };
  cards[1]->gameObject()->SetActive(false);  // not on the strip: not turned
  strip->UISelectionItems = cards;
  // Lets the start routines run first, so that what they do to the bar isn't mixed up with the
  // button's effect.
  f.Frames(1);
  Clear();

  ui->MainMenuUpgradeButtonClicked();
  EXPECT_TRUE(ui->isUpgradePanelAnimationWork);
  EXPECT_TRUE(Shown(ui->panelLocker));
  f.Seconds(0.15);
  // Both buttons are pressed 0.15 seconds in, with the cards still turning. Had either been taken,
  // another turn would have started and the count of lifetime faces or the bar's bools below would
  // differ.
  ui->MainMenuUpgradeButtonClicked();
  ui->UpgradeMenuExitButtonClicked();
  f.Seconds(0.1);
  EXPECT_TRUE(ui->isUpgradePanelAnimationWork) << "the second card is still turning";
  // By now 0.55 seconds have passed since the first press; at 0.25 the turn was still going on.
  f.Seconds(0.3);
  EXPECT_FALSE(ui->isUpgradePanelAnimationWork);
  EXPECT_FALSE(Shown(ui->panelLocker));
  EXPECT_EQ(lifetimeFaces(), 2) << "each shown card turned; the presses meanwhile changed nothing";
  EXPECT_FALSE(cards[1]->panel_LifetimeUpgrades->activeSelf());
  // The two bools exclude each other: opening sets one and clears the other, and the exit button
  // swaps them. Both have to be checked, as a stale one would leave the bar with two orders at
  // once.
  EXPECT_TRUE(Set(ui->BottomUIAnimCTRL, UIManager::kShowUpgradeBool));
  EXPECT_FALSE(Set(ui->BottomUIAnimCTRL, UIManager::kDisableUpgradeBool));
  for (int i : {0, 2}) EXPECT_EQ(cards[static_cast<size_t>(i)]->transform()->localScale(), eng::Vector3(2, 2, 2));

  ui->UpgradeMenuExitButtonClicked();
  f.Seconds(0.6);
  EXPECT_EQ(lifetimeFaces(), 0);
  EXPECT_TRUE(Set(ui->BottomUIAnimCTRL, UIManager::kDisableUpgradeBool));
  EXPECT_FALSE(Set(ui->BottomUIAnimCTRL, UIManager::kShowUpgradeBool));
}

// The strip holds no cards here. The press still raises the flag at once and lowers it one frame
// later, so the locker can't stay up for want of a last card to wait for.
TEST_F(Screens, AnUpgradePanelWithoutCardsCompletesOnTheNextFrame) {
  f.Frames(1);
  ui->MainMenuUpgradeButtonClicked();
  EXPECT_TRUE(ui->isUpgradePanelAnimationWork);
  f.Frames(1);
  EXPECT_FALSE(ui->isUpgradePanelAnimationWork);
  EXPECT_FALSE(Shown(ui->panelLocker));
  EXPECT_TRUE(Set(ui->BottomUIAnimCTRL, UIManager::kShowUpgradeBool));
}

// ---- the bar's buttons

TEST_F(Screens, EveryFourthRandomPresetPressAsksForAnInterstitialBeforeItsPreset) {
  Clear();
  for (int i = 0; i < 9; ++i) ui->GetRandomPresetButtonClicked();
  std::string order;
  // Turns the log into one letter for each request, in order, so the check covers both how often
  // the interstitial comes and that it comes before its preset.
  for (const auto& line : f.log) {
    if (line.find("TryShowPresetRandomInterstitial") != std::string::npos) order += 'I';
    if (line.find("CreateRandomPlayerPreset") != std::string::npos) order += 'P';
  }
  // Presses 1 to 3 give PPP, the fourth IP, 5 to 7 PPP, the eighth IP and the ninth P. The counter
  // starts over at each fourth press, so after nine it stands at 1.
  EXPECT_EQ(order, "PPPIPPPPIPP");
  EXPECT_EQ(ui->randomPresetButtonClickCounter, 1);
}

TEST_F(Screens, TheResetButtonEmptiesTheGridWithoutSavingOnlyDuringATutorial) {
  for (const bool tutorial : {false, true}) {
    SCOPED_TRACE(tutorial);
    VornTutorialManager::IsTutorialLive = tutorial;
    Clear();
    ui->ResetGridItemsButtonClicked();
    EXPECT_TRUE(f.Logged(std::string("TrashBTNClicked, dontSaveData: ") + (tutorial ? "true" : "false")));
  }
}

// ---- the win screen's panels

TEST(WinPanels, AWonLevelShowsTheOnePanelItsRewardsCallFor) {
  // The panels exclude each other. Each row names the one expected, and the checks below compare
  // all four with it.
  enum Panel { Bar, Lifetime, RewardedShop, FreeShop };
  struct Case {
    const char* name;
    int level;
    bool newGame, bonus, boss, free, reward;
    Panel panel;
    bool tutorial;             // the reward bar's "Is Tutorial"
    bool pilots, icons, body;  // the free-item panel's parts
    const char* logged;        // a neighbour's line, or ""
  };
  // The rows show the order of choice. A free item wins over bonus and boss (levels 5, 10 and 20),
  // then comes a reward item (15), then the lifetime upgrade for any other bonus or boss level (25
  // and 40), and the reward bar takes the rest. In a new game, level 5 shows the icons in place of
  // the pilots and level 0 isn't treated as a tutorial.
  const Case cases[] = {
      {"tutorial", 0, false, false, false, false, false, Bar, true, false, false, false, ""},
      {"tutorial in new game", 0, true, false, false, false, false, Bar, false, false, false, false, ""},
      {"plain level", 7, false, false, false, false, false, Bar, false, false, false, false, ""},
      {"level 5 free pilot", 5, false, true, false, true, false, FreeShop, false, true, false, false, "ShowCat"},
      {"level 5 in new game", 5, true, true, false, true, false, FreeShop, false, false, true, false, ""},
      {"boss 10 free body", 10, false, false, true, true, false, FreeShop, false, false, true, true, "Body at Iron"},
      {"boss 20 free body", 20, false, false, true, true, false, FreeShop, false, false, true, true, "Body at Gold"},
      {"bonus 15 reward item", 15, false, true, false, false, true, RewardedShop, false, false, false, false, ""},
      {"bonus 25 without", 25, true, true, false, false, false, Lifetime, false, false, false, false, ""},
      {"boss 40", 40, false, false, true, false, false, Lifetime, false, false, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    Scene::SetNewGame(c.newGame);
    // The level is handed in while the save still says 12, so the panels are seen to follow the
    // argument.
    s.ui->PlayGameCompletedAnim(false, c.bonus, c.boss, c.free, c.reward, c.level);
    const UIManager& u = *s.ui;
    EXPECT_EQ(Scene::Shown(u.menu_Speedometr), c.panel == Bar);
    EXPECT_EQ(Scene::Shown(u.menu_LifetimeUpgrade), c.panel == Lifetime);
    EXPECT_EQ(Scene::Shown(u.menu_RewardedShopItems), c.panel == RewardedShop);
    EXPECT_EQ(Scene::Shown(u.menu_FreeShopItem), c.panel == FreeShop);
    EXPECT_EQ(Scene::Set(u.anim_Speedometr, UIManager::kGameCompletedTrigger), c.panel == Bar);
    EXPECT_EQ(Scene::Set(u.anim_Speedometr, UIManager::kIsTutorialBool), c.tutorial);
    EXPECT_EQ(Scene::Set(u.anim_LifetimeUpgrade, UIManager::kShowBonusBoxTrigger), c.panel == Lifetime);
    EXPECT_EQ(Scene::Set(u.anim_RewardedShopItems, UIManager::kShowBonusBoxTrigger), c.panel == RewardedShop);
    EXPECT_EQ(Scene::Set(u.anim_FreeShopItem, UIManager::kShowBonusBoxTrigger), c.panel == FreeShop);
    EXPECT_EQ(Scene::Shown(u.freeShopItem_Characters), c.pilots);
    EXPECT_EQ(Scene::Shown(u.freeShopItem_PanelICons), c.icons);
    EXPECT_EQ(Scene::Shown(u.panel_ShopItemDetail), c.body);
    EXPECT_EQ(s.f.Logged("ShowCat"), std::string(c.logged) == "ShowCat");
    // Looks at the first character: an empty text means the row expects no particular line, and
    // searching the log for "" would prove nothing.
    if (*c.logged) {
      EXPECT_TRUE(s.f.Logged(c.logged));
    }
    // The kind of win is kept in the manager after the call, because the buttons pressed later
    // have to know which panel is up.
    EXPECT_EQ(u.is_BonusLevel, c.bonus);
    EXPECT_EQ(u.is_FreeShopItem, c.free);
  }
}

// The level after a won bonus level names the reward item its rewarded button offers.
TEST(WinPanels, TheLevelAfterABonusLevelSetsTheShopRewardAndItsView) {
  struct Case {
    int level;
    bool newGame;
    AdRewardType reward;
    const char* view;  // "" for none
  };
  // Levels 16, 26 and 36 follow the bonus levels 15, 25 and 35. The same level 16 in a new game,
  // and 17, which follows no bonus level, must leave the button's type and the views untouched.
  const Case cases[] = {
      {16, false, AdRewardType::BonusReward_Pilot_2, "ShowContestant"},
      {26, false, AdRewardType::BonusReward_Skin_2, "ShowPurpleTruckSkin"},
      {36, false, AdRewardType::BonusReward_Skin_4, "ShowArmyTruckSkin"},
      {16, true, AdRewardType::BuilderGetMore, ""},  // the button's own kind stays
      {17, false, AdRewardType::BuilderGetMore, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + (c.newGame ? " new game" : ""));
    Scene s;
    Scene::SetLevel(c.level);
    Scene::SetNewGame(c.newGame);
    s.ui->SetupSkinIcons();
    EXPECT_EQ(s.ui->rewardedButton_shopReward->rewardedType, c.reward);
    // Goes through all three views in each row, so a second view shown beside the right one also
    // fails.
    for (const char* view : {"ShowContestant", "ShowPurpleTruckSkin", "ShowArmyTruckSkin"})
      EXPECT_EQ(s.f.Logged(view), std::string(view) == c.view) << view;
  }
}

// ---- leaving the win screen

TEST(WinScreenWayOut, TheRewardBarLeadsToTheNewPartOrTheMapWithAnInterstitialOnlyWhereItFits) {
  struct Case {
    const char* name;
    int won;
    bool newDetail, quest, noThanks;
    bool interstitial, newDetailPanel, map, questMap;
    Ui sent;
  };
  // The event carries the level after the win, so 7 won gives "8". The interstitial is left out
  // after the tutorial and when a new part is still to be shown; with a new part the bar leads to
  // its panel, and the map isn't opened yet.
  const Case cases[] = {
      {"plain no thanks", 7, false, false, true, true, false, true, false,
       {"8", "Game Completed Menu", "Map Menu", "No Thanks Button"}},
      {"plain claim", 7, false, false, false, true, false, true, false,
       {"8", "Game Completed Menu", "Map Menu", "Claim Button"}},
      {"tutorial", 0, false, false, true, false, false, true, false,
       {"1", "Game Completed Menu", "Map Menu", "No Thanks Button"}},
      {"new part", 7, true, false, true, false, true, false, false,
       {"8", "Game Completed Menu", "New Detail Panel", "No Thanks Button"}},
      {"quest claim", 7, false, true, false, true, false, false, true,
       {"8", "Battle Quest Game Completed Menu", "Battle Quest Map Menu", "Battle Quest Claim Button"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.Win(c.won);
    // Both are set after Win, so the win itself runs as an ordinary one and they steer only the
    // way out.
    s.ui->is_NewDetail = c.newDetail;
    BattleQuestManager::IsQuestEnable = c.quest;
    s.ui->SpeedometrNoThanksButtonClicked(c.noThanks);
    EXPECT_EQ(s.f.Logged("TryShowWinScreenInterstitialNow"), c.interstitial);
    EXPECT_EQ(Scene::Shown(s.ui->menu_NewDetail), c.newDetailPanel);
    // On the way to a map the bar stays active and only gets its close trigger, so that its
    // closing animation can play. The new part's panel replaces it outright.
    EXPECT_EQ(Scene::Shown(s.ui->menu_Speedometr), !c.newDetailPanel);
    EXPECT_EQ(s.f.Logged("RunUnlockItemFillAmountRoutine"), c.newDetailPanel);
    EXPECT_EQ(s.gm->IsMapMenuLive(), c.map);
    EXPECT_EQ(s.f.Logged("PlayMapMenuInterstitialAdCoroutine"), c.map);
    EXPECT_EQ(Scene::Set(s.ui->anim_Speedometr, UIManager::kCloseTrigger), c.map || c.questMap);
    EXPECT_EQ(s.f.Logged("OpenBattleWinMenu"), c.questMap);
    EXPECT_EQ(UiEvents(), std::vector<Ui>{c.sent});
  }
}

// A bonus or boss level's reward bar shows no interstitial and moves nowhere: its own panel does.
TEST(WinScreenWayOut, TheOfferPanelsCloseAskForAnInterstitialAndOpenTheMap) {
  struct Case {
    const char* name;
    int won;
    std::function<void(UIManager&)> press;
    Field panelAnimatorOwner;
    std::vector<Ui> sent;
  };
  // The lifetime panel sends no "ui" event. The shop item's sends the level won, 15, although the
  // save already says 16.
  const Case cases[] = {
      {"lifetime upgrade", 25, [](UIManager& u) { u.LifetimeUpgradeNoThanksButtonClicked(); },
       &UIManager::menu_LifetimeUpgrade, {}},
      {"rewarded shop item", 15, [](UIManager& u) { u.RewardShopItemNoThanksButtonClicked(); },
       &UIManager::menu_RewardedShopItems, {{"15", "New Detail Panel", "Map Menu", "No Thanks Button"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.Win(c.won);
    c.press(*s.ui);
    const auto* panel = (s.ui->*c.panelAnimatorOwner)->GetComponent<eng::Animator>();
    EXPECT_TRUE(panel->GetBool(UIManager::kCloseTrigger));
    EXPECT_EQ(s.Count("TryShowWinScreenInterstitialNow"), 1);
    EXPECT_TRUE(s.gm->IsMapMenuLive());
    EXPECT_EQ(UiEvents(), c.sent);

    s.Clear();
    // The bar is pressed once the panel has already led to the map. It still reports the press,
    // now with the level after the win and an empty target, as it leads nowhere.
    s.ui->SpeedometrNoThanksButtonClicked(true);
    EXPECT_FALSE(s.f.Logged("TryShowWinScreenInterstitialNow")) << "a bonus or boss level's bar";
    const Ui stays{std::to_string(c.won + 1), "Game Completed Menu", "", "No Thanks Button"};
    EXPECT_EQ(UiEvents(), std::vector<Ui>{stays});
  }
}

// Mended: a second way out of the win screen (a double tap, or another button) paid again and
// started the map routine again; only the first is taken now.
TEST(WinScreenWayOut, OnlyTheFirstWayOutOfTheWinScreenIsTaken) {
  using Way = std::function<void(Scene&)>;
  // Two of the ways go through the screen manager and two through the game manager, so whatever
  // marks the win screen as left has to hold across both.
  const std::pair<const char*, Way> ways[] = {
      {"lifetime no thanks", [](Scene& s) { s.ui->LifetimeUpgradeNoThanksButtonClicked(); }},
      {"shop item no thanks", [](Scene& s) { s.ui->RewardShopItemNoThanksButtonClicked(); }},
      {"claim", [](Scene& s) { s.gm->ClaimRewardButtonClicked(); }},
      {"bonus no thanks", [](Scene& s) { s.gm->GameCompletedBonusNoThanksButtonClicked(); }},
  };
  // All sixteen pairs, each in a new scene. A way paired with itself is the double tap.
  for (const auto& [firstName, first] : ways)
    for (const auto& [secondName, second] : ways) {
      SCOPED_TRACE(std::string(firstName) + ", then " + secondName);
      Scene s;
      s.Win(7);
      first(s);
      // Taken after the first press and compared after the second: the ways differ in what they
      // send, but whatever the first sent, the second may add nothing.
      const auto sent = UiEvents();
      const int interstitials = s.Count("TryShowWinScreenInterstitialNow");
      second(s);
      EXPECT_EQ(UiEvents(), sent);
      EXPECT_EQ(s.Count("TryShowWinScreenInterstitialNow"), interstitials);
      EXPECT_EQ(s.Count("MapManager::ShowMap"), 1) << "one map routine";
    }
}

// ---- the move to the map

TEST_F(Screens, TheMapRoutineShowsTheMapAfterTwoSecondsAndWalksTheIconAfterAnotherPoint8) {
  Win(7);
  ui->OpenMapMenu();
  EXPECT_EQ(Count("MapManager::ShowMap"), 1);
  // The probes sit 0.05 seconds either side of each step. The win screen is there at 0.95 and gone
  // at 1.05, the map is absent at 1.95 and shown at 2.05, and the icon hasn't moved at 2.75 but
  // has by 2.85. Between one and two seconds neither screen is shown.
  f.Seconds(0.95);
  EXPECT_TRUE(Shown(ui->gameCompletedMenu));
  f.Seconds(0.1);
  EXPECT_FALSE(Shown(ui->gameCompletedMenu));
  EXPECT_FALSE(Shown(ui->mapMenu));
  f.Seconds(0.9);
  EXPECT_FALSE(Shown(ui->mapMenu));
  f.Seconds(0.1);
  EXPECT_TRUE(Shown(ui->mapMenu));
  f.Seconds(0.7);
  EXPECT_FALSE(f.Logged("PlayPlayerICONAnimation"));
  f.Seconds(0.1);
  EXPECT_EQ(Count("PlayPlayerICONAnimation"), 1);
  EXPECT_EQ(f.ActiveScene(), "") << "no reload after an ordinary level";
}

TEST_F(Screens, ASecondMoveToTheMapStartsItsRoutineAgainFromTheTop) {
  Win(7);
  ui->OpenMapMenu();
  f.Seconds(1.5);
  // The first routine has already hidden the win screen, at one second. Shown again, it tells
  // which routine is running: the new one hides it a second after its own start.
  ui->gameCompletedMenu->SetActive(true);
  ui->OpenMapMenu();
  EXPECT_EQ(Count("MapManager::ShowMap"), 2);
  f.Seconds(0.7);  // the first routine would have shown the map now
  EXPECT_FALSE(Shown(ui->mapMenu));
  EXPECT_TRUE(Shown(ui->gameCompletedMenu));
  // 2.1 seconds after the second call, so the map comes on the second routine's clock.
  f.Seconds(1.4);
  EXPECT_TRUE(Shown(ui->mapMenu));
  f.Seconds(0.85);
  // One walk of the icon and not two: the first routine was stopped, not left to run beside the
  // second.
  EXPECT_EQ(Count("PlayPlayerICONAnimation"), 1);
}

// Winning the tutorial leaves its reward bar for level 1 at once: no interstitial, no map.
TEST_F(Screens, AfterTheTutorialTheMapRoutineStartsLevelOneInsteadOfShowingTheMap) {
  Win(0);
  EXPECT_TRUE(Set(ui->anim_Speedometr, UIManager::kIsTutorialBool));
  gm->ClaimRewardButtonClicked();
  EXPECT_FALSE(f.Logged("TryShowWinScreenInterstitialNow"));
  EXPECT_FALSE(f.Logged("MapManager::ShowMap"));
  // The same one-second wait as on the ordinary way, but at its end the game scene is loaded.
  // ActiveScene is "" just before it and the scene's name just after.
  f.Seconds(0.95);
  EXPECT_EQ(f.ActiveScene(), "");
  f.Seconds(0.1);
  EXPECT_EQ(f.ActiveScene(), Vornik::kGameSceneName);
}

// ---- coins

TEST_F(Screens, AddedCoinsCountInOnePlusLabelBesideTheBalanceAndBurst) {
  Game().CoinData.Coin = 340;
  ui->SetCoinText();
  EXPECT_EQ(ui->coinTMP->text, "340");
  ui->SetGameCompletedMenuCoinText(150);
  EXPECT_EQ(ui->gameCompletedMenuCoinTMP->text, "150");

  // The amounts add up in one label: 10, then 15, then 5 from the quest give "+30". The factory
  // runs for the first call only, and the later ones write to the label kept in AddCoinUIInstance.
  ui->PlayCoinTextSetAnimation(10);
  ui->PlayCoinTextSetAnimation(15);
  ui->PlayBattleQuestCoinAnimation(5);
  EXPECT_EQ(labelsMade, 1);
  // Stops the test here if no label was kept, as the next lines go through the handle.
  ASSERT_TRUE(ui->AddCoinUIInstance);
  EXPECT_EQ(ui->AddCoinUIInstance->transform()->parent(), topBar);
  EXPECT_EQ(ui->AddCoinUIInstance->coinTMP->text, "+30");
  EXPECT_TRUE(Shown(ui->coinAddFX));
  EXPECT_TRUE(ui->coinAddFX->isPlaying());

  ui->PlayCoinAddedAnim();
  EXPECT_TRUE(Set(ui->coinAnim, UIManager::kAddTrigger));
}

// ---- the rating popup

TEST_F(Screens, TheRatingPopupTakesOneAnswerLightingTheStarsUpToThePressedOne) {
  struct Case {
    int stars;
    int lit;
    bool rated;
  };
  // No stars is an answer too: it closes the question but sends no rating. Seven lights only the
  // five stars there are, yet the rating passed on is still 7.
  for (const Case c : {Case{0, 0, false}, Case{3, 3, true}, Case{5, 5, true}, Case{7, 5, true}}) {
    SCOPED_TRACE(c.stars);
    // All rows share one scene, so the stars and the answered flag are put back by hand. Without
    // that, the second row's press would be ignored as already answered.
    for (const auto& star : ui->RateStars) star->SetActive(false);
    ui->starButtonIsClicked = false;
    Clear();
    ui->RateUsStarButtonClicked(c.stars);
    // A second press that must be ignored. If it were taken, the row with no stars would light one
    // and send a rating, and the others would send two.
    ui->RateUsStarButtonClicked(1);
    EXPECT_TRUE(ui->starButtonIsClicked);
    for (int i = 0; i < 5; ++i) {
      const auto& star = ui->RateStars[static_cast<size_t>(i)];
      EXPECT_EQ(Shown(star), i < c.lit) << i;
      if (i < c.lit) {
        EXPECT_EQ(star->transform().localScale(), eng::Vector3::one());
      }
    }
    EXPECT_EQ(Count("RateController::Rated"), c.rated ? 1 : 0);
    if (c.rated) {
      EXPECT_TRUE(f.Logged("RateController::Rated " + std::to_string(c.stars)));
    }
  }
}

TEST_F(Screens, ClosingTheRatingPopupResumesTimeAndRemembersTheClose) {
  // Stops time as it would be under the popup. The scale is global, and the close button's own
  // call is what sets it back to 1.
  eng::Time::SetTimeScale(0);
  ui->CloseRateUsButtonClicked();
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  EXPECT_TRUE(ui->starButtonIsClicked);
  EXPECT_TRUE(Set(ui->RateAnim, UIManager::kCloseButtonClickedTrigger));
  EXPECT_EQ(eng::Storage::GetInt(UIManager::kRateUsClosedKey, 0), 2);
  // Closing sets the same flag as a star press does, so a star pressed while the popup is on its
  // way out no longer sends a rating.
  ui->RateUsStarButtonClicked(4);
  EXPECT_FALSE(f.Logged("RateController::Rated"));
}

}  // namespace
