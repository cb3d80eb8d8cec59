#include "screens/effects/SlowMotion.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"

namespace Vornik::SlowMotion {

namespace {

// A headless fight is read from its log: each episode says when it starts, holds and ends, in the
// scene's game time as the part deaths do.
void LogAt(const std::string& what, const std::string& after = {}) {
  char at[32];
  std::snprintf(at, sizeof at, "%.2f", eng::Time::timeSinceLevelLoad());
  eng::Log::Info("VORN| Slow motion " + what + " at " + at + " s" + after);
}

std::string Fixed(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

void SetTimeScale(float scale) {
  eng::Time::SetTimeScale(scale);
  // At time scale 0 no step runs, and the engine keeps the step it has.
  eng::Time::SetFixedDeltaTime(eng::Time::timeScale() * kNormalFixedStep);
}

void SlowMotion::Step(float realSeconds) {
  if (!isSlowMotion_) return;
  if (!isSlowmotionOnPeek) {
    const float scale = eng::Time::timeScale();
    if (scale <= slowdownFactor) {
      isSlowmotionOnPeek = true;
      LogAt("holds", " at time scale " + Fixed(scale));
      return;
    }
    const float next = scale - slowMotionValue * realSeconds;
    SetTimeScale(next < slowdownFactor ? slowdownFactor : std::min(next, 1.0f));
    return;
  }
  realtime += realSeconds;
  if (realtime < SlowMotionLength) return;
  SetNormalTime();
  isSlowMotion_ = false;
  LogAt("ends");
  if (OnSlowMotionCompleted) OnSlowMotionCompleted();
}

void SlowMotionSystem::DoSlowMotion(std::function<void()> onCompleted) {
  MakeSlowMotion(SlowMotionLength, std::move(onCompleted));
}

void SlowMotionSystem::MakeSlowMotion(float slowMotionLength, std::function<void()> onCompleted) {
  if (slowMotion && slowMotion->IsSlowMotion()) LogAt("cut short", " by the next one");
  Discard();
  slowMotion = std::make_shared<SlowMotion>(slowdownFactor, slowMotionValue, slowMotionLength, std::move(onCompleted));
  LogAt("starts", ": down to " + Fixed(slowdownFactor) + ", held " + Fixed(slowMotionLength) + " s");
}

void SlowMotionSystem::StopSlowMotion() { SetNormalTime(); }

void SlowMotionSystem::Start() { SetNormalTime(); }

void SlowMotionSystem::Update() {
  // The episode's action may start the next episode, which replaces this one meanwhile.
  if (const std::shared_ptr<SlowMotion> episode = slowMotion) episode->Step(eng::Time::unscaledDeltaTime());
}

void SlowMotionSystem::OnDestroy() {
  if (eng::World::CurrentOrNull()) Discard();
  slowMotion.reset();
}

void SlowMotionSystem::Discard() {
  if (slowMotion) SetNormalTime();
}

}  // namespace Vornik::SlowMotion
