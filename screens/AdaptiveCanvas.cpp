#include "screens/AdaptiveCanvas.hpp"

#include "engine/render/Screen.hpp"
#include "engine/ui/RectTransform.hpp"

namespace Vornik::UISystem {

void AdaptiveCanvas::UpdateCamera() { ApplySafeArea(); }

void AdaptiveCanvas::ApplySafeArea() {
  eng::ui::RectTransform* panel = panelSafeArea.Get();
  const float w = static_cast<float>(eng::Screen::width());
  const float h = static_cast<float>(eng::Screen::height());
  if (!panel || w <= 0 || h <= 0) return;
  const eng::Rect safe = eng::Screen::safeArea();
  panel->SetAnchors(eng::Vector2(safe.x / w, safe.y / h), eng::Vector2((safe.x + safe.width) / w, (safe.y + safe.height) / h));
}

}  // namespace Vornik::UISystem
