#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "screens/effects/DestroyedItemSlowMotionManager.hpp"
#include "screens/effects/SlowMotion.hpp"
#include "truck/camera/CameraManager.hpp"

namespace {

using Vornik::QV::Manager::CameraManager;
using Vornik::SlowMotion::DestroyedItemSlowMotionManager;
using Vornik::SlowMotion::SlowMotionSystem;

constexpr double kFrame = 1.0 / 60;

// A world holding the slow-motion system, on a virtual clock of 60 frames a real second.
class SlowMotionWorld : public ::testing::Test {
 protected:
  SlowMotionWorld() {
    world->SetClock(clock);
    logId = eng::Log::AddListener([this](eng::LogLevel, const std::string& line) { log.push_back(line); });
  }
  ~SlowMotionWorld() override {
    world.reset();
    eng::Log::RemoveListener(logId);
  }

  SlowMotionSystem* AddSystem() {
    system = world->CreateObject("Slow Motion")->AddComponent<SlowMotionSystem>();
    return system;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock->Advance(kFrame);
      world->Frame(kFrame);
    }
  }
  // Real seconds until the predicate holds, frame by frame; -1 when it does not within the limit.
  double Until(const std::function<bool()>& holds, double limit = 10) {
    for (int i = 1; i <= static_cast<int>(limit / kFrame); ++i) {
      Frames(1);
      if (holds()) return i * kFrame;
    }
    return -1;
  }
  int LinesWith(const std::string& part) const {
    int n = 0;
    for (const auto& line : log) n += line.find(part) != std::string::npos;
    return n;
  }
  static float Scale() { return eng::Time::timeScale(); }
  static float Step() { return eng::Time::fixedDeltaTime(); }

  std::shared_ptr<eng::VirtualClock> clock = std::make_shared<eng::VirtualClock>();
  std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
  SlowMotionSystem* system = nullptr;
  std::vector<std::string> log;
  int logId = 0;
};

TEST_F(SlowMotionWorld, AnEpisodeFallsToTheFloorHoldsOnRealTimeAndEndsOnceAtNormalTime) {
  struct Case {
    const char* name;
    float startScale;    // what the scene starts the episode at
    double fallSeconds;  // real seconds to the hold, the frame that notices the floor included
  };
  const Case cases[] = {
      {"from normal speed", 1, 0.95 + kFrame},
      {"from the first fight's freeze", 0, kFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world = std::make_unique<eng::World>();
    world->SetClock(clock);
    AddSystem();
    Frames(1);
    Vornik::SlowMotion::SetTimeScale(c.startScale);
    int calls = 0;
    system->DoSlowMotion([&calls] { ++calls; });
    const auto episode = system->slowMotion;
    const double fall = Until([&] { return episode->isSlowmotionOnPeek; });
    EXPECT_NEAR(fall, c.fallSeconds, 1.5 * kFrame);
    EXPECT_LE(Scale(), 0.05f);
    if (c.startScale > 0) {
      EXPECT_NEAR(Step(), 0.001f, 1e-6f);  // the physics steps follow the time scale
    }
    const double hold = Until([&] { return !episode->IsSlowMotion(); });
    EXPECT_NEAR(hold, 2.0, 1.5 * kFrame);
    EXPECT_EQ(Scale(), 1);
    EXPECT_FLOAT_EQ(Step(), 0.02f);
    EXPECT_EQ(calls, 1);
    // The ended episode leaves the time scale to others.
    eng::Time::SetTimeScale(0.3f);
    Frames(30);
    EXPECT_EQ(Scale(), 0.3f);
    EXPECT_EQ(calls, 1);
    eng::Time::SetTimeScale(1);
  }
}

TEST_F(SlowMotionWorld, ANewEpisodeReplacesAFallingOneFromNormalSpeedAndOnlyItsActionRuns) {
  AddSystem();
  Frames(1);
  int first = 0, second = 0;
  system->MakeSlowMotion(1, [&first] { ++first; });
  Frames(30);
  ASSERT_LT(Scale(), 0.6f);
  system->MakeSlowMotion(1, [&second] { ++second; });
  EXPECT_EQ(Scale(), 1);
  EXPECT_FLOAT_EQ(Step(), 0.02f);
  Frames(4 * 60);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(Scale(), 1);
  EXPECT_EQ(LinesWith("Slow motion starts"), 2);
  EXPECT_EQ(LinesWith("Slow motion cut short"), 1);
  EXPECT_EQ(LinesWith("Slow motion holds"), 1);
  EXPECT_EQ(LinesWith("Slow motion ends"), 1);
}

TEST_F(SlowMotionWorld, EverySceneStartsAtNormalSpeedWhateverTheLastOneLeft) {
  eng::Time::SetTimeScale(0.05f);
  eng::Time::SetFixedDeltaTime(0.001f);
  AddSystem();
  Frames(1);
  EXPECT_EQ(Scale(), 1);
  EXPECT_FLOAT_EQ(Step(), 0.02f);
  // A scene left in the middle of an episode puts normal time back as it goes.
  system->DoSlowMotion(nullptr);
  Frames(20);
  ASSERT_LT(Scale(), 1);
  eng::Destroy(system->gameObject());
  Frames(1);
  EXPECT_EQ(Scale(), 1);
}

// The part-death slow motion against a fight camera whose shake runs on real time.
class PartDeathSlowMotion : public SlowMotionWorld {
 protected:
  PartDeathSlowMotion() {
    AddSystem();
    manager = system->gameObject()->AddComponent<DestroyedItemSlowMotionManager>();
    Frames(1);
  }
  CameraManager* AddCamera() {
    camera = world->CreateObject("Camera Manager")->AddComponent<CameraManager>();
    camera->OnCameraShakeCompleted.AddListener([this] { ++shakes; });
    Frames(1);
    return camera;
  }
  // Game seconds of the scene (the cooldown's clock).
  static float GameTime() { return eng::Time::time(); }

  DestroyedItemSlowMotionManager* manager = nullptr;
  CameraManager* camera = nullptr;
  int shakes = 0;
};

TEST_F(PartDeathSlowMotion, DeathsShakeTheCameraAndSlowTheFightAtMostOncePerCooldown) {
  AddCamera();
  struct Death {
    const char* name;
    double wait;          // real seconds after the last death (or the last episode's end)
    int shakesAfter;      // shakes ended, counted from the start
    int episodesAfter;    // slow motions started, counted from the start
  };
  const Death deaths[] = {
      // The first death of a scene always qualifies: the cooldown clock starts at 0.
      {"the first death", 0, 1, 1},
      // Once the episode is over, a death inside the cooldown only shakes.
      {"a death inside the cooldown", 0.5, 2, 1},
      // Five game seconds after the first slow motion began, the next one may come.
      {"a death after the cooldown", 6, 3, 2},
  };
  for (const Death& d : deaths) {
    SCOPED_TRACE(d.name);
    Frames(static_cast<int>(d.wait * 60));
    DestroyedItemSlowMotionManager::TrySlowMotion();
    EXPECT_TRUE(manager->isCameraShake);
    Frames(static_cast<int>(0.3 * 60) + 2);
    EXPECT_FALSE(manager->isCameraShake);
    EXPECT_EQ(shakes, d.shakesAfter);
    EXPECT_EQ(LinesWith("Slow motion starts"), d.episodesAfter);
    Frames(3 * 60);  // any episode is over
    EXPECT_EQ(Scale(), 1);
  }
}

TEST_F(PartDeathSlowMotion, TwoDeathsATenthOfASecondApartMakeOneShakeAndOneSlowMotion) {
  AddCamera();
  DestroyedItemSlowMotionManager::TrySlowMotion();
  Frames(6);
  DestroyedItemSlowMotionManager::TrySlowMotion();
  Frames(4 * 60);
  EXPECT_EQ(shakes, 1);
  EXPECT_EQ(LinesWith("Slow motion starts"), 1);
  EXPECT_EQ(LinesWith("Slow motion ends"), 1);
}

TEST_F(PartDeathSlowMotion, AShakeAlreadyRunningIsWaitedForAndItsEndStartsTheSlowMotion) {
  AddCamera();
  camera->CameraShake(1, 2, 2);  // the loss's shake
  DestroyedItemSlowMotionManager::TrySlowMotion();
  Frames(30);
  EXPECT_TRUE(manager->isCameraShake);
  EXPECT_EQ(LinesWith("Slow motion starts"), 0);
  Frames(32);
  EXPECT_FALSE(manager->isCameraShake);
  EXPECT_EQ(LinesWith("Slow motion starts"), 1);
}

TEST_F(PartDeathSlowMotion, WithoutAFightCameraADeathChangesNothingAndLaterDeathsStillCount) {
  DestroyedItemSlowMotionManager::TrySlowMotion();
  Frames(60);
  EXPECT_FALSE(manager->isCameraShake);
  EXPECT_EQ(Scale(), 1);
  AddCamera();
  DestroyedItemSlowMotionManager::TrySlowMotion();
  Frames(30);
  EXPECT_EQ(shakes, 1);
  EXPECT_EQ(LinesWith("Slow motion starts"), 1);
  EXPECT_LT(Scale(), 1);
}

}  // namespace
