/*
 * Builds two canvases in code: the loading screen with its progress bar and terms panel, and the
 * cover that a scene transition fades. The buttons and the bar are tied to the LoadingManager by
 * callbacks set while building, whereas the view polls for the terms panel. A scene without a
 * manager still gets the whole screen, with an empty bar and unwired buttons.
 */
#include "screens/LoadingScreen.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/UiKit.hpp"
#include "foundation/LoadingManager.hpp"
#include "screens/SceneTransition.hpp"

namespace Vornik::QV::Screens {

namespace kit = eng::ui::kit;
using eng::Color;
using eng::Vector2;

// Polling the flag means nobody has to tell the view about the acceptance, and a panel that is
// gone is skipped. With no manager the panel stays up.
void LoadingScreenView::Update() {
  LoadingManager* loading = LoadingManager::instance();
  if (eng::Object* panel = termsPanel.Get())
    panel->SetActive(!loading || !loading->TermsAccepted);
}

void BuildLoadingScreen(eng::World& world) {
  eng::ui::Canvas* canvas = kit::ScreenCanvas(world, "Loading Canvas", 0, 0.5f);
  eng::Transform* root = canvas->transform();
  eng::ui::Image* back = kit::Panel(root, "Background", {0, 0}, {1080, 2340}, Color(0.09f, 0.12f, 0.2f, 1), nullptr);
  back->GetComponent<eng::ui::RectTransform>()->Stretch();
  kit::Label(root, "Title", {0, 500}, {1000, 200}, "<color=#FFC53D>QUAR</color>VEL", 150);
  kit::Label(root, "Subtitle", {0, 360}, {1000, 80}, "build it, drive it, smash it", 44, eng::TextAlignment::MiddleCenter,
             Color(0.75f, 0.8f, 0.9f, 1));

  kit::Panel(root, "Bar Back", {0, -300}, {800, 60}, Color(0.2f, 0.24f, 0.33f, 1));
  // Smaller than the bar's back so that a rim shows: (800 - 780) / 2 = 10 units at each end, (60 -
  // 44) / 2 = 8 above and below.
  eng::ui::Image* fill = kit::Panel(root, "Bar Fill", {0, -300}, {780, 44}, Color(0.25f, 0.8f, 0.45f, 1), nullptr);
  fill->type = eng::ui::Image::Type::Filled;
  fill->fillMethod = eng::ui::Image::FillMethod::Horizontal;
  fill->fillOrigin = 0;
  fill->fillAmount = 0;

  eng::ui::RectTransform* terms = kit::Rect(root, "Terms Panel", {0, -650}, {900, 420});
  kit::Label(terms->transform(), "Terms Text", {0, 130}, {900, 120},
             "Please read and accept the terms of use to play.", 40);
  eng::ui::Button* accept = kit::MakeButton(terms->transform(), "Accept Button", {0, -20}, {520, 130}, "Accept",
                                            Color(0.95f, 0.5f, 0.15f, 1));
  eng::ui::Button* read = kit::MakeButton(terms->transform(), "Terms Button", {0, -170}, {520, 90}, "Terms of use",
                                          Color(0.3f, 0.36f, 0.5f, 1));

  // Sits on the canvas and not on the panel, so that hiding the panel leaves the view's own object
  // active.
  auto* view = canvas->gameObject()->AddComponent<LoadingScreenView>();
  view->termsPanel = terms->gameObject();

  // The scene's own wiring: persistent, so run-time clean-ups of the buttons keep it.
  if (LoadingManager* loading = world.FindObjectOfType<LoadingManager>(true)) {
    // The callbacks hold handles, not raw pointers, and test them at each call, since they may
    // outlive the manager or the bar.
    eng::Handle<LoadingManager> lm = loading;
    eng::Handle<eng::ui::Image> bar = fill;
    accept->onClick.AddPersistentListener([lm] {
      if (auto* l = lm.Get()) l->AcceptButtonClicked();
    });
    read->onClick.AddPersistentListener([lm] {
      if (auto* l = lm.Get()) l->ReadTermsButtonClicked();
    });
    loading->progressIMG = [bar](float f) {
      if (auto* b = bar.Get()) b->fillAmount = f;
    };
  }
}

void BuildFadeOverlay(eng::World& world, SceneTransition& transition) {
  // The order of 20000 keeps the cover over the fight, lose and map screens, which sort at 1 to 3.
  eng::ui::Canvas* canvas = kit::ScreenCanvas(world, "Fade Canvas", 20000, 0.5f);
  eng::ui::Image* img = kit::Panel(canvas->transform(), "Fade Image", {0, 0}, {1080, 2340}, transition.FadeInColor,
                                   nullptr);
  img->GetComponent<eng::ui::RectTransform>()->Stretch();
  // The scene starts covered, taking no touches, until its start routine fades in.
  transition.canvas.Reset(canvas->gameObject());
  transition.fadeImage.Reset(img);
}

}  // namespace Vornik::QV::Screens
