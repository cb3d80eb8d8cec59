// Haptics: the preset each moment plays, the one-second cool-down in game time, and the switch
// with its toggle.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Storage.hpp"
#include "engine/core/Time.hpp"
#include "engine/net/Device.hpp"
#include "engine/ui/Selectable.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/VornVibrationManager.hpp"
#include "tests/foundation/GameFixture.hpp"

namespace {

using Vornik::VornVibrationManager;
using H = eng::HapticType;
using V = VornVibrationManager::VibrationType;

// Gives each test a fresh world with one manager in it, and a haptics backend that records pulses
// instead of playing them. The backend and the time scale are global, so both are put back
// afterwards.
class VibrationTest : public ::testing::Test {
 protected:
  VibrationTest() {
    // The cast is unchecked: it relies on a null backend selecting the recording one.
    haptics = static_cast<eng::RecordingHaptics*>(&eng::Haptics::SetBackend(nullptr));
    manager = game.world->CreateObject("Vibration Manager")->AddComponent<VornVibrationManager>();
  }
  ~VibrationTest() override {
    // One test freezes time, and a scale left at 0 would keep the cool-down from running out in
    // whichever test came next.
    eng::Time::SetTimeScale(1);
    eng::Haptics::SetBackend(nullptr);
  }

  // Declared first so that the world exists before the constructor body adds the manager to it.
  // The manager belongs to that world, and the pointer below must not be used once its object is
  // destroyed.
  qvtest::GameFixture game;
  eng::RecordingHaptics* haptics = nullptr;
  VornVibrationManager* manager = nullptr;
};

TEST_F(VibrationTest, EachMomentPlaysItsPreset) {
  const std::pair<V, H> moments[] = {
      {V::FireGun, H::Light},          {V::GridPut, H::Light},          {V::GridTrashBTN, H::Soft},
      {V::GridReturnInventory, H::Light}, {V::GridTikTik, H::Rigid},   {V::CircularSaw, H::Light},
      {V::MissileExplosion, H::Light}, {V::ThornKillColliderHit, H::Light}, {V::SpearHit, H::Light},
      {V::ButtonClick, H::Light},      {V::Fight, H::Soft},             {V::Confetti, H::Success},
      {V::GameOver, H::Failure},       {V::GameCompleted, H::Success},  {V::GameItemDeath, H::Medium},
  };
  for (const auto& [moment, haptic] : moments) {
    SCOPED_TRACE(static_cast<int>(moment));
    // Slightly more than the one-second cool-down, so the previous moment cannot suppress this
    // one.
    game.Seconds(1.1);
    haptics->Clear();
    VornVibrationManager::Vibrate(moment);
    // Comparing the whole list also catches a second pulse from the same call.
    EXPECT_EQ(haptics->played(), std::vector<H>{haptic});
  }
}

TEST_F(VibrationTest, OnePulseASecondOfGameTimeAndNoneWhileSwitchedOff) {
  struct Step {
    double after;                 // seconds of frames run before the call
    std::function<void()> before;  // a change made just before it
    V moment;
    std::vector<H> played;        // every pulse so far
  };
  auto off = [] { VornVibrationManager::DisableVibration(); };
  auto on = [] { VornVibrationManager::EnableVibration(); };
  auto frozen = [] { eng::Time::SetTimeScale(0); };
  auto running = [] { eng::Time::SetTimeScale(1); };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // In the first case a pulse plays, a call 0.5 s later is dropped, and one 0.6 s after that plays
  // because 1.1 s have passed since the pulse; had the dropped call restarted the wait, 0.6 s
  // would not be enough. In the second, each silent moment starts a full second of its own, so the
  // GridPut calls 0.5 s after them are lost. In the third, the refused call starts no wait, so 0.1
  // s later is soon enough.
  const Case cases[] = {
      {"a second moment within the second is dropped, not queued",
       {{0.5, {}, V::GridPut, {H::Light}}, {0.5, {}, V::GridTikTik, {H::Light}}, {0.6, {}, V::GridTikTik, {H::Light, H::Rigid}}}},
      {"moments 0 and 15 play nothing but hold the second",
       {{0.5, {}, V::none, {}}, {0.5, {}, V::GridPut, {}}, {0.6, {}, static_cast<V>(15), {}}, {0.5, {}, V::GridPut, {}},
        {0.6, {}, V::GridPut, {H::Light}}}},
      {"switched off nothing plays and the cool-down is not touched",
       {{0.5, off, V::GridPut, {}}, {0.1, on, V::GridPut, {H::Light}}}},
      {"a time scale of 0 holds the cool-down",
       {{0.5, {}, V::GridPut, {H::Light}}, {0, frozen, V::GridPut, {H::Light}}, {3, {}, V::GridPut, {H::Light}},
        {0, running, V::GridPut, {H::Light}}, {1.1, {}, V::GridPut, {H::Light, H::Light}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opens the cool-down whatever the case before left behind. The switch and the time scale are
    // not reset here, so a case that changes either must restore it in its own steps.
    manager->vibrationDelay = 0;
    game.Seconds(1.1);
    haptics->Clear();
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      // The frames run before the change, so a step's wait still passes under the old switch and
      // time scale. In the last case the 3 s therefore run at scale 0 and count for nothing, and
      // only the 1.1 s after the scale is back end the cool-down.
      game.Seconds(s.after);
      if (s.before) s.before();
      VornVibrationManager::Vibrate(s.moment);
      EXPECT_EQ(haptics->played(), s.played) << "step " << i;
    }
  }
}

TEST_F(VibrationTest, TheMomentIsInTheDeveloperLogAndNothingPlaysWithoutAManager) {
  // Developer lines print only while this key holds 5.
  eng::Storage::SetInt(DebugExtensions::kSwitchKey, 5);
  game.Seconds(1.1);
  // Value 15 has no preset but is accepted, so it is logged by number and starts the cool-down.
  // The next call comes with no time between and is dropped before it reaches the log.
  VornVibrationManager::Vibrate(static_cast<V>(15));
  VornVibrationManager::Vibrate(V::GridPut);  // within the second
  EXPECT_TRUE(game.Logged("Vibrate: 15"));
  EXPECT_FALSE(game.Logged("Vibrate: GridPut"));

  eng::DestroyImmediate(manager->gameObject());
  // Lets the cool-down run out, so the silence that follows comes from the absent manager and not
  // from the wait.
  game.Seconds(2);
  VornVibrationManager::Vibrate(V::GridPut);
  EXPECT_TRUE(haptics->played().empty());
}

TEST_F(VibrationTest, TheToggleDrivesTheSwitchFromTheFirstSecondOn) {
  // A stored 5 means off; the toggle is then set to on so that the two disagree until the manager
  // binds them.
  eng::Storage::SetInt(VornVibrationManager::vibration_DeActiveKey, 5);
  EXPECT_FALSE(VornVibrationManager::IsVibrationEnabled());
  auto* toggle = game.world->CreateObject("Vibration Toggle")->AddComponent<eng::ui::Toggle>();
  toggle->SetIsOnWithoutNotify(true);  // the scene's default
  auto* scene = game.world->CreateObject("Scene Vibration Manager")->AddComponent<VornVibrationManager>();
  scene->vibrationsToggle.Reset(toggle);
  game.Frames(2);

  // Both changes come only two frames after the manager was added, and neither may write to
  // storage.
  toggle->SetIsOn(false);
  toggle->SetIsOn(true);
  EXPECT_EQ(eng::Storage::GetInt(VornVibrationManager::vibration_DeActiveKey), 5) << "not bound in the first second";
  game.Seconds(1);
  EXPECT_FALSE(toggle->isOn()) << "it shows the switch";
  toggle->SetIsOn(true);
  EXPECT_TRUE(VornVibrationManager::IsVibrationEnabled());
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(eng::Storage::GetInt(VornVibrationManager::vibration_DeActiveKey, -1), 0);
  toggle->SetIsOn(false);
  EXPECT_EQ(eng::Storage::GetInt(VornVibrationManager::vibration_DeActiveKey), 5);
  eng::Storage::SetInt(VornVibrationManager::vibration_DeActiveKey, 2);  // any other value is off too
  scene->UpdateVibrationUI();
  EXPECT_FALSE(toggle->isOn());
}

}  // namespace
