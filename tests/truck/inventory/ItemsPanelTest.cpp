// The inventory strip of the build screen in the real "Game" scene: its layout and page dots, the
// card drag that becomes a part or a scroll (driven by finger events through the interface), the
// count a destroyed part gives back, the links to parts and their clean-up, and the scroll hand.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/truck/TruckFixture.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Storage.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Selectable.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/LevelManager.hpp"
#include "foundation/SceneComposer.hpp"
#include "screens/SceneTransition.hpp"
#include "screens/VornTutorialManager.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/input/InputSystem.hpp"
#include "truck/inventory/ItemsPanel.hpp"
#include "truck/inventory/PanelDataManager.hpp"
#include "truck/build/SavedGame.hpp"
#include "truck/inventory/UIGameItem.hpp"

namespace {

using eng::Vector2;
using T = GameItemTypeEnum;
using Vornik::QV::Manager::LevelManager;
using Vornik::Tutorial::VornTutorialManager;
using Vornik::VornInput::InputSystem;

// Plays the inventory strip inside the loaded game scene and checks the cards, the grid and the
// saved record together. A test starts with StartAtLevel, which replaces the game data, loads the
// scene and returns the strip; a later scene load makes that pointer and the card references
// stale. Finger events then go through the interface one frame at a time, and a card drag ends as
// a part held by the grid or as a scroll. Input, tutorial and fade state is static, so the fixture
// clears it around each test.
class ItemsPanelTest : public trucktest::TruckFixture {
 protected:
  // The input module is a member built on the base fixture's world, so it already exists when this
  // body registers its address. The resets come first so that no finger or tracked touch from an
  // earlier test reaches the new world.
  ItemsPanelTest() {
    eng::Input::Reset();
    eng::Screen::Reset();
    eng::ui::EventSystem::Reset();
    InputSystem::ResetStatics();
    // Before the scene's first canvas, so the interface reads the touches of the same frame.
    world->AddModule(&input);
    // The callback captures this fixture and writes to its log, so the returned id must be kept
    // for removal before the fixture goes.
    logId = eng::Log::AddListener([this](eng::LogLevel, const std::string& line) { log.push_back(line); });
  }
  // The members die after this body but before the base fixture's world. The log listener and the
  // module must therefore be unhooked here, or the logger and the world would keep pointers to
  // destroyed objects.
  ~ItemsPanelTest() override {
    eng::Log::RemoveListener(logId);
    world->RemoveModule(&input);
    Vornik::SceneComposer::Clear();  // a test may add a builder of its own
    eng::Input::Reset();
    InputSystem::ResetStatics();
    VornTutorialManager::IsTutorialLive = false;
    SceneTransition::isFadeIn = SceneTransition::isFadeOut = false;
  }

  // A fresh game scene at a level: on the default inventory the strip shows Wheel x4, Gun x1, Block x4.
  ItemsPanel* StartAtLevel(int levelNo) {
    // Puts a default record in place of the current one, so counts saved by an earlier start in
    // the same test do not carry over. APartOutlivingItsStripNeverCallsIntoIt needs this: its
    // second start must find four wheels again.
    Vornik::JsonDataSaveLoadManager::GameData.emplace();
    SetLevel(levelNo);
    Vornik::RegisterGameScenes();
    SceneTransition::isFadeIn = SceneTransition::isFadeOut = false;
    world->LoadSceneNow(Vornik::kGameSceneName);
    Seconds(1.2);  // the fade-in covers the screen and takes its touches
    LevelManager* levels = LevelManager::Instance();
    // Gives null when the scene has no level manager or the manager has no current panel, which is
    // why callers assert on the result before using it.
    return levels ? levels->CurrentItemsPanel.Get() : nullptr;
  }

  // One finger event through the interface; the touch input follows the same finger.
  void Finger(eng::InputEvent::Kind kind, Vector2 at, int64_t source = 0) {
    // Written by hand because the touch input does not take a touch that begins on the strip,
    // while the code under test still reads this static position. It is set before the frame runs
    // so both see the same point.
    InputSystem::FingerPosition = at;
    eng::InputEvent e;
    e.kind = kind;
    e.id = source;
    e.position = at;
    eng::Input::PushEvent(e);
    // Each event gets a frame of its own, so a press, a move and a lift are never merged into one
    // update.
    Frames(1);
  }
  // Down on the card, up past the drag threshold (the card's drag begins), then `rise` pixels more.
  void DragUp(const UIGameItem& card, float rise, int64_t source = 0) {
    const Vector2 centre = card.GetComponent<eng::ui::RectTransform>()->WorldRect().center();
    const Vector2 at(std::round(centre.x), std::round(centre.y));  // touches come in whole pixels
    // Two pixels past the threshold make sure the first move starts the drag. The second move then
    // adds just the rise: with a rise of 10 the finger ends threshold + 12 pixels above the card's
    // centre.
    const float begin = eng::ui::EventSystem::dragThreshold() + 2;
    Finger(eng::InputEvent::Kind::FingerDown, at, source);
    Finger(eng::InputEvent::Kind::FingerMove, at + Vector2(0, begin), source);
    Finger(eng::InputEvent::Kind::FingerMove, at + Vector2(0, begin + rise), source);
  }

  // Makes n entries whose types run through the values 1 to 23 and then repeat: index 22 gives 23
  // and index 23 gives 1 again. Value 0 is never used, and the fields not set here keep their
  // defaults.
  static std::vector<GamePanelButtonData> Entries(int n) {
    std::vector<GamePanelButtonData> out;
    for (int i = 0; i < n; ++i) {
      GamePanelButtonData e;
      e.Type = static_cast<T>(1 + i % 23);
      e.Name = std::string(GameItemTypeName(e.Type));
      out.push_back(e);
    }
    return out;
  }
  // Counts objects by their own active flag; an empty handle adds nothing.
  static int Shown(const std::vector<eng::Handle<eng::Object>>& objects) {
    int n = 0;
    for (const auto& o : objects) n += o && o->activeSelf();
    return n;
  }
  // Reads the saved record, not the card, so a test can tell a count that was merely displayed
  // from one that was stored. A missing entry gives -1, which keeps it apart from a count of zero.
  static int SavedCount(T type) {
    for (const auto& e : SavedGame::Game().Panel.Data)
      if (e.Type == type) return e.CurrentItemsCount;
    return -1;
  }
  // Searches for a piece of text in the lines logged since the fixture was built, scene loading
  // included, as the log is not cleared between steps.
  bool Logged(const std::string& part) const {
    for (const auto& line : log)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  eng::InputModule input{*world};
  std::vector<std::string> log;
  int logId = 0;
};

TEST_F(ItemsPanelTest, TheBuildScreenStripShowsOneCardPerEntryWithIconAndCount) {
  ItemsPanel* strip = StartAtLevel(12);
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->gameObject()->activeSelf());
  EXPECT_FALSE(LevelManager::Instance()->tutorialMenuItemsPanel->gameObject()->activeSelf());
  int shown = 0;
  // The strip owns more cards than there are entries here, so the check counts active cards and
  // not the size of the list.
  for (const auto& card : strip->UISelectionItems) shown += card->gameObject()->activeSelf();
  EXPECT_EQ(shown, 3);
  const struct {
    T type;
    std::string count;
  } expected[] = {{T::Wheel, "x4"}, {T::Gun, "x1"}, {T::Block, "x4"}};
  for (int i = 0; i < 3; ++i) {
    const UIGameItem& card = *strip->UISelectionItems[static_cast<size_t>(i)];
    EXPECT_EQ(card.Index, i);
    EXPECT_EQ(card.CurrentItemType, expected[i].type);
    EXPECT_EQ(card.countTEXT->text, expected[i].count);
    EXPECT_NE(card.itemImage->texture, nullptr) << "card " << i << " has no icon";
    EXPECT_TRUE(card.IsInteractable());
  }
  // Three entries fit on one page, and a single page shows no dots.
  EXPECT_EQ(Shown(strip->dots), 0);
}

TEST_F(ItemsPanelTest, TheStripIsAnInterfaceAreaOfTheTouchInput) {
  Vornik::RegisterGameScenes();
  Vornik::SceneComposer::Add(Vornik::kGameSceneName, 205, "touch input",
                             [](eng::World& w) { w.CreateObject("Input")->AddComponent<InputSystem>(); });
  ItemsPanel* strip = StartAtLevel(12);
  ASSERT_NE(strip, nullptr);
  const InputSystem* touch = InputSystem::Instance();
  ASSERT_NE(touch, nullptr);
  const Vornik::VornInput::UIAreaList* list = touch->TouchableAreaProperty->uiAreas.Get();
  ASSERT_NE(list, nullptr);
  EXPECT_NE(list->currentCamera.Get(), nullptr);
  const auto* definer = strip->GetComponent<Vornik::VornInput::UIAreaDefiner>();
  ASSERT_NE(definer, nullptr);
  // Compares addresses: the list must hold this strip's own definer, not another one with the same
  // bounds.
  EXPECT_TRUE(std::any_of(list->areas.begin(), list->areas.end(), [&](const auto& a) { return a.Get() == definer; }));
  const eng::Rect r = strip->GetComponent<eng::ui::RectTransform>()->WorldRect();
  // The four corner objects carry the rectangle's edges in screen pixels. The width points are
  // checked for x and the height points for y, each within half a pixel.
  EXPECT_NEAR(definer->minWidthPoint->transform().position().x, r.xMin(), 0.5f);
  EXPECT_NEAR(definer->maxWidthPoint->transform().position().x, r.xMax(), 0.5f);
  EXPECT_NEAR(definer->minHeightPoint->transform().position().y, r.yMin(), 0.5f);
  EXPECT_NEAR(definer->maxHeightPoint->transform().position().y, r.yMax(), 0.5f);
}

// A page holds six entries, so the rows sit on both sides of each page boundary: 12 entries make 2
// pages and 13 make 3. With six or fewer there is one page but no dot, which is why dots and pages
// are separate columns.
TEST_F(ItemsPanelTest, PageDotsFollowTheNumberOfEntries) {
  ItemsPanel* strip = StartAtLevel(12);
  ASSERT_NE(strip, nullptr);
  const struct {
    int entries, dots, pages;
  } rows[] = {{6, 0, 1}, {7, 2, 2}, {12, 2, 2}, {13, 3, 3}, {18, 3, 3}, {19, 4, 4}, {24, 4, 4}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.entries) + " entries");
    strip->Setup(Entries(row.entries));
    EXPECT_EQ(Shown(strip->dots), row.dots);
    EXPECT_EQ(ItemsPanel::GetPagesCount(row.entries), row.entries <= 6 ? 1 : row.dots);
    EXPECT_EQ(strip->scrollSnap->pageCount(), row.pages) << "no empty page to turn to";
  }
}

// Asks for five entries more than there are cards. The strip must fill the cards it has and log
// the shortfall, with four dots as for 24 entries, instead of running past the end of its card
// list.
TEST_F(ItemsPanelTest, MoreEntriesThanCardsLaysOutEveryCardAndLogs) {
  ItemsPanel* strip = StartAtLevel(12);
  ASSERT_NE(strip, nullptr);
  const int cards = static_cast<int>(strip->UISelectionItems.size());
  strip->Setup(Entries(cards + 5));
  for (const auto& card : strip->UISelectionItems) EXPECT_TRUE(card->gameObject()->activeSelf());
  EXPECT_EQ(Shown(strip->dots), 4);
  EXPECT_TRUE(Logged("cards for " + std::to_string(cards + 5) + " inventory entries"));
}

// The 10 and 9 pixel rows stand on either side of the rise that makes a part, counted from where
// the drag began. A live step tutorial drops that demand, so a rise of 0 is enough there. Each row
// loads a fresh scene, so counts start at four again.
TEST_F(ItemsPanelTest, AnUpwardCardDragMakesAPartAndAnyOtherDragScrolls) {
  const struct {
    const char* name;
    float rise;
    bool tutorialLive;
    bool cardDisabled;
    bool partAlreadyHeld;
    bool makesPart;
  } rows[] = {
      {"10 px up", 10, false, false, false, true},
      {"9 px up", 9, false, false, false, false},
      {"step tutorial, no rise", 0, true, false, false, true},
      {"card not interactable", 20, false, true, false, false},
      {"a part already held", 20, false, false, true, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    VornTutorialManager::IsTutorialLive = row.tutorialLive;
    ItemsPanel* strip = StartAtLevel(12);
    ASSERT_NE(strip, nullptr);
    UIGameItem& wheel = *strip->UISelectionItems[0];
    if (row.cardDisabled) wheel.Button->interactable = false;
    GridSystem* grid = GridSystem::Instance();
    ASSERT_NE(grid, nullptr);
    if (row.partAlreadyHeld) grid->SetTarget(grid->GetGameItemsOnGrid().front());
    // Taken before the drag: null in most rows, the grid's first part in the last one. The rows
    // that make no part then check that the drag left this target unchanged.
    const GameItem* held = grid->Target.Get();

    DragUp(wheel, row.rise);
    const auto* scroll = strip->itemPanelScrollRaycast->GetComponent<eng::ui::ScrollRect>();
    if (row.makesPart) {
      GameItem* part = wheel.Instance.Get();
      ASSERT_NE(part, nullptr);
      EXPECT_EQ(part->Type, T::Wheel);
      EXPECT_EQ(grid->Target.Get(), part) << "the grid's drag holds the new part";
      EXPECT_EQ(part->UIIndex, 0);
      // Made under the finger, which it follows from then on (lifted towards the camera while it
      // is off the grid).
      const eng::Vector3 at = part->transform()->position();
      EXPECT_EQ(part->StartPoint, eng::Vector3(at.x, at.y, 0));
      EXPECT_EQ(wheel.CurrentItemsCount(), 3);
      EXPECT_EQ(wheel.countTEXT->text, "x3");
      EXPECT_EQ(SavedCount(T::Wheel), 3) << "the entry is saved into the record";
      EXPECT_FALSE(scroll->isDragging());
    } else {
      EXPECT_EQ(wheel.Instance.Get(), nullptr);
      EXPECT_EQ(grid->Target.Get(), held);
      EXPECT_EQ(wheel.CurrentItemsCount(), 4);
      // A held part blocks the scroll as well as the new part; in the other rows without a part
      // the same gesture passes on to the scroll view.
      EXPECT_EQ(scroll->isDragging(), !row.partAlreadyHeld) << "the scroll view takes the gesture over";
    }
    // Lifts the finger where it stands, so the next row does not begin with a touch still down.
    Finger(eng::InputEvent::Kind::FingerUp, InputSystem::FingerPosition);
  }
}

// The finger that makes a part began on the strip, where the touch input does not take touches;
// it must still let the part go wherever it lifts, or the part would hang unseen behind the strip
// until some later touch.
TEST_F(ItemsPanelTest, APartMadeFromACardIsLetGoWhereverItsFingerLifts) {
  ItemsPanel* strip = StartAtLevel(12);
  ASSERT_NE(strip, nullptr);
  UIGameItem& wheel = *strip->UISelectionItems[0];
  GridSystem* grid = GridSystem::Instance();
  ASSERT_NE(grid, nullptr);
  DragUp(wheel, 20);
  ASSERT_NE(grid->Target.Get(), nullptr);
  ASSERT_EQ(wheel.CurrentItemsCount(), 3);

  Finger(eng::InputEvent::Kind::FingerUp, InputSystem::FingerPosition);  // still over the strip
  Seconds(0.6);  // the flight back to the card
  EXPECT_EQ(grid->Target.Get(), nullptr);
  EXPECT_EQ(wheel.Instance.Get(), nullptr) << "the part flew back and is gone";
  EXPECT_EQ(wheel.CurrentItemsCount(), 4);
  // -1 means no finger is tracked, so the lift has also released the touch input.
  EXPECT_EQ(InputSystem::TrackedFingerId, -1);
}

// Below the level from which the grid takes parts, a part drawn out of a card lands nowhere: it
// goes back to its card, and the count with it.
TEST_F(ItemsPanelTest, APartTheGridDoesNotTakeGoesBackToItsCard) {
  ItemsPanel* strip = StartAtLevel(3);
  ASSERT_NE(strip, nullptr);
  ASSERT_FALSE(Vornik::GameManager::Instance()->IsGridLive());
  UIGameItem& wheel = *strip->UISelectionItems[0];
  const int count = wheel.CurrentItemsCount();
  ASSERT_GE(count, 1);
  // Called directly, with no finger down, so the part exists before the touch that will let it go.
  strip->CreateItem(0, &wheel);
  // A handle turns empty when its object is destroyed, so the later check can ask whether the part
  // is gone without touching a dead pointer.
  eng::Handle<GameItem> part(wheel.Instance.Get());
  ASSERT_TRUE(part);
  EXPECT_EQ(wheel.CurrentItemsCount(), count - 1);
  Finger(eng::InputEvent::Kind::FingerDown, Vector2(540, 1400));
  Finger(eng::InputEvent::Kind::FingerMove, Vector2(540, 1500));
  Finger(eng::InputEvent::Kind::FingerUp, Vector2(540, 1500));
  Seconds(0.6);
  EXPECT_FALSE(part) << "flown back to its card";
  EXPECT_EQ(wheel.CurrentItemsCount(), count);
  EXPECT_EQ(SavedCount(T::Wheel), count);
  EXPECT_EQ(GridSystem::Instance()->Target.Get(), nullptr);
}

// One finger already rests on the screen when a second draws a part out of a card: the part goes
// with the finger that drew it, and is put where that one lifts.
TEST_F(ItemsPanelTest, APartGoesWithTheFingerThatDrewIt) {
  ItemsPanel* strip = StartAtLevel(12);
  ASSERT_NE(strip, nullptr);
  GridSystem* grid = GridSystem::Instance();
  ASSERT_NE(grid, nullptr);
  const eng::Camera* camera = InputSystem::Instance()->GetCamera();
  ASSERT_NE(camera, nullptr);
  // Projects a world point to the screen and rounds it to whole pixels, as real touches are.
  auto screenOf = [camera](eng::Vector3 world) {
    const eng::Vector3 p = camera->WorldToScreenPoint(world);
    return Vector2(std::round(p.x), std::round(p.y));
  };
  const Vector2 rest = screenOf({4.5f, 5.5f, 0});  // a free cell far from the body
  Finger(eng::InputEvent::Kind::FingerDown, rest, 1);
  // A second event at the same spot keeps finger 1 down for another frame, so it is already a held
  // finger when finger 2 starts its drag.
  Finger(eng::InputEvent::Kind::FingerMove, rest, 1);
  UIGameItem& wheel = *strip->UISelectionItems[0];
  DragUp(wheel, 20, 2);
  GameItem* part = wheel.Instance.Get();
  ASSERT_NE(part, nullptr);
  const eng::Vector3 cell(1.5f, 1.5f, 0);
  const Vector2 drop = screenOf(cell);
  Finger(eng::InputEvent::Kind::FingerMove, drop, 2);
  // Repeats the position so that finger 2 spends one more frame over the cell before it lifts.
  Finger(eng::InputEvent::Kind::FingerMove, drop, 2);
  Finger(eng::InputEvent::Kind::FingerUp, drop, 2);
  Seconds(0.5);
  EXPECT_EQ(grid->Target.Get(), nullptr);
  // Exact equality works although the finger position was rounded, because the part is put on the
  // cell's own point. Had it followed finger 1, it would stand near (4.5, 5.5).
  EXPECT_EQ(part->GridPoint, cell) << "put under the finger that drew it";
  EXPECT_EQ(part->BeforeGridPoint, cell);
  Finger(eng::InputEvent::Kind::FingerUp, rest, 1);
}

TEST_F(ItemsPanelTest, ADestroyedPartGivesItsCountBackUpToTheMaximum) {
  ItemsPanel* strip = StartAtLevel(12);
  ASSERT_NE(strip, nullptr);
  UIGameItem& wheel = *strip->UISelectionItems[0];
  strip->CreateItem(0, &wheel);
  GameItem* part = wheel.Instance.Get();
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(wheel.CurrentItemsCount(), 3);

  eng::Destroy(part->gameObject());
  // The count comes back through the part's destroy event, so a frame has to pass before it is
  // read.
  Frames(1);
  EXPECT_EQ(wheel.CurrentItemsCount(), 4);
  EXPECT_EQ(wheel.countTEXT->text, "x4");
  EXPECT_EQ(SavedCount(T::Wheel), 4);

  // Index 0 is a card already at its maximum, while -1 and 99 lie outside the card list. None of
  // the three may change a count.
  for (int index : {0, -1, 99}) strip->OnItemDestroyed(index);
  EXPECT_EQ(wheel.CurrentItemsCount(), 4) << "a full card stays full";
  EXPECT_EQ(strip->UISelectionItems[1]->CurrentItemsCount(), 1);
  EXPECT_EQ(strip->UISelectionItems[2]->CurrentItemsCount(), 4);
}

TEST_F(ItemsPanelTest, TakingTheLastPartOfANewTypeDisablesTheCardUntilItComesBack) {
  ItemsPanel* strip = StartAtLevel(12);
  ASSERT_NE(strip, nullptr);
  UIGameItem& gun = *strip->UISelectionItems[1];
  // This is a local copy, so the changed flag reaches the card through WriteData, and SetData then
  // redraws it. The gun has a count of one, which lets a single take empty the card.
  GamePanelButtonData entry = gun.Data();
  entry.HasNotificationIcon = true;
  gun.WriteData(entry);
  gun.SetData();
  EXPECT_TRUE(gun.NotificationICon->activeSelf());
  // A new type shows its notification icon in place of the count; the first take swaps them.
  EXPECT_FALSE(gun.Panel_Count->activeSelf());

  strip->CreateItem(1, &gun);
  ASSERT_NE(gun.Instance.Get(), nullptr);
  EXPECT_FALSE(gun.Data().HasNotificationIcon);
  EXPECT_FALSE(gun.NotificationICon->activeSelf());
  EXPECT_TRUE(gun.Panel_Count->activeSelf());
  EXPECT_EQ(gun.CurrentItemsCount(), 0);
  EXPECT_FALSE(gun.IsInteractable());
  EXPECT_TRUE(gun.bg_Disabled->activeSelf());
  EXPECT_TRUE(gun.btn_GetMore->activeSelf()) << "the last one taken: more are offered";
  GameItem* first = gun.Instance.Get();
  // At zero the call must neither replace the part already made nor push the count below zero.
  strip->CreateItem(1, &gun);
  EXPECT_EQ(gun.Instance.Get(), first) << "an empty card makes nothing";
  EXPECT_EQ(gun.CurrentItemsCount(), 0);

  eng::Destroy(first->gameObject());  // the part comes back to its card
  Frames(1);
  EXPECT_EQ(gun.CurrentItemsCount(), 1);
  EXPECT_FALSE(gun.btn_GetMore->activeSelf()) << "a card with a part left offers no more";
  EXPECT_TRUE(gun.IsInteractable());
}

// Setup may run many times over the same parts, so it must not add a second listener to one. The
// enemy's wheel checks that parts of the other side stay unlinked, and level 0 that nothing is
// linked there.
TEST_F(ItemsPanelTest, SetupLinksThePlayersPartsOnceAndNotAtLevelZero) {
  for (int level : {0, 12}) {
    SCOPED_TRACE("level " + std::to_string(level));
    ItemsPanel* strip = StartAtLevel(level);
    ASSERT_NE(strip, nullptr);
    GameItem* wheel = MakePart(T::Wheel);
    GameItem* enemy = MakePart(T::Wheel);
    enemy->PlayerTYPE = PlayerType::Enemy;
    const auto entries = PanelDataManager::Instance()->GetPanelButtonsData();
    strip->Setup(entries);
    strip->Setup(entries);  // laid out again, as closing the battle-quest panel does
    EXPECT_EQ(enemy->OnItemDestroyed.ListenerCount(), 0);
    if (level == 0) {
      EXPECT_EQ(wheel->OnItemDestroyed.ListenerCount(), 0);
      continue;
    }
    EXPECT_EQ(wheel->OnItemDestroyed.ListenerCount(), 1);
    EXPECT_EQ(wheel->UIIndex, 0);
    UIGameItem& card = *strip->UISelectionItems[0];
    strip->CreateItem(0, &card);
    strip->CreateItem(0, &card);
    // Four less the two taken. The wheel from MakePart did not come out of the card, so it takes
    // nothing off the count.
    EXPECT_EQ(card.CurrentItemsCount(), 2);
    strip->Setup(entries);
    eng::Destroy(card.Instance->gameObject());
    Frames(1);
    // One destroyed part brings 2 to 3; a listener left over from the earlier layout would have
    // counted it twice and given 4.
    EXPECT_EQ(card.CurrentItemsCount(), 3) << "one part gives one back, however often the strip was laid out";
  }
}

TEST_F(ItemsPanelTest, RelinkingReplacesEveryListenerOfThePartsInTheScene) {
  ItemsPanel* strip = StartAtLevel(12);
  ASSERT_NE(strip, nullptr);
  GameItem* block = MakePart(T::Block);
  int stale = 0;
  // Stands for a listener from an earlier link. Relinking must drop it, so the part's destruction
  // leaves the counter at 0.
  block->OnItemDestroyed.AddListener([&](int) { ++stale; });
  strip->SetupOnDestroyEventsOfGridGameItems();
  strip->SetupOnDestroyEventsOfGridGameItems();
  EXPECT_EQ(block->OnItemDestroyed.ListenerCount(), 1);
  // The index is the card's place in the strip, where Block comes third after Wheel and Gun.
  EXPECT_EQ(block->UIIndex, 2);
  eng::Destroy(block->gameObject());
  Frames(1);
  EXPECT_EQ(stale, 0);
}

TEST_F(ItemsPanelTest, APartOutlivingItsStripNeverCallsIntoIt) {
  ItemsPanel* strip = StartAtLevel(12);
  ASSERT_NE(strip, nullptr);
  UIGameItem& wheel = *strip->UISelectionItems[0];
  strip->CreateItem(0, &wheel);
  eng::Handle<GameItem> part(wheel.Instance.Get());
  ASSERT_TRUE(part);
  // Destroys the strip at once, so the listener count is read with the strip gone and the part
  // still alive. Destroying the part afterwards must then call nothing.
  world->DestroyImmediate(strip->gameObject());
  EXPECT_EQ(part->OnItemDestroyed.ListenerCount(), 0);
  world->DestroyImmediate(part->gameObject());

  // A scene load destroys the strip before the parts made from it; no count comes back on the way.
  strip = StartAtLevel(12);
  ASSERT_NE(strip, nullptr);
  strip->CreateItem(0, strip->UISelectionItems[0].Get());
  ASSERT_EQ(SavedCount(T::Wheel), 3);
  // Loads the scene directly and not through StartAtLevel, which would replace the record. The
  // saved 3 survives the load, so a count given back during the teardown would show up as 4.
  world->LoadSceneNow(Vornik::kGameSceneName);
  EXPECT_EQ(SavedCount(T::Wheel), 3);
}

TEST_F(ItemsPanelTest, ASidewaysSwipeOfOnePixelTurnsOnePage) {
  ItemsPanel* strip = StartAtLevel(12);
  ASSERT_NE(strip, nullptr);
  // Thirteen entries make three pages, so the middle one, page 1, has a neighbour on both sides.
  strip->Setup(Entries(13));
  const struct {
    float dx;
    int page;
  } rows[] = {{-1, 2}, {1, 0}, {0.5f, 1}, {-0.5f, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.dx);
    strip->scrollSnap->GoToScreen(1);
    // Acts as the start of a swipe at x = 500. The finger's x less this start decides the turn:
    // 499 gives -1 and goes on to page 2, 501 goes back to page 0, and half a pixel either way
    // stays on page 1.
    strip->scrollStartXPos = 500;
    InputSystem::FingerPosition = Vector2(500 + row.dx, 300);
    strip->GeldiCixdiVarnet();
    Frames(1);
    EXPECT_EQ(strip->scrollSnap->currentPage(), row.page);
  }
}

TEST_F(ItemsPanelTest, TheScrollHandShowsOncePerInstallation) {
  ItemsPanel* strip = StartAtLevel(12);
  ASSERT_NE(strip, nullptr);
  const struct {
    int stored;  // -1: no key
    bool shown;
  } rows[] = {{-1, true}, {3, false}, {1, false}};
  // The rows share one strip, so the second row also shows that the call hides a hand the first
  // row left visible. A stored 1 hides it too: what counts is that the key exists, and each call
  // leaves 3 behind.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.stored);
    eng::Storage::DeleteKey(ItemsPanel::tutorialHand_Key);
    if (row.stored >= 0) eng::Storage::SetInt(ItemsPanel::tutorialHand_Key, row.stored);
    strip->EnableTutorial();
    EXPECT_EQ(strip->tutorialHand->activeSelf(), row.shown);
    EXPECT_EQ(eng::Storage::GetInt(ItemsPanel::tutorialHand_Key), 3);
  }
  // The last row left the key at 3, so a further call with nothing reset keeps the hand hidden.
  strip->EnableTutorial();
  EXPECT_FALSE(strip->tutorialHand->activeSelf());
}

}  // namespace
