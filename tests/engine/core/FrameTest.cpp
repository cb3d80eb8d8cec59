/*
 * Pins down the order in which a World runs a frame, from input through fixed steps, starts,
 * updates and coroutines to rendering and the end of the frame. Components and a module append
 * short entries to one shared log, which the tests compare with the expected sequence. Later tests
 * cover what slows or holds the game's clock: the time scale and a view that covers the game.
 * Frame lengths are chosen to give a known number of 0.02 s steps, so changing one changes the
 * log.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "WorldFixture.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Time.hpp"

namespace eng::test {
namespace {

// Writes one entry at each module hook, which shows where modules stand among the components. The
// log is borrowed and must outlive the module.
class StepModule : public FrameModule {
 public:
  explicit StepModule(std::vector<std::string>* log) : log_(log) {}
  void OnInput() override { log_->push_back("input"); }
  void OnPhysicsStep(float) override { log_->push_back("physics"); }
  void OnDispatchContacts() override { log_->push_back("contacts"); }
  void OnUpdate() override { log_->push_back("modules-update"); }
  void OnLateUpdate() override { log_->push_back("modules-late"); }
  void OnRender() override { log_->push_back("render"); }
  void OnEndOfFrame() override { log_->push_back("end"); }

 private:
  std::vector<std::string>* log_;
};

class WaitingRecorder : public Recorder {
 public:
  using Recorder::Recorder;
  void Start() override {
    // The base class logs the start, so it must still be called for that entry to appear.
    Recorder::Start();
    StartCoroutine(Waits());
  }
  Routine Waits() {
    // The endless loop gives up control at the wait, so it adds one entry for each physics step
    // and then sleeps again.
    for (;;) {
      co_await WaitForFixedUpdate();
      Add("after-physics");
    }
  }
};

// Waits twice in each round: NextFrame resumes after the components' updates and WaitForEndOfFrame
// after rendering. A frame therefore gets one entry of each kind, beginning with the frame after
// the start.
class EndOfFrameRecorder : public Recorder {
 public:
  using Recorder::Recorder;
  void Start() override {
    Recorder::Start();
    StartCoroutine(Waits());
  }
  Routine Waits() {
    for (;;) {
      co_await NextFrame();
      Add("routine");
      co_await WaitForEndOfFrame();
      Add("end-of-frame");
    }
  }
};

TEST(Frame, OneFrameWithTwoPhysicsStepsRunsInOrder) {
  WorldFixture f;
  auto& log = f.log;
  StepModule module(&log);
  f.world->AddModule(&module);
  Object* o = f.world->CreateObject("a");
  o->AddComponent<WaitingRecorder>(&log, "a");
  Object* b = f.world->CreateObject("b");
  b->AddComponent<EndOfFrameRecorder>(&log, "b");
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));

  f.Frames(1, 0.02);  // first frame: one step, the starts
  log.clear();
  f.Frames(1, 0.04);  // two physics steps
  // 0.04 s holds two steps of 0.02 s, so the fixed block stands twice and the rest of the frame
  // once. Within a phase the components run in creation order, ahead of the module.
  const std::vector<std::string> expected = {
      "input",
      "a:FixedUpdate", "b:FixedUpdate", "physics", "contacts", "a:after-physics",
      "a:FixedUpdate", "b:FixedUpdate", "physics", "contacts", "a:after-physics",
      "a:Update", "b:Update", "b:routine", "modules-update",
      "a:LateUpdate", "b:LateUpdate", "modules-late", "render", "b:end-of-frame", "end"};
  EXPECT_EQ(log, expected);
  // The module is declared after the fixture and so is destroyed first; the world must not keep a
  // pointer to it.
  f.world->RemoveModule(&module);
}

TEST(Frame, StartRunsBeforeTheFirstUpdateAndOnlyOnce) {
  WorldFixture f;
  auto& log = f.log;
  Object* o = f.world->CreateObject("a");
  auto* r = o->AddComponent<Recorder>(&log, "a");
  // Switched off after Awake and OnEnable but before any frame, so Start is still owed.
  r->SetEnabled(false);
  f.Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:OnDisable"}));
  log.clear();
  r->SetEnabled(true);
  f.Frames(2, 0.001);  // too short for a physics step
  EXPECT_EQ(log, (std::vector<std::string>{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:Update",
                                           "a:LateUpdate"}));
}

// Switches another component on when it starts.
class EnablingRecorder : public Recorder {
 public:
  EnablingRecorder(std::vector<std::string>* log, std::string id, Component* other)
      : Recorder(log, std::move(id)), other_(other) {}
  void Start() override {
    Recorder::Start();
    other_->SetEnabled(true);
  }
  // The empty overrides keep b's own updates out of the log, leaving just the entries that the
  // test compares.
  void Update() override {}
  void LateUpdate() override {}

 private:
  Component* other_;
};

TEST(Frame, ComponentsWaitingToStartKeepTheirPlaceAndStartOnceEnabled) {
  WorldFixture f;
  auto& log = f.log;
  auto* a = f.world->CreateObject("a")->AddComponent<Recorder>(&log, "a");
  auto* c = f.world->CreateObject("c")->AddComponent<Recorder>(&log, "c");
  a->SetEnabled(false);
  c->SetEnabled(false);
  f.Frames(3, 0.001);  // frames with nothing to start
  log.clear();
  // Created last, so the components still to start stand in the order a, c, b, although a and c
  // are disabled at this moment.
  f.world->CreateObject("b")->AddComponent<EnablingRecorder>(&log, "b", a);
  c->SetEnabled(true);
  f.Frames(1, 0.001);
  // The waiting ones keep their places: c starts before b; a, switched on by b's Start behind
  // its place in the queue, starts in the next pass.
  EXPECT_EQ(log, (std::vector<std::string>{"b:Awake", "b:OnEnable", "c:OnEnable", "c:Start", "b:Start", "a:OnEnable",
                                           "c:Update", "c:LateUpdate"}));
  log.clear();
  f.Frames(2, 0.001);
  // a started a frame later than c and still updates ahead of it: updates follow the order of
  // creation, not of starting.
  EXPECT_EQ(log, (std::vector<std::string>{"a:Start", "a:Update", "c:Update", "a:LateUpdate", "c:LateUpdate",
                                           "a:Update", "c:Update", "a:LateUpdate", "c:LateUpdate"}));
}

TEST(Frame, AwakeWaitsForTheObjectToBecomeActive) {
  WorldFixture f;
  auto& log = f.log;
  Object* parent = f.world->CreateObject("p");
  parent->SetActive(false);
  Object* child = f.world->CreateObject("c", &parent->transform());
  // The component is added under an inactive parent, so even Awake is put off; activating the
  // parent brings both Awake and OnEnable.
  child->AddComponent<Recorder>(&log, "c");
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(log.back(), "c:OnDisable");
}

TEST(Frame, TimeScaleZeroStopsScaledTimeAndStepsButNotTheLoop) {
  WorldFixture f;
  auto& log = f.log;
  f.world->CreateObject("a")->AddComponent<Recorder>(&log, "a");
  f.Frames(1);
  Time::SetTimeScale(0);
  log.clear();
  const float t0 = Time::time();
  f.Frames(10);
  EXPECT_EQ(Time::time(), t0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a:FixedUpdate"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a:Update"), 10);
  // The frame before the log was cleared counts here too, so the unscaled clocks show 1 + 10 = 11
  // frames.
  EXPECT_NEAR(Time::unscaledTime(), 11.0 / 60.0, 1e-5);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 11.0 / 60.0, 1e-5);
}

TEST(Frame, FixedStepsFollowScaledTime) {
  WorldFixture f;
  auto& log = f.log;
  f.world->CreateObject("a")->AddComponent<Recorder>(&log, "a");
  Time::SetTimeScale(0.5f);
  f.Frames(60, 1.0 / 60.0);  // 0.5 s of scaled time = 25 steps of 0.02 s
  EXPECT_EQ(std::count(log.begin(), log.end(), "a:FixedUpdate"), 25);
  EXPECT_NEAR(Time::time(), 0.5, 1e-4);
}

TEST(Frame, PauseAndQuitReachActiveComponents) {
  WorldFixture f;
  auto& log = f.log;
  f.world->CreateObject("a")->AddComponent<Recorder>(&log, "a");
  Object* off = f.world->CreateObject("b");
  off->AddComponent<Recorder>(&log, "b");
  // Switching b off adds its own entry, so the log is cleared afterwards; b then gets none of the
  // notices.
  off->SetActive(false);
  log.clear();
  f.world->SendApplicationPause(true);
  f.world->SendApplicationPause(false);
  f.world->SendApplicationQuit();
  EXPECT_EQ(log, (std::vector<std::string>{"a:Pause", "a:Resume", "a:Quit"}));
}

// Another app's view over the game (a full-screen advertisement) holds the game as a phone does:
// pause and resume notices, a clock that stands still whatever the time scale, the finger then
// down cancelled, and fingers that touch down under the view kept from the game until they lift.
TEST(Frame, AnotherAppsViewHoldsTheGamesClockAndKeepsItsFingersFromTheGame) {
  WorldFixture f;
  // Input is shared between tests, so it is reset here and again at the end.
  Input::Reset();
  InputModule input(*f.world);
  f.world->AddModule(&input);
  auto& log = f.log;
  Recorder* recorder = f.world->CreateObject("a")->AddComponent<Recorder>(&log, "a");
  auto finger = [](InputEvent::Kind kind, int64_t id, Vector2 at) { Input::PushEvent({kind, id, at, KeyCode::None}); };
  // A missing index gives Began, so a list that is too short fails the comparison with Canceled
  // instead of being read past its end.
  auto phaseOf = [](const std::vector<Touch>& touches, int index) {
    return static_cast<int>(touches.size()) > index ? touches[static_cast<size_t>(index)].phase : TouchPhase::Began;
  };
  using K = InputEvent::Kind;
  int delayed = 0;
  // The half second is counted on the game's clock, so this call shows whether delayed work is
  // held as well.
  recorder->Invoke("later", [&delayed] { ++delayed; }, 0.5f);
  finger(K::FingerDown, 1, {100, 100});
  f.Frames(2);
  ASSERT_EQ(Input::touchCount(), 1);

  log.clear();
  f.world->SetCovered(true);
  // The notice goes out within SetCovered itself, before another frame runs.
  EXPECT_EQ(log, (std::vector<std::string>{"a:Pause"}));
  const double time = Time::timeAsDouble();
  const long long steps = f.world->time().fixedStepCount;
  Time::SetTimeScale(2);  // the game's own scale does not move a held clock
  finger(K::FingerMove, 1, {300, 300});
  f.Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(phaseOf(Input::touches(), 0), TouchPhase::Canceled);
  EXPECT_EQ(Input::touches()[0].position, Vector2(100, 100)) << "the move came after the view";
  finger(K::FingerUp, 1, {300, 300});
  finger(K::FingerDown, 2, {500, 500});
  f.Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  // Finger 2 alone is listed for the view. Finger 1 went down in the game, and its lift shows in
  // neither list.
  ASSERT_EQ(Input::coverTouches().size(), 1u);
  EXPECT_EQ(Input::coverTouches()[0].phase, TouchPhase::Began);
  f.Frames(60);
  EXPECT_EQ(Time::timeAsDouble(), time);
  EXPECT_EQ(f.world->time().fixedStepCount, steps);
  EXPECT_EQ(delayed, 0);
  // The log was cleared just before the view came, and 1 + 1 + 60 = 62 frames have run since.
  EXPECT_GT(std::count(log.begin(), log.end(), "a:Update"), 60) << "the frames go on, only the game's time holds";

  log.clear();
  f.world->SetCovered(false);
  EXPECT_EQ(log, (std::vector<std::string>{"a:Resume"}));
  f.Frames(1);
  EXPECT_EQ(Input::touchCount(), 0) << "a finger that went down under the view stays the view's";
  EXPECT_EQ(Input::coverTouches().size(), 1u);
  // The view's finger has to lift before its list empties; finger 3, which goes down afterwards,
  // belongs to the game again.
  finger(K::FingerUp, 2, {500, 500});
  finger(K::FingerDown, 3, {700, 700});
  f.Frames(2);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_TRUE(Input::coverTouches().empty());
  f.Frames(30);
  // Since the view left, 1 + 2 + 30 = 33 frames have run. The scale of 2 set under the view now
  // applies, giving 1.1 s of game time, enough for the half-second call.
  EXPECT_NEAR(Time::timeAsDouble() - time, 2 * 33 / 60.0, 1e-6);
  EXPECT_EQ(delayed, 1);
  Time::SetTimeScale(1);
  // The module is a local object, so the world must let go of it before it is destroyed.
  f.world->RemoveModule(&input);
  Input::Reset();
}

}  // namespace
}  // namespace eng::test
