// Fits the game scene's interface roots to the phone once every screen is built: each root's
// content moves into a "Safe Area" panel held inside the screen's safe area, and, on the roots with
// something at the bottom edge, into a "Banner Room" under it that leaves the banner's band free.
// Full-screen children (backdrops, touch lockers) stay on the root itself, so they still cover
// the whole screen, notch and band included. The build camera's aligner is made here too.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiKit.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SceneComposer.hpp"
#include "screens/AdaptiveCanvas.hpp"
#include "screens/BannerArea.hpp"
#include "screens/CameraAdaptiveOffset.hpp"
#include "screens/ScreenFit.hpp"
#include "screens/UIManager.hpp"

namespace Vornik::QV::Screens {

namespace {

namespace ui = eng::ui;
namespace kit = eng::ui::kit;

// Roots left as they are: the fade covers everything, the advertisement panel places itself.
constexpr const char* kUnfitted[] = {"Fade Canvas", "Advertisement Panel"};
// Roots with nothing near the bottom edge keep no band.
constexpr const char* kWithoutBand[] = {"Top Bar"};
constexpr const char* kEnemyTopPanelName = "Enemy Top Panel";
constexpr const char* kBuildScreenName = "Build Screen";
constexpr const char* kCameraAnchorsName = "Build Camera Anchors";
constexpr float kCanvasMatch = 0.5f;  // as every screen of the game

bool Named(const eng::Object& object, const auto& names) {
  return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return object.name == n; });
}

bool FillsParent(const eng::Object& object) {
  const auto* rect = object.GetComponent<ui::RectTransform>();
  return rect && rect->anchorMin() == eng::Vector2::zero() && rect->anchorMax() == eng::Vector2::one();
}

void CollectEnemyTopPanels(eng::Transform* t, std::vector<eng::Handle<ui::RectTransform>>& out) {
  for (eng::Transform* child : t->children()) {
    if (child->gameObject()->name == kEnemyTopPanelName)
      if (auto* rect = child->gameObject()->GetComponent<ui::RectTransform>()) out.emplace_back(rect);
    CollectEnemyTopPanels(child, out);
  }
}

// The build screens' camera anchors on a root of their own that is always shown: a hidden screen
// is never fitted (its band and safe area wait for it to show), and the camera must line up with
// the layout of whichever build screen is up. Both build screens stand alike, so one place fits.
void MoveCameraAnchors(eng::World& world) {
  auto* screens = world.FindObjectOfType<UIManager>(true);
  if (!screens) return;
  ui::Canvas* anchors = kit::ScreenCanvas(world, kCameraAnchorsName, 0, kCanvasMatch);
  for (eng::Object* anchor : {screens->CameraOffsetPointOnUI.Get(), screens->TutorialOffsetPointOnUI.Get()})
    if (anchor) anchor->transform().SetParent(anchors->transform(), false);
}

void BuildGameScene(eng::World& world) {
  MoveCameraAnchors(world);
  ui::Canvas* buildScreen = nullptr;
  for (ui::Canvas* canvas : world.FindObjectsOfType<ui::Canvas>(true)) {
    if (!canvas->isRootCanvas() || Named(*canvas->gameObject(), kUnfitted)) continue;
    if (canvas->gameObject()->name == kBuildScreenName) buildScreen = canvas;
    FitInterfaceRoot(*canvas, !Named(*canvas->gameObject(), kWithoutBand));
  }
  auto* offset = world.CreateObject("Camera Adaptive Offset")->AddComponent<CameraAdaptiveOffset>();
  offset->canvas.Reset(buildScreen);
  if (!buildScreen) eng::Log::Warning("VORN| No build screen in the scene; the build camera keeps its framing");
}

}  // namespace

UISystem::AdaptiveCanvas* FitInterfaceRoot(ui::Canvas& canvas, bool withBannerRoom) {
  eng::Transform* root = canvas.transform();
  const std::vector<eng::Transform*> children = root->children();
  auto firstContent = std::find_if(children.begin(), children.end(),
                                   [](eng::Transform* c) { return !FillsParent(*c->gameObject()); });

  ui::RectTransform* safe = ui::CreateRect("Safe Area", root);
  safe->Stretch();
  auto* fit = safe->gameObject()->AddComponent<UISystem::AdaptiveCanvas>();
  fit->canvas.Reset(&canvas);
  fit->fitLayoutToSafeArea = true;
  CollectEnemyTopPanels(root, fit->enemyTopPanels);

  ui::RectTransform* content = safe;
  if (withBannerRoom) {
    content = ui::CreateRect("Banner Room", safe->transform());
    content->Stretch();
    content->gameObject()->AddComponent<BannerArea>();
  }
  for (eng::Transform* child : children)
    if (!FillsParent(*child->gameObject())) child->SetParent(content->transform(), false);
  // Full-screen children drawn over the content stay over it.
  for (auto it = firstContent; it != children.end(); ++it)
    if (FillsParent(*(*it)->gameObject())) (*it)->SetAsLastSibling();
  return fit;
}

// After every screen of the game scene, so each root is found with its whole content.
void AddScreenFitBuilders() { SceneComposer::Add(kGameSceneName, 690, "screen fitting", BuildGameScene); }

}  // namespace Vornik::QV::Screens
