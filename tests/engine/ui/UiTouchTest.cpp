#include "UiFixture.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Joystick.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Tween.hpp"

namespace eng::test {
namespace {

using ui::Button;
using ui::EventSystem;
using ui::EventTriggerType;
using ui::PointerEventData;

class UiTouch : public UiFixture {
 protected:
  Button* MakeButton(const std::string& name, float x, float y, int* clicks) {
    Widget<ui::Image>(name, x, y, 200, 200);
    auto* b = root->transform()->Find(name)->gameObject()->AddComponent<Button>();
    b->onClick.AddPersistentListener([clicks] { ++*clicks; });
    return b;
  }
};

TEST_F(UiTouch, AClickReachesTheTopmostWidgetOnly) {
  int a = 0, b = 0;
  MakeButton("lower", 300, 300, &a);
  Button* upper = MakeButton("upper", 350, 300, &b);  // drawn later, so on top where they overlap
  Frames(1);
  Tap({350, 300});
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  Tap({220, 300});
  EXPECT_EQ(a, 1);

  auto* group = upper->gameObject()->AddComponent<ui::CanvasGroup>();
  group->blocksRaycasts = false;  // the upper one lets touches through
  Tap({350, 300});
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
  group->blocksRaycasts = true;
  upper->interactable = false;  // still on top: it takes the touch and does nothing
  Tap({350, 300});
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
  upper->interactable = true;

  // A plain image on top blocks the buttons and the game world alike; one that is not a raycast
  // target does not.
  auto* cover = Widget<ui::Image>("cover", 350, 300, 100, 100);
  Down({350, 300});
  EXPECT_TRUE(EventSystem::IsPointerOverWidget(0));
  EXPECT_TRUE(EventSystem::IsPointerOverWidget());
  Up({350, 300});
  EXPECT_EQ(a + b, 3);
  cover->raycastTarget = false;
  Tap({350, 300});
  EXPECT_EQ(b, 2);
  Down({900, 2000});
  EXPECT_FALSE(EventSystem::IsPointerOverWidget(0));
  Up({900, 2000});

  // Lifted off the button, a press is not a click.
  Down({350, 300});
  MoveTo({600, 300});
  Up({600, 300});
  EXPECT_EQ(b, 2);
  EXPECT_EQ(a, 2);
}

TEST_F(UiTouch, ButtonListenersAndClicksFromCode) {
  int wired = 0, runtime = 0;
  Button* button = MakeButton("fight", 540, 1000, &wired);
  button->onClick.AddListener([&] { ++runtime; });
  button->Press();
  EXPECT_EQ(wired, 1);
  EXPECT_EQ(runtime, 1);
  button->onClick.RemoveAllListeners();  // the game's clean-up keeps what the scene wired
  button->onClick.AddListener([&] { runtime += 10; });
  Tap({540, 1000});
  EXPECT_EQ(wired, 2);
  EXPECT_EQ(runtime, 11);
  button->gameObject()->AddComponent<ui::CanvasGroup>()->interactable = false;
  button->Press();
  Tap({540, 1000});
  EXPECT_EQ(wired, 2);
  Frames(1);
  EXPECT_TRUE(button->targetGraphic->tint == button->colors.disabledColor);
}

TEST_F(UiTouch, PointerTriggersAddedAndClearedAtRunTimeAndADragHandedToAScrollView) {
  // A scroll view with wide content, and a card on it whose trigger is rebuilt at run time.
  auto* view = Widget<ui::Image>("view", 540, 500, 600, 300);
  auto* scroll = view->gameObject()->AddComponent<ui::ScrollRect>();
  ui::RectTransform* content = ui::CreateRect("content", view->transform());
  content->SetAnchors({0, 0}, {0, 1});
  content->SetPivot({0, 0.5f});
  content->SetSizeDelta({1800, 0});
  content->SetAnchoredPosition({0, 0});
  scroll->content = content;
  scroll->vertical = false;
  scroll->inertia = false;
  auto* card = Widget<ui::Image>("card", 100, 150, 150, 150, content->transform());
  auto* trigger = card->gameObject()->AddComponent<ui::EventTrigger>();
  std::vector<std::string> log;
  trigger->Add(EventTriggerType::PointerDown, [&](PointerEventData&) { log.push_back("down"); });
  trigger->Add(EventTriggerType::PointerUp, [&](PointerEventData&) { log.push_back("up"); });
  Frames(1);
  Tap({400, 500});
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));

  // The card's set-up empties its trigger and gives it one begin-drag entry, which hands the
  // gesture to the scroll view.
  trigger->Clear();
  trigger->Add(EventTriggerType::BeginDrag, [&](PointerEventData& e) {
    log.push_back("begin drag");
    trigger->Clear();  // cleared while raising: harmless
    EventSystem::Execute(scroll->gameObject(), EventTriggerType::BeginDrag, e);
  });
  log.clear();
  const float startX = content->anchoredPosition().x;
  Down({400, 500});
  MoveTo({370, 500});  // past the threshold: begin drag on the card, handed to the view
  MoveTo({300, 500});
  EXPECT_EQ(log, (std::vector<std::string>{"begin drag"}));
  EXPECT_TRUE(scroll->isDragging());
  EXPECT_NEAR(content->anchoredPosition().x, startX - 70, 1e-3f);  // the whole way from the begin
  Up({300, 500});
  EXPECT_FALSE(scroll->isDragging());
  EXPECT_TRUE(trigger->triggers.empty());
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 70.0f / 1200, 1e-3f);
}

// A widget gone in the middle of its own gesture: the rest of the gesture finds nobody and the
// other listeners of that moment still run.
TEST_F(UiTouch, AWidgetDestroyedByItsOwnHandlerEndsItsGestureQuietly) {
  int clicks = 0, others = 0, ups = 0;
  Button* quits = MakeButton("quit", 300, 300, &clicks);
  Object* quitObject = quits->gameObject();
  quits->onClick.AddListener([&] { world().DestroyImmediate(quitObject); });
  quits->onClick.AddListener([&] { ++others; });
  auto* card = Widget<ui::Image>("card", 800, 300, 200, 200);
  Object* cardObject = card->gameObject();
  auto* trigger = cardObject->AddComponent<ui::EventTrigger>();
  trigger->Add(EventTriggerType::PointerDown, [&](PointerEventData&) { world().DestroyImmediate(cardObject); });
  trigger->Add(EventTriggerType::PointerUp, [&](PointerEventData&) { ++ups; });
  Frames(1);
  Tap({300, 300});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(others, 1);
  Tap({300, 300});  // nothing there any more
  EXPECT_EQ(clicks, 1);
  Down({800, 300});
  MoveTo({700, 300});
  Up({700, 300});
  EXPECT_EQ(ups, 0);
  EXPECT_FALSE(EventSystem::IsPointerOverWidget());
}

TEST_F(UiTouch, PagedScrollSnapTurnsPagesAndShowsTheDots) {
  auto* view = Widget<ui::Image>("strip", 540, 500, 600, 300);
  view->gameObject()->AddComponent<ui::RectMask2D>();
  auto* scroll = view->gameObject()->AddComponent<ui::ScrollRect>();
  scroll->vertical = false;
  scroll->movementType = ui::ScrollRect::MovementType::Clamped;
  ui::RectTransform* content = ui::CreateRect("content", view->transform());
  content->SetAnchors({0, 0}, {0, 1});
  content->SetPivot({0, 0.5f});
  content->SetSizeDelta({1800, 0});
  scroll->content = content;
  for (int i = 0; i < 3; ++i) Box("page" + std::to_string(i), 300 + 600.0f * i, 0, 600, 300, content->transform())
                                  ->SetAnchors({0, 0.5f}, {0, 0.5f});
  auto* snap = view->gameObject()->AddComponent<ui::HorizontalScrollSnap>();
  for (int i = 0; i < 3; ++i) {
    auto* dot = Widget<ui::Toggle>("dot" + std::to_string(i), 480 + 60.0f * i, 300, 40, 40);
    snap->pagination.emplace_back(dot);
  }
  std::vector<int> pages;
  snap->onPageChanged.AddListener([&](int p) { pages.push_back(p); });
  int moves = 0;
  scroll->onValueChanged.AddListener([&](Vector2) { ++moves; });
  Frames(2);
  EXPECT_EQ(snap->currentPage(), 0);
  EXPECT_EQ(snap->pageCount(), 3);
  EXPECT_TRUE(snap->pagination[0]->isOn());

  snap->NextScreen();
  Frames(120);
  EXPECT_NEAR(content->anchoredPosition().x, -600, 0.5f);
  EXPECT_TRUE(snap->pagination[1]->isOn());
  EXPECT_FALSE(snap->pagination[0]->isOn());
  EXPECT_GT(moves, 0);

  // A swipe to the left of more than the threshold turns to the next page.
  Down({700, 500});
  MoveTo({640, 500});
  MoveTo({560, 500});
  Up({560, 500});
  Frames(120);
  EXPECT_EQ(snap->currentPage(), 2);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-3f);
  EXPECT_EQ(pages, (std::vector<int>{1, 2}));
  snap->NextScreen();  // there is no fourth page
  EXPECT_EQ(snap->currentPage(), 2);

  // Switched off, the view scrolls freely (and by tween).
  snap->SetEnabled(false);
  Tweens::HorizontalNormalizedPos(scroll, 0.25f, 0.1f).SetEase(Ease::Linear);
  Frames(10);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 1e-3f);
}

TEST_F(UiTouch, JoystickReportsHorizontalValueAndChangesAtTimeScaleZero) {
  auto* area = Widget<ui::Image>("joystick", 540, 500, 1080, 800);
  area->color = Color::clear();
  auto* stick = area->gameObject()->AddComponent<ui::Joystick>();
  ui::RectTransform* ring = Box("ring", 540, 400, 200, 200, area->transform());
  ui::RectTransform* knob = Box("knob", 0, 0, 80, 80, ring->transform());
  knob->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  knob->SetAnchoredPosition({0, 0});
  stick->background = ring;
  stick->handle = knob;
  std::vector<float> changes;
  stick->onHorizontalChanged.AddListener([&](float v) { changes.push_back(v); });
  Frames(1);
  Time::SetTimeScale(0);
  Down({300, 600});  // the ring floats to the finger
  EXPECT_TRUE(ring->WorldRect().center() == Vector2(300, 600));
  EXPECT_FLOAT_EQ(stick->horizontal(), 0);
  MoveTo({305, 600});  // follows at once, below the drag threshold
  EXPECT_NEAR(stick->horizontal(), 0.05f, 1e-4f);
  MoveTo({350, 600});
  EXPECT_NEAR(stick->horizontal(), 0.5f, 1e-4f);
  EXPECT_TRUE(knob->anchoredPosition() == Vector2(50, 0));
  MoveTo({900, 600});
  EXPECT_NEAR(stick->horizontal(), 1, 1e-4f);
  Up({900, 600});
  EXPECT_FLOAT_EQ(stick->horizontal(), 0);
  EXPECT_TRUE(ring->WorldRect().center() == Vector2(540, 500));  // back where it rests
  ASSERT_EQ(changes.size(), 4u);
  EXPECT_NEAR(changes[1], 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(changes[3], 0);
  Time::SetTimeScale(1);
}

TEST_F(UiTouch, TogglesSlidersAndInputFields) {
  auto* toggle = Widget<ui::Image>("fps", 200, 2000, 80, 80)->gameObject()->AddComponent<ui::Toggle>();
  auto* check = Widget<ui::Image>("check", 40, 40, 60, 60, toggle->transform());
  toggle->graphic = check;
  std::vector<bool> toggled;
  toggle->onValueChanged.AddListener([&](bool on) { toggled.push_back(on); });

  auto* slider = Widget<ui::Slider>("volume", 540, 1600, 400, 40);
  Widget<ui::Image>("track", 540, 1600, 400, 40)->transform()->SetParent(slider->transform());
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  ui::RectTransform* fill = ui::CreateRect("fill", slider->transform());
  fill->SetSizeDelta(Vector2::zero());
  slider->fillRect = fill;
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

  auto* field = Widget<ui::InputField>("value", 540, 1200, 400, 80);
  field->gameObject()->AddComponent<ui::Image>();
  auto* shown = Widget<ui::Text>("shown", 0, 0, 400, 80, field->transform());
  shown->raycastTarget = false;
  field->textComponent = shown;
  field->contentType = ui::InputField::ContentType::IntegerNumber;
  std::vector<std::string> ended;
  field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
  Frames(1);

  EXPECT_FALSE(check->enabled());
  Tap({200, 2000});
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(check->enabled());
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(check->enabled());
  EXPECT_EQ(toggled, (std::vector<bool>{true}));

  Tap({340 + 300, 1600});  // three quarters along: 7.5 rounds to 8
  EXPECT_FLOAT_EQ(slider->value(), 8);
  Down({400, 1600});
  MoveTo({900, 1600});
  Up({900, 1600});
  EXPECT_FLOAT_EQ(slider->value(), 10);
  slider->SetValueWithoutNotify(3);
  Frames(1);
  EXPECT_NEAR(fill->WorldRect().width, 120, 1e-3f);
  EXPECT_EQ(values, (std::vector<float>{8, 2, 10}));  // the press at 400 is 1.5 along, rounded to 2

  Tap({540, 1200});
  EXPECT_TRUE(field->isFocused());
  Key(KeyCode::Alpha1);
  Key(KeyCode::A);  // not a digit
  Key(KeyCode::Alpha2);
  EXPECT_EQ(field->text(), "12");
  EXPECT_EQ(shown->text, "12");
  Key(KeyCode::Return);
  EXPECT_FALSE(field->isFocused());
  Tap({540, 1200});
  Key(KeyCode::Backspace);
  Tap({900, 2200});  // touching elsewhere ends the edit too
  EXPECT_EQ(ended, (std::vector<std::string>{"12", "1"}));
}

}  // namespace
}  // namespace eng::test
