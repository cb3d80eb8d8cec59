// The game scene's screens as a player meets them: every screen and widget the screen manager
// drives is handed to it, the buttons the play scripts tap stand where they tap, no pressable
// rectangle of the build screens lets a finger through to the grid, the buttons reach their
// operations, and the animations and the map nodes do what the screens rely on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/RectTransform.hpp"
#include "foundation/LevelManager.hpp"
#include "foundation/SoundManager.hpp"
#include "opponents/EnemyManager.hpp"
#include "progression/BattleQuestManager.hpp"
#include "progression/MapManager.hpp"
#include "screens/AddCoinUI.hpp"
#include "screens/MapScreenView.hpp"
#include "screens/RewardMultiplier.hpp"
#include "screens/ScreenAnimators.hpp"
#include "screens/ScreenStyle.hpp"
#include "tests/foundation/GameFixture.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/input/InputSystem.hpp"
#include "truck/inventory/ItemsPanel.hpp"
#include "truck/inventory/UIGameItem.hpp"

namespace {

using Vornik::JsonDataSaveLoadManager;
namespace Animators = Vornik::QV::Screens::Animators;
using Vornik::QV::Screens::MapScreenView;

// Each test calls Start first, which boots the game from a saved file and sets ui; Shown, Show and
// Press then work on the running scene by path or handle. A test that plays several runs calls
// f.NewRun() between them and Start again, since ui points into the scene of one run.
class ScreenLayout : public ::testing::Test {
 protected:
  // The game scene of a saved level, on its build screen.
  void Start(int level, int coins = 0) {
    // The save has to be on disk before RegisterGame, so that the run starts from this level and
    // balance and not from the defaults.
    Vornik::JsonData saved;
    saved.CurrentLevelData = Vornik::LevelData(level, level, 0);
    saved.CoinData.Coin = coins;
    ASSERT_TRUE(DataSaveLoad::SaveIntoJsonFile(saved, "Game_data"));
    Vornik::RegisterGame(*f.world, {true});
    // Long enough to get through loading and the fade into the game scene; the assert after it
    // stops a start that got stuck elsewhere.
    f.Seconds(3.5);
    ASSERT_EQ(f.ActiveScene(), Vornik::kGameSceneName);
    ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
  }
  // A shown object's component by its path from a root.
  template <class T>
  T* Shown(const std::string& path) const {
    // A wrong path and an object without the component both give null, so callers assert the
    // result before using it.
    eng::Object* o = f.world->Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // Returns void because gtest's ASSERT macros return from the function they stand in; a failure
  // ends this helper and marks the test failed, while the caller carries on.
  static void Show(const eng::Handle<eng::Object>& o) {
    ASSERT_TRUE(o);
    o->SetActive(true);
  }
  // Presses a shown button, then lets a frame pass.
  void Press(const std::string& path) {
    eng::ui::Button* button = Shown<eng::ui::Button>(path);
    ASSERT_NE(button, nullptr) << path;
    // Calls the button's own press, not a finger at a position, so neither overlap nor place on
    // the screen matters here; the tap test and the drag test cover those.
    button->Press();
    f.Frames(1);
  }

  qvtest::GameFixture f;
  UIManager* ui = nullptr;
};

// Checks the wiring in three steps: the manager's fields point at something, the opening state is
// right, and the Claim label follows the win screen's state. Level 12 is used because the items
// panel is already unlocked there.
TEST_F(ScreenLayout, EveryFieldTheScreensOwnIsSetAndEveryScreenButTheOpenOneStartsHidden) {
  Start(12);
  using ObjectField = eng::Handle<eng::Object> UIManager::*;
  // Pointers to members let one loop test many fields, and the name beside each one tells which
  // field is empty when the check fails.
  const struct {
    const char* name;
    ObjectField field;
  } objects[] = {
      {"Panel_RateUs", &UIManager::Panel_RateUs}, {"errorMenu", &UIManager::errorMenu},
      {"TutorialOffsetPointOnUI", &UIManager::TutorialOffsetPointOnUI},
      {"CameraOffsetPointOnUI", &UIManager::CameraOffsetPointOnUI}, {"garageUI", &UIManager::garageUI},
      {"tutorialMenu", &UIManager::tutorialMenu}, {"mainBuildingMenu", &UIManager::mainBuildingMenu},
      {"shopMenu", &UIManager::shopMenu}, {"gameMenu", &UIManager::gameMenu}, {"gameOverMenu", &UIManager::gameOverMenu},
      {"gameCompletedMenu", &UIManager::gameCompletedMenu}, {"developerOptionsMenu", &UIManager::developerOptionsMenu},
      {"mapMenu", &UIManager::mapMenu}, {"settingsMenu", &UIManager::settingsMenu},
      {"battleQuestMenu", &UIManager::battleQuestMenu}, {"battleQuestGameOver", &UIManager::battleQuestGameOver},
      {"battleQuestMap", &UIManager::battleQuestMap},
      {"NotifyIconOfUpgradePanelButton", &UIManager::NotifyIconOfUpgradePanelButton},
      {"panelLocker", &UIManager::panelLocker}, {"Panel_Upgrade1", &UIManager::Panel_Upgrade1},
      {"menu_Speedometr", &UIManager::menu_Speedometr}, {"menu_LifetimeUpgrade", &UIManager::menu_LifetimeUpgrade},
      {"menu_NewDetail", &UIManager::menu_NewDetail}, {"menu_RewardedShopItems", &UIManager::menu_RewardedShopItems},
      {"menu_FreeShopItem", &UIManager::menu_FreeShopItem}, {"panel_ShopItemDetail", &UIManager::panel_ShopItemDetail},
      {"freeShopItem_Characters", &UIManager::freeShopItem_Characters},
      {"freeShopItem_PanelICons", &UIManager::freeShopItem_PanelICons},
      {"panel_LifetimeUpgrade", &UIManager::panel_LifetimeUpgrade},
      {"ResetGameItemsButton", &UIManager::ResetGameItemsButton}, {"NewGameButton", &UIManager::NewGameButton},
  };
  // The dot binds tighter than ->*, so this reads as ui->*(o.field); the handle is then tested as
  // a bool.
  for (const auto& o : objects) EXPECT_TRUE(ui->*o.field) << o.name;

  using ButtonField = eng::Handle<eng::ui::Button> UIManager::*;
  for (ButtonField b : {&UIManager::ShopMenuButton, &UIManager::ResetGridItemsButton, &UIManager::UpgradeItemsOpenButton,
                        &UIManager::UpgradeItemsCloseButton, &UIManager::BattleMenuButton, &UIManager::SettingsButton})
    EXPECT_TRUE(ui->*b);
  using AnimatorField = eng::Handle<eng::Animator> UIManager::*;
  // An animator without a controller would take triggers and play nothing, so both are required.
  for (AnimatorField a : {&UIManager::RateAnim, &UIManager::coinAnim, &UIManager::BottomUIAnimCTRL,
                          &UIManager::anim_Speedometr, &UIManager::anim_LifetimeUpgrade,
                          &UIManager::anim_RewardedShopItems, &UIManager::anim_FreeShopItem})
    EXPECT_TRUE(ui->*a && (ui->*a)->controller());
  EXPECT_TRUE(ui->coinTMP && ui->gameCompletedMenuCoinTMP && ui->freeShopItem_BodyImage);
  EXPECT_TRUE(ui->CurrentItemsPanel && ui->itemsPanelScrollRect && ui->coinAddFX && ui->FpsOverlayToggle);
  EXPECT_TRUE(ui->rewardedButton_shopReward);
  EXPECT_TRUE(ui->addCoinUIPrefab);
  EXPECT_EQ(ui->RateStars.size(), 5u);
  // Asserted, not just expected, because the lines below index into these lists and would read
  // past the end of an empty one.
  ASSERT_EQ(ui->FightButtons.size(), 2u);
  ASSERT_EQ(ui->FightButtonTMPList.size(), 2u);
  EXPECT_EQ(ui->FightButtonTMPList[0]->text, ui->fightButtonDisableText) << "no fight before the grid's check";
  EXPECT_FALSE(ui->FightButtons[0]->interactable);
  EXPECT_EQ(Vornik::GameManager::Instance()->levelNoTMPs.size(), 1u);
  EXPECT_EQ(Shown<eng::ui::Text>("Top Bar/Safe Area/Level Counter/Level Text")->text, "Level 12");

  // The level loader opened the build screen; everything else waits for its move.
  EXPECT_TRUE(ui->mainBuildingMenu->activeSelf());
  for (ObjectField hidden : {&UIManager::tutorialMenu, &UIManager::shopMenu, &UIManager::gameMenu,
                             &UIManager::gameOverMenu, &UIManager::gameCompletedMenu, &UIManager::developerOptionsMenu,
                             &UIManager::mapMenu, &UIManager::settingsMenu, &UIManager::battleQuestMenu,
                             &UIManager::battleQuestGameOver, &UIManager::battleQuestMap, &UIManager::errorMenu,
                             &UIManager::Panel_RateUs, &UIManager::menu_Speedometr, &UIManager::menu_LifetimeUpgrade,
                             &UIManager::menu_NewDetail, &UIManager::menu_RewardedShopItems,
                             &UIManager::menu_FreeShopItem, &UIManager::panelLocker})
    EXPECT_FALSE((ui->*hidden)->activeSelf());
  // Garage and card strip are alternatives: at level 12 the strip is active and the garage is
  // hidden, while at level 10 it is the other way round.
  EXPECT_FALSE(ui->garageUI->activeSelf()) << "the strip shows from the items-panel level on";
  EXPECT_TRUE(ui->itemsPanelScrollRect->gameObject()->activeInHierarchy());

  // The win screen's Claim shows what it pays: the plain reward, or in the tutorial the needle's
  // multiple of it.
  RewardMultiplier* bar = ui->gameCompletedMenu->GetComponent<RewardMultiplier>();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->anim);
  eng::Transform* claim = ui->menu_Speedometr->transform().Find("Body/Claim Button/Coin Text");
  ASSERT_NE(claim, nullptr);
  ui->gameCompletedMenu->SetActive(true);
  ui->menu_Speedometr->SetActive(true);
  // A value set by hand, so the two label checks can be told apart: with the tutorial flag off the
  // label must ignore 300 and show rewardCoin, and with it on it must show 300.
  bar->currentCoin = 300;
  f.Frames(1);
  EXPECT_EQ(claim->gameObject()->GetComponent<eng::ui::Text>()->text, std::to_string(Vornik::GameManager::Instance()->rewardCoin));
  // The animator's bool doubles as the switch between the two amounts, so no tutorial level has to
  // be loaded.
  ui->anim_Speedometr->SetBool(UIManager::kIsTutorialBool, true);
  f.Frames(1);
  EXPECT_EQ(claim->gameObject()->GetComponent<eng::ui::Text>()->text, "300");
}

// The play scripts tap these screen points (bottom-left origin, 1080 x 2340).
TEST_F(ScreenLayout, TheButtonsThePlayScriptsTapStandWhereTheyTap) {
  Start(12);
  // Screens that never share the display in play are opened together here; that does no harm
  // because only the rectangles are read and nothing is pressed.
  Show(ui->gameOverMenu);
  Show(ui->gameCompletedMenu);
  for (const auto* panel : {&ui->menu_Speedometr, &ui->menu_FreeShopItem, &ui->menu_RewardedShopItems,
                            &ui->menu_NewDetail})
    Show(*panel);
  Show(ui->mapMenu);
  Show(ui->gameMenu);
  f.Frames(30);  // the panels' entries have played out
  const struct {
    const char* path;
    eng::Vector2 tap;
  } buttons[] = {
      {"Build Screen/Safe Area/Banner Room/Fight Button", {540, 968}},
      {"Lose Screen/Safe Area/Banner Room/Body/Try Again Button", {540, 870}},
      {"Win Screen/Safe Area/Banner Room/Reward Bar Panel/Body/Claim Button", {540, 870}},
      {"Win Screen/Safe Area/Banner Room/Free Item Panel/Body/Continue Button", {540, 870}},
      {"Win Screen/Safe Area/Banner Room/Rewarded Item Panel/Body/Get It Button", {540, 870}},
      {"Win Screen/Safe Area/Banner Room/New Part Panel/Body/Get Button", {540, 870}},
      {"Map Screen/Safe Area/Banner Room/Next Button", {540, 400}},
      {"Fight Screen/Safe Area/Banner Room/Reload Button", {970, 2245}},
  };
  // The tap must fall inside the button's rectangle, and the button must be at least 120 high, so
  // a small shift of the layout does not at once make a script miss.
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.path);
    const auto* rect = Shown<eng::ui::RectTransform>(b.path);
    ASSERT_NE(rect, nullptr);
    EXPECT_TRUE(rect->ContainsWorldPoint(b.tap));
    EXPECT_GE(rect->WorldRect().height, 120);
  }
}

// Dragging on the grid and pressing buttons share one finger, so a point on a button must not
// count as free for the grid. The test asks the input system's own area list about three points of
// each button on both build screens.
TEST_F(ScreenLayout, NoPressableRectangleOfTheBuildScreensLetsAFingerThroughToTheGrid) {
  Start(12);
  ui->BottomUIAnimCTRL->SetTrigger(UIManager::kIdleUpgradeTrigger);
  Show(ui->tutorialMenu);
  // The bar settles somewhere between 0.3 and 0.6 s after its trigger, as the bottom bar's own
  // test shows; earlier, the buttons would still be moving.
  f.Seconds(0.6);
  // Once the bar has settled and its gates have run, every button it may show is shown.
  for (const auto* button :
       {&ui->ResetGridItemsButton, &ui->BattleMenuButton, &ui->ShopMenuButton, &ui->UpgradeItemsOpenButton})
    (*button)->gameObject()->SetActive(true);
  f.Frames(1);
  const auto* touch = Vornik::VornInput::InputSystem::Instance();
  ASSERT_NE(touch, nullptr);
  const Vornik::VornInput::UIAreaList* areas = touch->TouchableAreaProperty->uiAreas.Get();
  ASSERT_NE(areas, nullptr);
  const eng::Camera* camera = areas->currentCamera.Get();
  ASSERT_NE(camera, nullptr);
  // Counting guards the loop: if the search found no buttons, the inner checks would not run and
  // the test would pass without having looked at anything.
  int checked = 0;
  for (const eng::Handle<eng::Object>* screen : {&ui->mainBuildingMenu, &ui->tutorialMenu})
    for (eng::ui::Button* button : (*screen)->GetComponentsInChildren<eng::ui::Button>()) {
      // The upgrade open and close buttons share a place, and the one out of use is scaled to 0,
      // so it has no area to test.
      if (button->transform()->lossyScale().x < 0.5f) continue;  // swapped away by the bar's animation
      const eng::Rect r = button->GetComponent<eng::ui::RectTransform>()->WorldRect();
      // The centre and two opposite corners, each 4 px inside the edge, catch an area that is
      // registered too small or shifted, without depending on how the exact border counts.
      for (const eng::Vector2 p : {r.center(), eng::Vector2(r.xMin() + 4, r.yMin() + 4), eng::Vector2(r.xMax() - 4, r.yMax() - 4)}) {
        // The area list works in shares of the camera's picture, not pixels: on a width of 1080
        // the point x 540 becomes 0.5.
        const eng::Vector2 viewport(p.x / static_cast<float>(camera->pixelWidth()),
                                    p.y / static_cast<float>(camera->pixelHeight()));
        EXPECT_FALSE(areas->CheckAreaIsFree(viewport)) << button->gameObject()->name << " at " << p.x << "," << p.y;
      }
      // Part cards are tested like the other buttons but not counted, so the expected number does
      // not depend on how many cards the strip holds.
      if (!button->GetComponent<UIGameItem>()) ++checked;
    }
  // Besides the cards: both fight buttons, the return and random-preset buttons and the bar's
  // shop, upgrade, battle and settings buttons.
  EXPECT_EQ(checked, 8);
}

// Walks out of the build screen and back through each button. Every trip must end on the build
// screen again, since the next one starts from there.
TEST_F(ScreenLayout, TheMenuButtonsReachTheirMoves) {
  Start(12);
  auto shown = [&](const eng::Handle<eng::Object>& screen) { return screen->activeSelf(); };
  Press("Build Screen/Safe Area/Banner Room/Bottom Bar/Bar Body/Buttons/Shop Button");
  EXPECT_TRUE(shown(ui->shopMenu));
  EXPECT_FALSE(shown(ui->mainBuildingMenu));
  Press("Shop Screen/Safe Area/Banner Room/Back Button");
  EXPECT_TRUE(shown(ui->mainBuildingMenu));
  EXPECT_FALSE(shown(ui->shopMenu));

  Press("Build Screen/Safe Area/Banner Room/Bottom Bar/Bar Body/Buttons/Settings Button");
  EXPECT_TRUE(shown(ui->settingsMenu));
  Press("Settings Screen/Safe Area/Banner Room/Back Button");
  EXPECT_TRUE(shown(ui->mainBuildingMenu));

  // Shown by hand, so that the press does not depend on whether this level offers the battle
  // button.
  ui->BattleMenuButton->gameObject()->SetActive(true);
  Press("Build Screen/Safe Area/Banner Room/Bottom Bar/Bar Body/Buttons/Battle Button");
  EXPECT_TRUE(shown(ui->battleQuestMap));
  EXPECT_TRUE(shown(ui->mainBuildingMenu)) << "the quest map is no main screen";
  Press("Battle Quest Map/Safe Area/Banner Room/Back Button");
  EXPECT_FALSE(shown(ui->battleQuestMap));

  struct Menu {
    std::string name;
    std::function<void()> open;
    std::string back;
  };
  // These two are opened through the manager's calls, so the test covers their way back and not a
  // button that leads in.
  const std::vector<Menu> menus{
      {"developer", [this] { ui->OpenDeveloperOptionsMenu(); }, "Developer Screen/Safe Area/Banner Room/Back Button"},
      {"quest build", [this] { ui->OpenBattleQuestMenu(); }, "Battle Quest Screen/Safe Area/Banner Room/Back Button"}};
  for (const Menu& m : menus) {
    SCOPED_TRACE(m.name);
    m.open();
    f.Frames(1);
    EXPECT_FALSE(shown(ui->mainBuildingMenu));
    Press(m.back);
    EXPECT_TRUE(shown(ui->mainBuildingMenu));
  }
  // The loop leaves the build screen open; without closing it, the last check would already hold
  // before the Back button was pressed.
  ui->CloseAllMenus();
  Show(ui->battleQuestGameOver);
  Press("Battle Quest Lose Screen/Safe Area/Banner Room/Back Button");
  EXPECT_TRUE(shown(ui->mainBuildingMenu));
}

TEST_F(ScreenLayout, TheSoundSwitchTurnsTheSoundsOffAndOn) {
  Start(12);
  Show(ui->settingsMenu);
  f.Frames(1);
  auto* sound = Shown<eng::ui::Toggle>("Settings Screen/Safe Area/Banner Room/Card/Sound Row/Switch");
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->isOn());
  // SetIsOn tells its listeners, which is what carries the change to the sound manager;
  // SetIsOnWithoutNotify, used in the knob test, would leave the sounds as they were.
  sound->SetIsOn(false);
  EXPECT_FALSE(Vornik::SoundManager::IsSoundsEnable());
  sound->SetIsOn(true);
  EXPECT_TRUE(Vornik::SoundManager::IsSoundsEnable());
}

// Next on the map and the fight's reload button both fade out into a new load of the level.
TEST_F(ScreenLayout, MapNextAndTheFightsReloadStartTheLevelAgain) {
  // Each button gets a run of its own, because the first press already replaces the scene that
  // holds the second button.
  for (const char* path : {"Map Screen/Safe Area/Banner Room/Next Button", "Fight Screen/Safe Area/Banner Room/Reload Button"}) {
    SCOPED_TRACE(path);
    Start(12);
    Show(ui->mapMenu);
    Show(ui->gameMenu);
    f.Frames(1);
    Press(path);
    // Read one frame after the press, while the fade is still running; two seconds later it has
    // ended and the flag would no longer show that the button started it.
    EXPECT_TRUE(SceneTransition::isFadeOut);
    f.Seconds(2);
    // Still level 12: both buttons load the saved level again and do not move it on.
    EXPECT_EQ(Vornik::GameManager::Instance()->LevelLabelText(), "Level 12");
    f.NewRun();
  }
}

// A quest win lets the claim through without a fight; the tutorial's claim pays the needle's multiple.
TEST_F(ScreenLayout, TheClaimPaysThePlainRewardOrInTheTutorialTheMultipliedOne) {
  // With 50 coins saved and a multiplier of 3, a reward of 100 would leave 150 on a level and 350
  // in the tutorial.
  for (const bool tutorial : {false, true}) {
    SCOPED_TRACE(tutorial ? "tutorial" : "level");
    Start(12, 50);
    Show(ui->gameCompletedMenu);
    Show(ui->menu_Speedometr);
    f.Frames(1);
    ui->anim_Speedometr->SetBool(UIManager::kIsTutorialBool, tutorial);
    // Set right before the press with no frame between, since the moving needle writes this value
    // whenever it enters a zone.
    RewardMultiplier::Instance()->MultiplierValue = 3;
    BattleQuestManager::IsQuestEnable = true;
    const int reward = Vornik::GameManager::Instance()->rewardCoin;
    Press("Win Screen/Safe Area/Banner Room/Reward Bar Panel/Body/Claim Button");
    EXPECT_EQ(JsonDataSaveLoadManager::GameData->CoinData.Coin, 50 + (tutorial ? 3 * reward : reward));
    // The flag is static and outlives the scene, so it is put back by hand before the next pass.
    BattleQuestManager::IsQuestEnable = false;
    f.NewRun();
  }
}

// Compares two accounts of the needle: the multiplier its animation announces and the zone its
// position lies in. They must agree at each event, and the order of events must be one sweep there
// and back.
TEST_F(ScreenLayout, TheNeedleNamesEachZoneItEntersBothWays) {
  Start(12);
  Show(ui->gameCompletedMenu);
  Show(ui->menu_Speedometr);
  eng::Animator* needle = ui->gameCompletedMenu->GetComponent<RewardMultiplier>()->anim.Get();
  ASSERT_NE(needle, nullptr);
  // The handler runs in the middle of a frame, so values wait in pending until the frame is over
  // and the needle's position is final; named keeps them in order.
  std::vector<float> named, pending;
  needle->AddEventHandler(ui, RewardMultiplier::kZoneEvent, [&](float value) { pending.push_back(value); });
  const eng::Transform* tip = needle->transform()->Find(Animators::kNeedle);
  ASSERT_NE(tip, nullptr);
  for (int frame = 0; frame < 138; ++frame) {  // 2.3 s: once across and back, short of the next pass
    f.Frames(1);
    for (float value : pending) {
      // The zone under the needle once the frame has moved it.
      const float x = tip->localPosition().x;
      // Positions are measured from the bar's middle, so half its width is added before dividing.
      // With five zones, x 0 gives 2.5 and is cut to zone 2, the middle one; the far right end
      // gives 5, which the clamp brings back to zone 4.
      const int zone = std::clamp(static_cast<int>((x + Animators::kZoneWidth * Animators::kZoneCount / 2) /
                                                   Animators::kZoneWidth),
                                  0, Animators::kZoneCount - 1);
      EXPECT_EQ(value, Animators::kZoneMultipliers[zone]) << "at x " << x;
      named.push_back(value);
    }
    pending.clear();
  }
  // Five zones on the way across and four on the way back: the needle turns inside the last zone,
  // which is not entered anew, so the closing 2 is the first zone reached again.
  EXPECT_EQ(named, (std::vector<float>{2, 3, 5, 3, 2, 3, 5, 3, 2}));
  // The multiplier that a claim would use is the one from the last event.
  EXPECT_EQ(RewardMultiplier::Instance()->MultiplierValue, 2);
}

// Follows the bar by its events as well as its positions, because other code waits for those
// events: each must come once per move, and not before the bar stands still.
TEST_F(ScreenLayout, TheBottomBarSettlesIntoPlaceAndSwapsItsUpgradeButtons) {
  Start(12);
  eng::Animator* bar = ui->BottomUIAnimCTRL.Get();
  int idle = 0, openIdle = 0, closed = 0;
  bar->AddEventHandler(ui, UIManager::kIdleAnimationEvent, [&] { ++idle; });
  bar->AddEventHandler(ui, UIManager::kPanelOpenIdleAnimationEvent, [&] { ++openIdle; });
  bar->AddEventHandler(ui, UIManager::kPopupUpgradePanelCloseEvent, [&] { ++closed; });
  const eng::Transform* body = bar->transform()->Find(Animators::kBarBody);
  const eng::Transform* open = ui->UpgradeItemsOpenButton->transform();
  const eng::Transform* close = ui->UpgradeItemsCloseButton->transform();

  bar->SetTrigger(UIManager::kIdleUpgradeTrigger);
  f.Seconds(0.3);
  // Summing the counters checks both events at once; 0.3 s is still inside the move.
  EXPECT_EQ(idle + openIdle, 0) << "not before the bar has settled";
  f.Seconds(0.3);
  EXPECT_EQ(idle, 1);
  EXPECT_EQ(openIdle, 1);
  EXPECT_NEAR(body->localPosition().y, 0, 0.01f);
  EXPECT_NEAR(open->localScale().x, 1, 0.01f);
  EXPECT_NEAR(close->localScale().x, 0, 0.01f);

  // The two bools are set as opposites, one for each direction of the swap; the open button
  // shrinks to 0 while the close button grows to 1.
  bar->SetBool(UIManager::kShowUpgradeBool, true);
  bar->SetBool(UIManager::kDisableUpgradeBool, false);
  f.Seconds(0.4);
  EXPECT_NEAR(open->localScale().x, 0, 0.01f);
  EXPECT_NEAR(close->localScale().x, 1, 0.01f);
  EXPECT_EQ(closed, 0);

  bar->SetBool(UIManager::kShowUpgradeBool, false);
  bar->SetBool(UIManager::kDisableUpgradeBool, true);
  f.Seconds(0.4);
  EXPECT_NEAR(open->localScale().x, 1, 0.01f);
  EXPECT_NEAR(close->localScale().x, 0, 0.01f);
  // The close event belongs to the way back alone: it was still 0 after the panel opened.
  EXPECT_EQ(closed, 1);

  // The tutorials' idle, twice in a row: each settles and calls back once.
  for (int expected : {2, 3}) {
    // The counter goes on from the 1 of the first idle, so the two rounds must bring it to 2 and
    // 3; a trigger that was swallowed or fired twice would show here.
    bar->SetTrigger(UIManager::kIdlePanelTrigger);
    f.Seconds(0.6);
    EXPECT_EQ(idle, expected);
  }
  // The panel's plain idle raises the idle event but not the panel-open one, which keeps its count
  // from the first trigger.
  EXPECT_EQ(openIdle, 1);
}

TEST_F(ScreenLayout, GainsAddUpInOnePlusLabelThatPlaysOutAndRewritesTheBalance) {
  Start(12, 1234);
  // A text that no balance could produce, so the test can see the exact moment the label rewrites
  // it.
  ui->coinTMP->text = "stale";
  AddCoinUI* label = ui->addCoinUIPrefab(ui->coinTMP->transform()->parent());
  ASSERT_NE(label, nullptr);
  const eng::Handle<AddCoinUI> alive(label);
  label->SetCoinText(10);
  f.Seconds(0.5);
  // A second gain while the label is still up adds to it, 10 + 10 = 20, and brings no second
  // label. The label is alive 1.2 s after this call and gone by 2.2 s.
  label->SetCoinText(10);
  EXPECT_EQ(label->coinTMP->text, "+20");
  f.Seconds(1.2);
  ASSERT_TRUE(alive) << "still rising";
  EXPECT_EQ(ui->coinTMP->text, "stale");
  f.Seconds(1);
  EXPECT_FALSE(alive);
  // The saved balance, not 1254: the label shows gains, and whoever pays them changes the balance.
  EXPECT_EQ(ui->coinTMP->text, "1234");
}

// The saved level moves on and the map catches up with it at the next start of the scene, as
// after wins: each time it opens, the map screen shows the map's chapter, and the current level's
// slot in it when the level lies there.
TEST_F(ScreenLayout, TheMapShowsTheChapterOfTheCurrentLevelEachTimeItOpens) {
  Start(12);
  auto* view = ui->mapMenu->GetComponent<MapScreenView>();
  ASSERT_NE(view, nullptr);
  auto* map = MapManager::Instance();
  ASSERT_NE(map, nullptr);
  // A reference into the live save, so assigning to it moves the level on without loading the
  // scene again.
  auto& level = JsonDataSaveLoadManager::GameData->CurrentLevelData->LevelNO;
  // A slot is the level less the chapter's first level: 12 - 11 = 1 and 20 - 11 = 9, while 21
  // opens the next chapter at slot 0. Level 0 lies in no slot, so the map stays at chapter 3 from
  // the row before and the marker hides.
  const struct {
    int level, entry;
    const char* title;
    int currentSlot;
  } rows[] = {{12, 11, "CHAPTER 2", 1}, {20, 11, "CHAPTER 2", 9}, {21, 21, "CHAPTER 3", 0}, {0, 21, "CHAPTER 3", -1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.level);
    level = row.level;
    map->Setup();
    // The view refreshes when its screen is opened, so the screen is closed first to make the next
    // line a real opening.
    ui->mapMenu->SetActive(false);
    ui->mapMenu->SetActive(true);
    EXPECT_EQ(view->EntryLevelNo(), row.entry);
    EXPECT_EQ(view->title->text, row.title);
    for (int slot = 0; slot < ChapterData::kLevelCount; ++slot)
      EXPECT_EQ(view->nodes[static_cast<size_t>(slot)].number->text, std::to_string(row.entry + slot));
    EXPECT_EQ(view->currentMarker->activeSelf(), row.currentSlot >= 0);
    if (row.currentSlot >= 0) {
      const auto& current = view->nodes[static_cast<size_t>(row.currentSlot)].face;
      EXPECT_EQ(view->currentMarker->transform().position(), current->transform()->position());
      EXPECT_EQ(current->color, Vornik::QV::Screens::Style::kGold);
    }
  }
  // Done, ahead, bonus and boss levels each read differently.
  level = 22;
  // Setup is not called this time, so the map stays at entry 21: level 22 is slot 1, slot 0 is
  // done and slot 2 lies ahead.
  ui->mapMenu->SetActive(false);
  ui->mapMenu->SetActive(true);
  const auto colour = [&](int slot) { return view->nodes[static_cast<size_t>(slot)].face->color; };
  EXPECT_NE(colour(0), colour(2));
  EXPECT_NE(colour(2), colour(MapScreenView::kBonusSlot));
  EXPECT_NE(colour(2), colour(MapScreenView::kBossSlot));
  EXPECT_NE(colour(MapScreenView::kBonusSlot), colour(MapScreenView::kBossSlot));
}

// Each load shows the level's view of the strip, the garage before the items-panel level and the
// cards from it, and no upgrade button before its level, from the first frame the fade uncovers.
TEST_F(ScreenLayout, EveryLoadUncoversTheLevelsOwnBottomPanel) {
  // The rows stand on both sides of the change: 10 is the last level with the garage, 11 the first
  // with the cards.
  const struct {
    int level;
    bool cards;
  } rows[] = {{3, false}, {10, false}, {11, true}, {12, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.level);
    Vornik::JsonData saved;
    saved.CurrentLevelData = Vornik::LevelData(row.level, row.level, 0);
    ASSERT_TRUE(DataSaveLoad::SaveIntoJsonFile(saved, "Game_data"));
    Vornik::RegisterGame(*f.world, {true});
    // Start would run on past the moment in question, so this steps frame by frame and stops at
    // the first one where the fade-in runs. The cap of 600 frames keeps a load that never gets
    // there from hanging the test.
    for (int frame = 0; frame < 600 && !(f.ActiveScene() == Vornik::kGameSceneName && SceneTransition::isFadeIn); ++frame)
      f.Frames(1);
    ASSERT_TRUE(SceneTransition::isFadeIn) << "the game scene's fade-in began";
    ui = UIManager::Instance();
    EXPECT_EQ(ui->itemsPanelScrollRect->gameObject()->activeSelf(), row.cards);
    EXPECT_EQ(ui->garageUI->activeSelf(), !row.cards);
    EXPECT_FALSE(ui->UpgradeItemsOpenButton->gameObject()->activeInHierarchy());
    f.NewRun();
  }
}

// At the level of the return button, a part dragged from its card onto the grid by hand brings
// the button that sends the parts back.
TEST_F(ScreenLayout, APartDraggedOntoTheGridAtLevelTwelveBringsTheReturnButton) {
  // Touches, drag state and the input system's statics are shared by the whole process, so
  // leftovers of another test are cleared before the finger goes down.
  eng::Input::Reset();
  eng::ui::EventSystem::Reset();
  Vornik::VornInput::InputSystem::ResetStatics();
  eng::InputModule input(*f.world);
  // The module is a local object that the world merely refers to, so it is removed again before
  // the test ends.
  f.world->AddModule(&input);
  Start(12);
  f.Seconds(1);  // the bottom bar has settled
  GridSystem* grid = GridSystem::Instance();
  ItemsPanel* strip = Vornik::QV::Manager::LevelManager::Instance()->CurrentItemsPanel.Get();
  ASSERT_TRUE(grid && strip);
  // The count of 1 is the body already on the grid; the dropped wheel must make it 2.
  ASSERT_EQ(grid->GetItemsCount(), 1);
  EXPECT_FALSE(ui->ResetGridItemsButton->gameObject()->activeSelf());

  auto finger = [&](eng::InputEvent::Kind kind, eng::Vector2 at) {
    // One event per frame, at whole pixels, so each step of the drag is seen by a frame of its
    // own.
    eng::Input::PushEvent({kind, 0, eng::Vector2(std::round(at.x), std::round(at.y)), eng::KeyCode::None});
    f.Frames(1);
  };
  using K = eng::InputEvent::Kind;
  const eng::Vector2 card = strip->UISelectionItems[0]->GetComponent<eng::ui::RectTransform>()->WorldRect().center();
  const float cell = grid->grid->GetCellSize();
  // Half a cell is added to aim at the middle of cell (2, 1); its corner could round into a
  // neighbour.
  const eng::Vector3 world = grid->grid->GetWorldPositionByXYCoordinate(2, 1) + eng::Vector3(cell, cell, 0) * 0.5f;
  const eng::Vector3 screen = eng::Camera::main()->WorldToScreenPoint(world);
  const eng::Vector2 free(screen.x, screen.y);
  // Two pixels beyond the distance at which a press becomes a drag, so the first move is sure to
  // start one.
  const float threshold = eng::ui::EventSystem::dragThreshold() + 2;
  finger(K::FingerDown, card);
  finger(K::FingerMove, card + eng::Vector2(0, threshold));
  // The drag first leaves the card straight upwards and only then heads for the cell in eight
  // equal steps, the way a hand would, not in one jump.
  finger(K::FingerMove, card + eng::Vector2(0, threshold + 25));
  for (int i = 1; i <= 8; ++i) finger(K::FingerMove, card + (free - card) * (static_cast<float>(i) / 8));
  finger(K::FingerMove, free);
  finger(K::FingerUp, free);
  f.Seconds(0.5);
  ASSERT_EQ(grid->GetItemsCount(), 2) << "the wheel stands under the body";
  EXPECT_TRUE(ui->ResetGridItemsButton->gameObject()->activeInHierarchy());
  f.world->RemoveModule(&input);
  eng::Input::Reset();
  Vornik::VornInput::InputSystem::ResetStatics();
}

// Every switch of the settings shows one knob, on its side, whichever way it is set.
TEST_F(ScreenLayout, EachSettingsSwitchShowsOneKnob) {
  Start(12);
  Show(ui->settingsMenu);
  for (const char* row : {"Sound Row", "Vibration Row", "Frame Rate Row"}) {
    SCOPED_TRACE(row);
    auto* toggle = Shown<eng::ui::Toggle>(std::string("Settings Screen/Safe Area/Banner Room/Card/") + row + "/Switch");
    ASSERT_NE(toggle, nullptr);
    // Off, on and off again, so both changes are drawn and not just the state the switch started
    // in.
    for (const bool on : {false, true, false}) {
      toggle->SetIsOnWithoutNotify(on);
      f.Frames(1);
      int knobs = 0;
      // A std::function because the lambda has to call itself for the children, which an auto
      // lambda cannot do by its own name.
      std::function<void(const eng::Transform&)> count = [&](const eng::Transform& t) {
        const auto* image = t.gameObject()->GetComponent<eng::ui::Image>();
        // A knob counts only if it would be drawn: its image is enabled and it and its parents are
        // active. Two would mean the old side was left on, none that both were off.
        if (image && image->enabled() && t.gameObject()->activeInHierarchy() &&
            t.gameObject()->name.find("Knob") != std::string::npos)
          ++knobs;
        for (const eng::Transform* child : t.children()) count(*child);
      };
      count(*toggle->transform());
      EXPECT_EQ(knobs, 1) << (on ? "on" : "off");
    }
  }
}

// The build screen names the level's opponent as its record has it.
TEST_F(ScreenLayout, TheBuildScreenNamesTheLevelsOpponent) {
  Start(12);
  const auto* enemies = Vornik::QV::Manager::EnemyManager::Instance();
  ASSERT_NE(enemies, nullptr);
  const eng::ui::Text* label = enemies->MonsterNameTMP.Get();
  ASSERT_NE(label, nullptr);
  // Without this, an empty name and an empty label would match and the next check would prove
  // nothing.
  EXPECT_FALSE(enemies->CurrentEnemyData.EnemyName.empty());
  EXPECT_EQ(label->text, enemies->CurrentEnemyData.EnemyName);
  EXPECT_TRUE(label->gameObject()->activeInHierarchy());
  bool onBuildScreen = false;
  // Climbs from the label to the root, since the label may sit at any depth below the build
  // screen.
  for (const eng::Transform* t = label->transform(); t; t = t->parent())
    onBuildScreen = onBuildScreen || t->gameObject() == ui->mainBuildingMenu.Get();
  EXPECT_TRUE(onBuildScreen);
}

}  // namespace
