#pragma once
// The full-screen fades: a fade-out covers the screen before the trucks are built and before the
// game scene is loaded again, a fade-in uncovers it when the scene or the fight is ready. A fade
// is refused while the other kind runs; listeners added at run time to a completion event are
// called once and then removed. The two running flags belong to the class and outlive scene loads.
//
// Until the interface widgets draw it, the overlay is the alpha value below (1 covered, 0 clear)
// and a shown flag.
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "foundation/Singleton.hpp"

class SceneTransition : public Vornik::Singleton<SceneTransition> {
 public:
  eng::Color FadeInColor{0, 0, 0, 1};
  float fadeInDuration = 1;
  float fadeOutDuration = 1;
  eng::Event<> OnFadeOutCompleteCallback;
  eng::Event<> OnFadeInCompleteCallback;
  eng::Event<float> TweenFadeCallback;  // the covered share on every step of a fade

  static inline bool isFadeIn = false;
  static inline bool isFadeOut = false;

  float alpha = 1;          // the fade image's alpha
  bool canvasShown = true;  // the overlay is shown

  // False, changing nothing, while a fade-in runs (or with no instance).
  static bool FadeOut();
  // False, changing nothing, while a fade-out runs (or with no instance).
  static bool FadeIn();

  void OnDestroy() override;

 private:
  eng::Routine FadeRoutine(float from, float to, float duration, bool out);
  bool runningOut_ = false;
  bool runningIn_ = false;
};
