// The touch input: which touches become the three flags and the finger position, the touchable
// area with its interface rectangles, following one finger while others come and go, the half
// flags and conversions, and its place in the "Game" scene ahead of the grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/truck/TruckFixture.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SoundManager.hpp"
#include "foundation/VornVibrationManager.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/input/InputSystem.hpp"

namespace {

using eng::InputEvent;
using eng::Vector2;
using Vornik::VornInput::InputAreaProperties;
using Vornik::VornInput::InputAreaProperty;
using Vornik::VornInput::InputSystem;
using Vornik::VornInput::UIAreaDefiner;
using Vornik::VornInput::UIAreaList;

// The headless screen is 1080 x 2340 pixels.
constexpr Vector2 kFree{540, 1170};     // the middle
constexpr Vector2 kFree2{600, 1400};
constexpr Vector2 kOnStrip{540, 234};   // inside the interface rectangle along the bottom fifth
constexpr Vector2 kStripEdge{540, 468}; // its top edge
constexpr Vector2 kAbove{540, 2223};    // in the top tenth, outside the touchable area
constexpr Vector2 kAreaEdge{540, 2106}; // the touchable area's top edge

class InputSystemTest : public ::testing::Test {
 protected:
  InputSystemTest() {
    eng::Input::Reset();
    eng::Screen::Reset();
    InputSystem::ResetStatics();
    clock = std::make_shared<eng::VirtualClock>();
    world = std::make_unique<eng::World>();
    world->SetClock(clock);
    inputModule = std::make_unique<eng::InputModule>(*world);
    world->AddModule(inputModule.get());
    eng::Object* camObject = world->CreateObject("Main Camera");
    camObject->transform().SetPosition({3, 0.3f, -10});
    camera = camObject->AddComponent<eng::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 10;
    input = world->CreateObject("Input System")->AddComponent<InputSystem>();
    input->currentCamera.Reset(camera);
  }
  ~InputSystemTest() override {
    world->RemoveModule(inputModule.get());
    world.reset();
    eng::Input::Reset();
    InputSystem::ResetStatics();
  }

  // The touchable area of the build screen as these tests lay it out: all but the top tenth,
  // with the strip along the bottom fifth listed as an interface rectangle.
  void UseStripLayout() {
    auto corner = [this](const char* name, Vector2 at) {
      eng::Object* o = world->CreateObject(name);
      o->transform().SetPosition({at.x, at.y, 0});
      return eng::Handle<eng::Object>(o);
    };
    eng::Object* strip = world->CreateObject("Strip");
    auto* definer = strip->AddComponent<UIAreaDefiner>();
    definer->minWidthPoint = corner("left", {0, 0});
    definer->maxWidthPoint = corner("right", {1080, 0});
    definer->minHeightPoint = corner("bottom", {0, 0});
    definer->maxHeightPoint = corner("top", {0, 468});
    auto* list = strip->AddComponent<UIAreaList>();
    list->currentCamera.Reset(camera);
    list->areas.emplace_back(definer);
    auto area = std::make_shared<InputAreaProperty>();
    area->SetAreaHeight(0, 0.9f).uiAreas.Reset(list);
    input->SetTouchableArea(area);
  }

  static void Finger(InputEvent::Kind kind, int64_t id, Vector2 at) { eng::Input::PushEvent({kind, id, at}); }
  void Frame() {
    clock->Advance(1.0 / 60.0);
    world->Frame(1.0 / 60.0);
  }
  // "F" first touch, "T" held, "E" ended, "-" none.
  static std::string Flags() {
    const int set = InputSystem::IsFirstTouch + InputSystem::IsTouch + InputSystem::IsTouchEnd;
    if (set > 1) return "several";
    return InputSystem::IsFirstTouch ? "F" : InputSystem::IsTouch ? "T" : InputSystem::IsTouchEnd ? "E" : "-";
  }

  std::shared_ptr<eng::VirtualClock> clock;
  std::unique_ptr<eng::World> world;
  std::unique_ptr<eng::InputModule> inputModule;
  eng::Camera* camera = nullptr;
  InputSystem* input = nullptr;
};

using K = InputEvent::Kind;

struct Step {
  std::vector<InputEvent> events;  // of finger 1
  std::string flags;               // after the frame
};

TEST_F(InputSystemTest, TouchesCountOnlyWhenTheyBeginInTheFreeAreaAndStayTrackedUntilTheyEnd) {
  UseStripLayout();
  auto down = [](Vector2 at) { return InputEvent{K::FingerDown, 1, at}; };
  auto move = [](Vector2 at) { return InputEvent{K::FingerMove, 1, at}; };
  auto up = [](Vector2 at) { return InputEvent{K::FingerUp, 1, at}; };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"held in the free area", {{{down(kFree)}, "F"}, {{}, "T"}, {{move(kFree2)}, "T"}, {{up(kFree2)}, "E"}, {{}, "-"}}},
      {"a tap over two frames", {{{down(kFree)}, "F"}, {{up(kFree)}, "E"}, {{}, "-"}}},
      {"down on the strip", {{{down(kOnStrip)}, "-"}, {{}, "-"}, {{up(kOnStrip)}, "-"}}},
      {"from the strip into the free area: held without a first touch",
       {{{down(kOnStrip)}, "-"}, {{move(kFree)}, "T"}, {{}, "T"}, {{up(kFree)}, "E"}}},
      {"tracked over the strip and out of the area, and lifted there",
       {{{down(kFree)}, "F"}, {{move(kOnStrip)}, "T"}, {{move(kAbove)}, "T"}, {{up(kAbove)}, "E"}, {{}, "-"}}},
      {"down outside the touchable area", {{{down(kAbove)}, "-"}, {{up(kAbove)}, "-"}}},
      {"on the touchable area's edge", {{{down(kAreaEdge)}, "F"}, {{up(kAreaEdge)}, "E"}}},
      {"on the strip's edge", {{{down(kStripEdge)}, "-"}, {{up(kStripEdge)}, "-"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      for (const InputEvent& e : c.steps[i].events) eng::Input::PushEvent(e);
      Frame();
      EXPECT_EQ(Flags(), c.steps[i].flags) << "frame " << i;
    }
    Frame();  // the finger is gone
  }
}

TEST_F(InputSystemTest, ASecondFingerNeitherMovesNorEndsTheTrackedOne) {
  const Vector2 a{300, 1200}, a2{320, 1250}, b{800, 1500};
  Finger(K::FingerDown, 1, a);
  Frame();
  Frame();
  const int tracked = InputSystem::TrackedFingerId;
  EXPECT_EQ(Flags(), "T");

  struct Expect {
    std::vector<InputEvent> events;
    std::string flags;
    Vector2 position;
  };
  const Expect steps[] = {
      {{{K::FingerDown, 2, b}}, "T", a},                              // no first touch at b
      {{{K::FingerMove, 1, a2}, {K::FingerMove, 2, {810, 1510}}}, "T", a2},
      {{{K::FingerUp, 2, {810, 1510}}}, "T", a2},                     // no end at b
      {{{K::FingerDown, 2, b}, {K::FingerUp, 1, a2}}, "E", a2},       // the held part ends where finger 1 is
      {{}, "T", b},                                                   // finger 2 taken up, with no first touch
      {{{K::FingerUp, 2, b}}, "E", b},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    for (const InputEvent& e : steps[i].events) eng::Input::PushEvent(e);
    Frame();
    EXPECT_EQ(Flags(), steps[i].flags);
    EXPECT_EQ(InputSystem::FingerPosition, steps[i].position);
    if (i < 3) {
      EXPECT_EQ(InputSystem::TrackedFingerId, tracked);
    }
  }

  // A tracked finger that leaves without an end (the input was reset) still ends once.
  Finger(K::FingerDown, 3, a);
  Frame();
  eng::Input::Reset();
  Frame();
  EXPECT_EQ(Flags(), "E");
  Frame();
  EXPECT_EQ(Flags(), "-");
}

TEST_F(InputSystemTest, HalfFlagsFollowAHeldFingerAndTheMiddleIsNeitherHalf) {
  struct Case {
    float x;
    bool left, right;
  };
  const Case cases[] = {{529, true, false}, {540, false, false}, {551, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    Finger(K::FingerDown, 1, {c.x, 1000});
    Frame();
    EXPECT_FALSE(InputSystem::LeftRightAreaTouch().IsLeftTouch()) << "only a held finger counts";
    Frame();
    EXPECT_EQ(InputSystem::LeftRightAreaTouch().IsLeftTouch(), c.left);
    EXPECT_EQ(InputSystem::LeftRightAreaTouch().IsRightTouch(), c.right);
    Finger(K::FingerUp, 1, {c.x, 1000});
    Frame();
    Frame();
    EXPECT_FALSE(InputSystem::LeftRightAreaTouch().IsLeftTouch() || InputSystem::LeftRightAreaTouch().IsRightTouch());
  }
}

TEST_F(InputSystemTest, ConversionsGoThroughTheCameraAndGiveZerosWithoutOne) {
  InputSystem::FingerPosition = kFree;
  const Vector2 world = InputSystem::GetFingerScreenToWorldPoint();
  EXPECT_NEAR(world.x, 3, 1e-4);
  EXPECT_NEAR(world.y, 0.3f, 1e-4);
  EXPECT_EQ(InputSystem::GetFingerScreenToViewportPoint(), Vector2(0.5f, 0.5f));
  EXPECT_EQ(InputSystem::GetFingerCameraRay().direction, eng::Vector3(0, 0, 1));

  input->currentCamera.Reset();
  EXPECT_EQ(InputSystem::GetFingerScreenToViewportPoint(), Vector2(0, 0));
  EXPECT_EQ(InputSystem::GetScreenToWorldPoint({100, 100, 5}), Vector2(0, 0));
  EXPECT_EQ(InputSystem::GetFingerCameraRay().origin, eng::Vector3::zero());
  EXPECT_EQ(InputSystem::GetFingerCameraRay().direction, eng::Vector3::zero());
  // (0, 0) lies in the whole-screen area, so a touch still counts.
  Finger(K::FingerDown, 1, kFree);
  Frame();
  EXPECT_EQ(Flags(), "F");
}

TEST_F(InputSystemTest, ChangeInputAreaTakesTheListedRecordItselfAndIgnoresBadIndices) {
  auto* areas = world->CreateObject("Areas")->AddComponent<InputAreaProperties>();
  const auto start = input->TouchableAreaProperty;
  for (int index : {0, -1}) {
    areas->ChangeInputArea(index);
    EXPECT_EQ(input->TouchableAreaProperty, start) << index;
  }
  areas->areaProperties = {std::make_shared<InputAreaProperty>(), std::make_shared<InputAreaProperty>()};
  areas->ChangeInputArea(2);
  EXPECT_EQ(input->TouchableAreaProperty, start);
  areas->ChangeInputArea(1);
  ASSERT_EQ(input->TouchableAreaProperty, areas->areaProperties[1]);
  // Later changes to the record reach the test.
  areas->areaProperties[1]->SetAreaHeight(0.9f, 1);
  Finger(K::FingerDown, 1, kFree);
  Frame();
  EXPECT_EQ(Flags(), "-");
}

// ---- the "Game" scene

class GameSceneInput : public trucktest::TruckFixture {};

TEST_F(GameSceneInput, TheSceneReadsTouchesBeforeTheGridAndHoldsTheSoundAndVibrationManagers) {
  InputSystem::ResetStatics();
  Vornik::RegisterGameScenes();
  world->LoadSceneNow(Vornik::kGameSceneName);
  Frames(2);
  InputSystem* system = InputSystem::Instance();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->GetCamera(), eng::Camera::main());
  ASSERT_NE(system->GetCamera(), nullptr);

  // The engine updates components in the order they were made: the touch state must come first.
  const auto& objects = world->objects();
  auto at = [&](const eng::Object* o) { return std::find(objects.begin(), objects.end(), o) - objects.begin(); };
  ASSERT_NE(GridSystem::Instance(), nullptr);
  EXPECT_LT(at(system->gameObject()), at(GridSystem::Instance()->gameObject()));

  // Every reload's sound manager gives the one shared table's rows sources of its own.
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    Vornik::SoundManager* sound = Vornik::SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sound->soundDatabase, nullptr);
    EXPECT_FALSE(sound->soundDatabase->sounds.empty());
    EXPECT_EQ(sound->gameObject()->GetComponents<eng::AudioSource>().size(), sound->soundDatabase->sounds.size());
    for (const Vornik::Sound& row : sound->soundDatabase->sounds) {
      ASSERT_NE(row.source.Get(), nullptr) << row.SoundName;
      EXPECT_EQ(row.source->gameObject(), sound->gameObject()) << row.SoundName;
    }
    EXPECT_NE(Vornik::VornVibrationManager::Instance(), nullptr);
    world->LoadScene(Vornik::kGameSceneName);
    Frames(2);
  }
  InputSystem::ResetStatics();
}

}  // namespace
