#pragma once
// The full-screen fades: a fade-out covers the screen before the trucks are built and before the
// game scene is loaded again, a fade-in uncovers it when the scene or the fight is ready. The fade
// is a tween of the overlay image's alpha; the overlay's canvas shows at the start of a fade-out and
// hides at the end of a fade-in.
//
// A fade is refused while the other kind runs. Listeners added at run time to a completion event
// are called once and then removed. A refused fade-out also drops the fade-out listeners: while a
// fade-in runs no fade-out is pending, so every one of them belongs to a refused call, and left in
// place it would run at some later, unrelated fade-out (a second truck build, a second reload).
//
// The two running flags belong to the class and outlive scene loads; a fade dropped with its
// scene clears its own flag.
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Tween.hpp"
#include "foundation/Singleton.hpp"

class SceneTransition : public Vornik::Singleton<SceneTransition> {
 public:
  eng::Color FadeInColor{0, 0, 0, 1};  // the image's colour, alpha included, at the start of a fade-in
  eng::Handle<eng::Object> canvas;     // the overlay holding the fade image
  eng::Handle<eng::ui::Image> fadeImage;
  float fadeInDuration = 1;   // seconds
  float fadeOutDuration = 1;  // seconds
  eng::Handle<eng::ui::Image> ProgressImage;  // a loading bar for developer tests; the fades leave it alone
  eng::Event<> OnFadeOutCompleteCallback;
  eng::Event<> OnFadeInCompleteCallback;
  eng::Event<float> TweenFadeCallback;  // the covered share of the screen on every step of a fade

  static inline bool isFadeIn = false;
  static inline bool isFadeOut = false;

  // False while a fade-in runs (dropping the fade-out listeners) or with no instance.
  static bool FadeOut();
  // False, changing nothing, while a fade-out runs (or with no instance).
  static bool FadeIn();

  void OnDestroy() override;

 private:
  // Tweens the image's alpha to `to`; without an image the fade keeps its time and events.
  void StartFade(float to, float duration, bool out);
  // The fades this instance started: the running ones end with it, whose events they raise, even
  // where the image they tween lives on.
  struct Fade {
    eng::Tween tween;
    bool out;
  };
  std::vector<Fade> fades_;
};
