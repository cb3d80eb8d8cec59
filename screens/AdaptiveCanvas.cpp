/*
 * Fits a panel to the safe area by turning the area's pixels into anchors, and on request shrinks
 * the panel's layout to match. Start, Update and UpdateCamera all go through ApplySafeArea, which
 * also records the orientation and area that Update compares against. The camera offset is set
 * after the fit, since it is taken from the interface. Sizes in canvas units are pixels divided by
 * the canvas's scale factor.
 */
#include "screens/AdaptiveCanvas.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "screens/CameraAdaptiveOffset.hpp"

namespace Vornik::UISystem {

float AdaptiveCanvas::CanvasHeight(const eng::ui::Canvas* canvas) {
  const float pixels = static_cast<float>(eng::Screen::height());
  if (!canvas) return pixels;
  const float s = canvas->scaleFactor();
  // A scale factor of 0 would divide by zero, so the pixels are returned as they are.
  return s > 0 ? pixels / s : pixels;
}

eng::ui::Canvas* AdaptiveCanvas::Canvas() {
  if (!canvas) {
    // The root canvas is kept, not the nearest one, and it is looked up again only while the
    // handle is empty.
    if (auto* above = GetComponentInParent<eng::ui::Canvas>(true)) canvas.Reset(above->rootCanvas());
  }
  return canvas.Get();
}

void AdaptiveCanvas::ScaleEnemyTopPanels() {
  // A canvas height of 2461 is still regular, as exactly 100 over does not count; 2462 is tall.
  const float s = IsTall(CanvasHeight(Canvas())) ? kTallScale : kRegularScale;
  for (const auto& panel : enemyTopPanels)
    if (eng::ui::RectTransform* rect = panel.Get()) rect->transform()->SetLocalScale(eng::Vector3(s, s, s));
}

void AdaptiveCanvas::Start() {
  ScaleEnemyTopPanels();
  if (!panelSafeArea) panelSafeArea.Reset(GetComponent<eng::ui::RectTransform>());
  ApplySafeArea();
  const eng::Scene scene = gameObject()->world().GetActiveScene();
  if (scene.buildIndex != 0 && scene.name != kEnemyCreateSceneName) CameraAdaptiveOffset::SetCameraOffsetByUI(false);
}

void AdaptiveCanvas::Update() {
  // Both values are stored by ApplySafeArea, so after a fit this returns early until one of them
  // changes again.
  if (eng::Screen::orientation() == currentOrientation && eng::Screen::safeArea() == currentSafeArea) return;
  ApplySafeArea();
  CameraAdaptiveOffset::SetCameraOffsetByUI(false);
}

void AdaptiveCanvas::UpdateCamera() {
  ScaleEnemyTopPanels();
  ApplySafeArea();
  CameraAdaptiveOffset::SetCameraOffsetByUI(false);
}

void AdaptiveCanvas::ApplySafeArea() {
  // Taken as seen even when there is nothing to fit, so the change is not met again every frame.
  const eng::Rect safe = eng::Screen::safeArea();
  currentOrientation = eng::Screen::orientation();
  currentSafeArea = safe;
  eng::ui::RectTransform* panel = panelSafeArea.Get();
  eng::ui::Canvas* c = Canvas();
  if (!panel || !c) return;
  if (!canvasScaler) canvasScaler.Reset(c->GetComponent<eng::ui::CanvasScaler>());
  eng::ui::CanvasScaler* scaler = canvasScaler.Get();
  // A match of 0 makes the scaler follow the width only; nothing here sets it back when the aspect
  // narrows again.
  if (eng::Camera* cam = eng::Camera::main(); scaler && cam && cam->aspect() > kWideAspect)
    scaler->matchWidthOrHeight = 0;

  const eng::Rect screen = c->pixelRect();
  if (screen.width > 0 && screen.height > 0) {
    // Anchors are shares of the canvas from 0 to 1. On a screen 2400 pixels high, a safe area
    // starting at 60 and 2220 high gives 0.025 and 0.95.
    panel->SetAnchors(eng::Vector2(safe.x / screen.width, safe.y / screen.height),
                      eng::Vector2((safe.x + safe.width) / screen.width, (safe.y + safe.height) / screen.height));
    if (fitLayoutToSafeArea) {
      // The reference layout, in canvas units, into the panel's share of the canvas.
      const float units = c->scaleFactor();
      const eng::Vector2 reference =
          scaler ? scaler->referenceResolution : eng::Vector2(screen.width / units, screen.height / units);
      float s = 1;
      if (units > 0 && reference.x > 0 && reference.y > 0)
        s = std::min({1.0f, safe.width / units / reference.x, safe.height / units / reference.y});
      panel->transform()->SetLocalScale(eng::Vector3(s, s, 1));
    }
  }
}

}  // namespace Vornik::UISystem
