/*
 * Reads and sets the clock of the current World, looked up again on each call, so a World must be
 * current. While a fixed step runs, the delta and time getters switch to the fixed clock, so the
 * same game code works in both kinds of update.
 */
#include "engine/core/Time.hpp"

#include "engine/core/World.hpp"

namespace eng {

namespace {
TimeState& T() { return World::Current().time(); }
}

float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() {
  const TimeState& t = T();
  // Undoes the time scale: a 0.02 step at scale 0.5 lasts 0.04 unscaled. At scale 0 the plain step
  // is returned to avoid dividing by zero.
  if (t.inFixedStep) return t.timeScale > 0 ? t.fixedDeltaTime / t.timeScale : t.fixedDeltaTime;
  return t.unscaledDeltaTime;
}
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
float Time::fixedUnscaledDeltaTime() {
  const TimeState& t = T();
  return t.timeScale > 0 ? t.fixedDeltaTime / t.timeScale : t.fixedDeltaTime;
}
// Zero, negative and NaN values are ignored and the old step stays.
void Time::SetFixedDeltaTime(float seconds) {
  if (seconds > 0) T().fixedDeltaTime = seconds;
}
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
float Time::time() { return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time); }
double Time::timeAsDouble() { return T().inFixedStep ? T().fixedTime : T().time; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtimeSinceStartup); }
float Time::timeSinceLevelLoad() { return static_cast<float>(T().time - T().levelLoadTime); }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
long long Time::frameCount() { return T().frameCount; }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) {
  if (seconds > 0) T().maximumDeltaTime = seconds;
}
bool Time::inFixedTimeStep() { return T().inFixedStep; }

}  // namespace eng
