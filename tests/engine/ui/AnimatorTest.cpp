#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "engine/ui/Animator.hpp"
#include "tests/engine/core/WorldFixture.hpp"

namespace eng::test {
namespace {

constexpr double kDt = 0.1;

// Records the events it is sent, with the frame time they arrived at.
class EventLog : public Component {
 public:
  void Awake() override {
    Animator* a = GetComponent<Animator>();
    a->AddEventHandler(this, "Hit", [this] { Add("Hit"); });
    a->AddEventHandler(this, "Multiplier", [this](float v) { Add("Multiplier " + std::to_string(static_cast<int>(v))); });
  }
  void Add(const std::string& what) { log.push_back(what + " @" + std::to_string(std::lround(Time::time() * 10))); }
  std::vector<std::string> log;
};

class AnimatorTest : public ::testing::Test, public WorldFixture {
 protected:
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kDt)), kDt); }
};

TEST_F(AnimatorTest, EventsFireAtTheirTimesWithAndWithoutANumberAcrossLoops) {
  auto clip = std::make_shared<AnimationClip>("Swing", 1.0f, true);
  clip->AddEvent(0, "Hit");
  clip->AddEvent(0.45f, "Multiplier", 3);
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->AddState("Swing", clip);
  Object* o = world->CreateObject("o");
  o->AddComponent<Animator>(ctrl);
  auto* log = o->AddComponent<EventLog>();
  Seconds(2.2);
  // Frames advance 0.1 s each; an event fires in the frame whose step reaches its time, and the
  // one at 0 both on entering the state and at the end of every pass.
  EXPECT_EQ(log->log, (std::vector<std::string>{"Hit @1", "Multiplier 3 @5", "Hit @10", "Multiplier 3 @15",
                                                "Hit @20"}));
}

TEST_F(AnimatorTest, TransitionsOnTriggersBoolsFloatsAndExitTime) {
  auto idle = std::make_shared<AnimationClip>("Idle", 1.0f, true);
  auto open = std::make_shared<AnimationClip>("Open", 0.5f, false);
  open->AddEvent(0.5f, "Hit");
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->AddState("Idle", idle);
  ctrl->AddState("Open", open);
  ctrl->AddState("Fast");
  ctrl->AddState("Over");
  ctrl->AddTrigger("Game Over");
  ctrl->AddBool("Busy");
  ctrl->AddFloat("speed", 0);
  ctrl->AddTransition("Idle", "Open").When("Busy");
  ctrl->AddTransition("Open", "Idle").ExitTime(1);
  ctrl->AddTransition("Idle", "Fast").When("speed", AnimatorCondition::Mode::Greater, 1);
  ctrl->AddAnyStateTransition("Over").When("Game Over");
  Object* o = world->CreateObject("screen");
  auto* a = o->AddComponent<Animator>(ctrl);
  auto* log = o->AddComponent<EventLog>();

  Seconds(0.3);
  EXPECT_TRUE(a->IsInState("Idle"));
  a->SetBool("Busy", true);
  Seconds(0.1);
  EXPECT_TRUE(a->IsInState("Open"));
  a->SetBool("Busy", false);
  Seconds(0.6);  // the 0.5 s clip plays out, its end event fires, then it leaves by exit time
  EXPECT_TRUE(a->IsInState("Idle"));
  EXPECT_EQ(log->log.size(), 1u);

  a->SetFloat("speed", 2);
  Seconds(0.1);
  EXPECT_TRUE(a->IsInState("Fast"));
  a->SetTrigger("Game Over");
  Seconds(0.1);
  EXPECT_TRUE(a->IsInState("Over"));
  Seconds(0.3);
  EXPECT_TRUE(a->IsInState("Over"));  // the trigger was used up; no re-entry every frame
  EXPECT_FALSE(a->GetBool("Game Over"));

  a->SetTrigger("Missing");  // logged and ignored
  EXPECT_FALSE(a->HasParameter("Missing"));
  EXPECT_EQ(a->GetFloat("Busy"), 0);  // wrong type reads 0
}

// A handler that plays a state (its own again, or another) ends the walk of the old pass, and
// the state it entered still fires its start event on its first advance.
TEST_F(AnimatorTest, AStatePlayedFromAnEventHandlerStartsCleanly) {
  auto swing = std::make_shared<AnimationClip>("Swing", 1.0f, true);
  swing->AddEvent(0.2f, "Again");
  swing->AddEvent(0.3f, "Hit");
  auto rest = std::make_shared<AnimationClip>("Rest", 1.0f, true);
  rest->AddEvent(0, "Multiplier", 7);
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->AddState("Swing", swing);
  ctrl->AddState("Rest", rest);
  Object* o = world->CreateObject("o");
  auto* a = o->AddComponent<Animator>(ctrl);
  auto* log = o->AddComponent<EventLog>();
  int agains = 0;
  a->AddEventHandler(log, "Again", [&] {
    log->Add("Again");
    a->Play(agains++ == 0 ? "Swing" : "Rest");
  });
  Frames(1, 0.3);  // 0 to 0.3: "Again" restarts the swing, so its "Hit" at 0.3 is not reached
  Frames(1, 0.3);  // the same again, now into Rest
  Frames(1, 0.1);
  EXPECT_EQ(log->log, (std::vector<std::string>{"Again @3", "Again @6", "Multiplier 7 @7"}));
  EXPECT_TRUE(a->IsInState("Rest"));

  // A handler that swaps the controller (the old one's last owner) ends the walk too.
  auto once = std::make_shared<AnimationClip>("Once", 1.0f, false);
  once->AddEvent(0.1f, "Swap");
  once->AddEvent(0.2f, "Hit");
  auto first = std::make_shared<AnimatorController>();
  first->AddState("Once", once);
  once.reset();
  a->SetController(first);
  first.reset();
  a->AddEventHandler(log, "Swap", [&] { a->SetController(ctrl); });
  log->log.clear();
  Frames(1, 0.3);
  EXPECT_TRUE(log->log.empty()) << log->log.front();
}

TEST_F(AnimatorTest, ClipsMoveTurnAndScaleAtSpeedAndStopWhenDisabled) {
  Object* root = world->CreateObject("needle");
  Object* arm = world->CreateObject("arm", &root->transform());
  auto clip = std::make_shared<AnimationClip>("Sweep", 2.0f, false);
  clip->AddTrack("arm", AnimatedProperty::LocalEulerAngles, {{0, Vector3(0, 0, 0)}, {2, Vector3(0, 0, 90)}});
  clip->AddTrack("", AnimatedProperty::LocalPosition, {{0, Vector3(0, 0, 0)}, {1, Vector3(4, 0, 0)}});
  clip->AddTrack("", AnimatedProperty::LocalScale, {{0, Vector3::one()}, {2, Vector3(3, 3, 3)}});
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->AddState("Sweep", clip);
  auto* a = root->AddComponent<Animator>(ctrl);
  a->SetSpeed(2);
  Seconds(0.5);  // 1 s into the clip
  EXPECT_NEAR(arm->transform().localEulerAngles().z, 45, 1e-3);
  EXPECT_NEAR(root->transform().localPosition().x, 4, 1e-4);
  EXPECT_NEAR(root->transform().localScale().x, 2, 1e-4);
  EXPECT_NEAR(a->normalizedTime(), 0.5, 1e-4);
  a->SetEnabled(false);
  Seconds(0.5);
  EXPECT_NEAR(arm->transform().localEulerAngles().z, 45, 1e-3);
  a->SetEnabled(true);
  Seconds(0.5);
  EXPECT_NEAR(arm->transform().localEulerAngles().z, 90, 1e-3);
  a->Play("Sweep", 0.25f);
  Seconds(0.1);  // 0.5 + 0.2 s
  EXPECT_NEAR(arm->transform().localEulerAngles().z, 31.5, 1e-2);
}

TEST_F(AnimatorTest, HandlersEndWithTheirOwnerAndTheStandInFiresItsScript) {
  Object* o = world->CreateObject("monitor");
  auto* a = o->AddComponent<Animator>(std::make_shared<AnimatorController>());
  auto* log = o->AddComponent<EventLog>();
  auto* script = o->AddComponent<ScriptedAnimationEvents>();
  script->Add(0.5f, "Multiplier", 2);
  script->Add(0.2f, "Hit");
  Seconds(0.6);
  EXPECT_EQ(log->log, (std::vector<std::string>{"Hit @2", "Multiplier 2 @5"}));
  EXPECT_TRUE(script->finished());

  world->DestroyImmediate(log);
  a->FireEvent("Hit");  // its handler's owner is gone: logged as unhandled, not called
  SUCCEED();
}

}  // namespace
}  // namespace eng::test
