#include "screens/SceneTransition.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.hpp"

bool SceneTransition::FadeOut() {
  SceneTransition* self = Instance();
  if (!self || isFadeIn) return false;
  self->canvasShown = true;
  isFadeOut = true;
  self->runningOut_ = true;
  self->StartCoroutine(self->FadeRoutine(self->alpha, 1, self->fadeOutDuration, true));
  return true;
}

bool SceneTransition::FadeIn() {
  SceneTransition* self = Instance();
  if (!self || isFadeOut) return false;
  isFadeIn = true;
  self->runningIn_ = true;
  self->alpha = self->FadeInColor.a;
  self->StartCoroutine(self->FadeRoutine(self->alpha, 0, self->fadeInDuration, false));
  return true;
}

eng::Routine SceneTransition::FadeRoutine(float from, float to, float duration, bool out) {
  float elapsed = 0;
  while (elapsed < duration) {
    co_await eng::NextFrame();
    elapsed += eng::Time::deltaTime();
    const float share = duration > 0 ? std::min(1.0f, elapsed / duration) : 1.0f;
    alpha = from + (to - from) * share;
    TweenFadeCallback.Invoke(out ? share : std::fabs(1 - share));
  }
  alpha = to;
  if (out) {
    isFadeOut = false;
    runningOut_ = false;
    OnFadeOutCompleteCallback.Invoke();
    OnFadeOutCompleteCallback.RemoveAllListeners();
  } else {
    isFadeIn = false;
    runningIn_ = false;
    OnFadeInCompleteCallback.Invoke();
    OnFadeInCompleteCallback.RemoveAllListeners();
    canvasShown = false;
  }
}

// A fade dropped with its object (a scene load mid-fade) must not leave the class flag set, or
// every later fade of the run would be refused.
void SceneTransition::OnDestroy() {
  if (runningOut_) isFadeOut = false;
  if (runningIn_) isFadeIn = false;
}
