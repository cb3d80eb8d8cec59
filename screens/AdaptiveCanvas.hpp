#pragma once
// Keeps an interface panel inside the screen's safe area (the part no notch or rounded corner
// hides) and enlarges the enemy panels at the top on tall screens. It watches the orientation and
// the safe area every frame and fits again when either changes; after each fit the build camera is
// lined up with the interface anew.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Screen.hpp"
#include "foundation/Singleton.hpp"

namespace eng::ui {
class Canvas;
class CanvasScaler;
class RectTransform;
}  // namespace eng::ui

namespace Vornik::UISystem {

class AdaptiveCanvas : public Vornik::Singleton<AdaptiveCanvas> {
 public:
  AdaptiveCanvas() { wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  static constexpr float kTallScale = 1.75f;
  static constexpr float kRegularScale = 1.34f;
  // Main cameras wider than this (width / height) lay the interface out by the screen's width.
  static constexpr float kWideAspect = 0.65f;
  // The scene of the enemy designers' tool, where the build camera is left alone.
  static constexpr const char* kEnemyCreateSceneName = "Enemy Create";

  std::vector<eng::Handle<eng::ui::RectTransform>> enemyTopPanels;  // the enemy panels at the top
  eng::Handle<eng::ui::Canvas> canvas;                               // the canvas above, when unset
  eng::Handle<eng::ui::RectTransform> panelSafeArea;                 // its own rectangle, when unset
  eng::Rect currentSafeArea;                                         // the safe area last seen
  eng::ScreenOrientation currentOrientation = eng::ScreenOrientation::AutoRotation;
  eng::Handle<eng::ui::CanvasScaler> canvasScaler;
  // Our screens are laid out for the scaler's reference resolution from its centre: a safe area
  // (in canvas units) shorter or narrower than that also shrinks the panel, so nothing of that
  // layout reaches under a notch or off a short screen (set by the scene).
  bool fitLayoutToSafeArea = false;

  // A screen is tall when its canvas is more than 100 units taller than 2361.
  static bool IsTall(float canvasHeight) { return canvasHeight - 2361 > 100; }
  // The screen's height in the canvas's units; the screen's pixels without a canvas.
  static float CanvasHeight(const eng::ui::Canvas* canvas);

  // Re-fits after a change of the build camera's framing (a larger grid).
  void UpdateCamera();
  // The main camera's aspect decides the scaler's match; the safe area becomes the panel's anchors.
  void ApplySafeArea();
  void ScaleEnemyTopPanels();

  void Start() override;
  void Update() override;

 private:
  eng::ui::Canvas* Canvas();
};

}  // namespace Vornik::UISystem
