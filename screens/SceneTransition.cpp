/*
 * Runs each fade as a tween whose completion clears the class flag and raises the event. FadeOut
 * and FadeIn test the flags, set their own and pass to StartFade, which keeps the tween in fades_
 * so that OnDestroy can find those still running.
 */
#include "screens/SceneTransition.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/ui/Tween.hpp"

bool SceneTransition::FadeOut() {
  SceneTransition* self = Instance();
  if (!self) return false;
  if (isFadeIn) {
    self->OnFadeOutCompleteCallback.RemoveAllListeners();
    return false;
  }
  if (self->canvas) self->canvas->SetActive(true);
  isFadeOut = true;
  self->StartFade(1, self->fadeOutDuration, true);
  return true;
}

bool SceneTransition::FadeIn() {
  SceneTransition* self = Instance();
  if (!self || isFadeOut) return false;
  isFadeIn = true;
  if (eng::ui::Image* image = self->fadeImage.Get()) image->color = self->FadeInColor;
  self->StartFade(0, self->fadeInDuration, false);
  return true;
}

void SceneTransition::StartFade(float to, float duration, bool out) {
  eng::Tween tween;
  if (eng::ui::Image* image = fadeImage.Get()) {
    tween = eng::Tweens::Fade(image, to, duration);
  } else {
    eng::Log::Warning("VORN| The screen fade has no image; it keeps its time but covers nothing");
    tween = eng::Tweens::Make(this, duration, [] {}, [](float) {});
  }
  // Finished fades are cleared out here, so the list does not grow with every fade.
  std::erase_if(fades_, [](const Fade& fade) { return !fade.tween.IsActive(); });
  fades_.push_back({tween, out});
  // A quarter of the way through, a fade-out reports 0.25 covered and a fade-in 0.75.
  tween.OnUpdate([this, out](float share) { TweenFadeCallback.Invoke(out ? share : std::fabs(1 - share)); });
  tween.OnComplete([this, out] {
    if (out) {
      // Cleared before the listeners run, so that one of them can call FadeIn without being
      // refused.
      isFadeOut = false;
      OnFadeOutCompleteCallback.Invoke();
      OnFadeOutCompleteCallback.RemoveAllListeners();
    } else {
      isFadeIn = false;
      OnFadeInCompleteCallback.Invoke();
      OnFadeInCompleteCallback.RemoveAllListeners();
      if (canvas) canvas->SetActive(false);
    }
  });
}

// A fade dropped with its scene must not leave the class flag set, or every later fade of the run
// would be refused.
void SceneTransition::OnDestroy() {
  for (Fade& fade : fades_) {
    // A finished fade has already cleared its flag on completion.
    if (!fade.tween.IsActive()) continue;
    (fade.out ? isFadeOut : isFadeIn) = false;
    fade.tween.Kill();
  }
  fades_.clear();
}
