/*
 * Tests coroutines started on a component, and its delayed calls, in fixed frames of 1/60 s. Host
 * supplies small routines that write to its log as they go; a test starts one, steps the world
 * with Frames and compares the log, so the expected strings also fix the order of events. Guard
 * counts destroyed routine frames, which shows when a stopped routine really goes. The last test
 * drives Invoke and InvokeRepeating the same way.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "WorldFixture.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scheduler.hpp"
#include "engine/core/Time.hpp"

namespace eng::test {
namespace {

// Lives inside a routine's frame, so the count goes up when that frame is destroyed, however the
// routine ends.
struct Guard {
  int* count;
  ~Guard() { ++*count; }
};

class Host : public Component {
 public:
  std::vector<std::string> log;
  bool flag = false;

  Routine Seconds() {
    log.push_back("begin");
    co_await WaitForSeconds(1.0);
    // Rounds the clock to the nearest frame: at 1.0 s, 60 + 0.5 is cut to 60, so a tiny
    // floating-point error cannot turn it into 59.
    log.push_back("1s@" + std::to_string(static_cast<int>(Time::time() * 60 + 0.5)));
  }
  Routine Realtime() {
    co_await WaitForSecondsRealtime(0.5);
    log.push_back("real");
  }
  Routine Until() {
    auto ready = WaitUntil([this] { return flag; });
    co_await ready;
    log.push_back("until");
    auto busy = WaitWhile([this] { return flag; });
    co_await busy;
    log.push_back("while");
  }
  Routine Child() {
    log.push_back("child-begin");
    co_await NextFrame();
    log.push_back("child-end");
  }
  Routine Parent() {
    log.push_back("parent-begin");
    co_await Child();
    log.push_back("parent-end");
  }
  Routine Guarded(int* count) {
    Guard g{count};
    // Has no end of its own, so g is destroyed only when the routine is stopped from outside.
    for (;;) co_await NextFrame();
  }
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
  }
  Routine StopsItself() {
    log.push_back("a");
    StopAllCoroutines();
    co_await NextFrame();
    log.push_back("never");
  }
};

struct RoutineTest : ::testing::Test {
  WorldFixture f;
  Host* host = nullptr;
  int guards = 0;
  void SetUp() override { host = f.world->CreateObject("host")->AddComponent<Host>(); }
};

TEST_F(RoutineTest, SecondsUseScaledTimeAndTheFirstPartRunsAtOnce) {
  host->StartCoroutine(host->Seconds());
  EXPECT_EQ(host->log, (std::vector<std::string>{"begin"}));
  // 59 frames make 0.983 s, just short of the wait; the 60th completes it.
  f.Frames(59);
  EXPECT_EQ(host->log.size(), 1u);
  f.Frames(1);
  EXPECT_EQ(host->log.back(), "1s@60");
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsButNotRealTimeOnes) {
  Time::SetTimeScale(0);
  host->StartCoroutine(host->Seconds());
  host->StartCoroutine(host->Realtime());
  f.Frames(120);
  EXPECT_EQ(host->log, (std::vector<std::string>{"begin", "real"}));
  Time::SetTimeScale(1);
  // The scaled wait still has its whole second to go; 61 frames cover it with one to spare for
  // rounding.
  f.Frames(61);
  EXPECT_EQ(host->log.size(), 3u);
}

TEST_F(RoutineTest, UntilAndWhileAreCheckedEachFrame) {
  host->StartCoroutine(host->Until());
  f.Frames(3);
  EXPECT_TRUE(host->log.empty());
  host->flag = true;
  f.Frames(1);
  EXPECT_EQ(host->log, (std::vector<std::string>{"until"}));
  f.Frames(2);
  host->flag = false;
  f.Frames(1);
  EXPECT_EQ(host->log.back(), "while");
}

TEST_F(RoutineTest, NestedRoutineRunsAtOnceAndTheParentGoesOnWhenItEnds) {
  host->StartCoroutine(host->Parent());
  EXPECT_EQ(host->log, (std::vector<std::string>{"parent-begin", "child-begin"}));
  f.Frames(1);
  EXPECT_EQ(host->log, (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-end"}));
}

TEST_F(RoutineTest, WaitingForAStartedRoutine) {
  RoutineHandle child = host->StartCoroutine(host->Child());
  // The host and handle come in as parameters because a coroutine copies those into its frame,
  // while lambda captures would stay in the lambda object.
  auto waiter = [](Host* h, RoutineHandle c) -> Routine {
    co_await c;
    h->log.push_back("waited");
  };
  host->StartCoroutine(waiter(host, child));
  f.Frames(1);
  EXPECT_FALSE(child.IsRunning());
  EXPECT_EQ(host->log.back(), "waited");
}

TEST_F(RoutineTest, StopRunsDestructorsAndEndsWithTheHost) {
  RoutineHandle h = host->StartCoroutine(host->Guarded(&guards));
  EXPECT_TRUE(h.IsRunning());
  // Destroys the suspended frame at once: the count is checked without stepping a frame.
  host->StopCoroutine(h);
  EXPECT_EQ(guards, 1);
  EXPECT_FALSE(h.IsRunning());

  host->StartCoroutine(host->Guarded(&guards));
  host->gameObject()->SetActive(false);  // deactivation ends it
  EXPECT_EQ(guards, 2);
  host->gameObject()->SetActive(true);
  // The routine ended by deactivation is gone for good, so a third one has to be started here.
  EXPECT_TRUE(host->StartCoroutine(host->Guarded(&guards)).IsRunning());
  Destroy(host->gameObject());
  f.Frames(1);
  EXPECT_EQ(guards, 3);
}

TEST_F(RoutineTest, StartingOnAnInactiveHostDoesNothing) {
  host->gameObject()->SetActive(false);
  RoutineHandle h = host->StartCoroutine(host->Guarded(&guards));
  EXPECT_FALSE(h);
  EXPECT_EQ(guards, 0);  // never started, so its guard never existed
}

TEST_F(RoutineTest, AStopAskedFromInsideWaitsUntilTheRoutineSuspends) {
  host->StartCoroutine(host->StopsItself());
  // The routine runs on past StopAllCoroutines to its co_await and ends there, so its second entry
  // is not written.
  f.Frames(2);
  EXPECT_EQ(host->log, (std::vector<std::string>{"a"}));
}

TEST_F(RoutineTest, AnErrorEndsTheRoutineAndIsLogged) {
  std::vector<std::string> errors;
  const int id = Log::AddListener([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) errors.push_back(line);
  });
  host->StartCoroutine(host->Throws());
  f.Frames(3);
  Log::RemoveListener(id);
  EXPECT_EQ(f.world->scheduler().RunningCount(), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos) << errors[0];
}

class Invoked : public Component {};

TEST(Invoke, DelayedCallsRunWhileDisabledAndAreDroppedWithTheComponent) {
  WorldFixture f;
  auto& log = f.log;
  auto* c = f.world->CreateObject("a")->AddComponent<Invoked>();
  auto* l = &log;
  c->Invoke("Once", [l] { l->push_back("once"); }, 0.1f);
  c->InvokeRepeating("Tick", [l] { l->push_back("tick"); }, 0.05f, 0.1f);
  EXPECT_TRUE(c->IsInvoking("Once"));
  c->SetEnabled(false);
  f.Frames(6);  // 0.1 s
  // Frame 3 reaches 0.05 s for the first tick, and frame 6 reaches 0.1 s for the single call.
  EXPECT_EQ(log, (std::vector<std::string>{"tick", "once"}));
  EXPECT_FALSE(c->IsInvoking("Once"));
  EXPECT_TRUE(c->IsInvoking("Tick"));
  // This goes up to 0.2 s: the second tick falls due at 0.15 s, the third only at 0.25 s.
  f.Frames(6);
  EXPECT_EQ(std::count(log.begin(), log.end(), "tick"), 2);
  c->CancelInvoke("Tick");
  EXPECT_FALSE(c->IsInvoking());
  c->Invoke("Late", [l] { l->push_back("late"); }, 0.5f);
  Destroy(c);
  f.Frames(60);
  EXPECT_EQ(std::count(log.begin(), log.end(), "late"), 0);
}

}  // namespace
}  // namespace eng::test
