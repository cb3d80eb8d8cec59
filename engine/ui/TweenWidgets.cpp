// Tween kinds for widgets and materials: colours, fades, anchored positions, scroll positions.
#include <memory>

#include "engine/render/Material.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Tween.hpp"

namespace eng {

namespace {

// Gives the makers below something to return for a null target: a tween with empty callbacks that
// is killed before anyone sees it, so callers get a Tween value and need no null test of their
// own.
Tween Over() {
  Tween t = Tweens::Make(nullptr, 0, {}, {});
  t.Kill();
  return t;
}

Tween GraphicColor(ui::Graphic* g, Color to, float duration, bool alphaOnly) {
  if (!g) return Over();
  // Both lambdas copy this pointer: the first stores the starting colour in it and the second
  // reads it on each step, so the value lives as long as either callback does.
  auto from = std::make_shared<Color>();
  return Tweens::Make(
      g, duration, [g, from] { *from = g->color; },
      [g, from, to, alphaOnly](float s) {
        // Only alpha is written here, so red, green and blue stay free for other code to change
        // during a fade. The blend is unclamped, so an easing that overshoots carries through:
        // from 0.2 to 1 at s = 1.1 gives 1.08.
        if (alphaOnly) g->color.a = Mathf::LerpUnclamped(from->a, to.a, s);
        else
          g->color = Color(Mathf::LerpUnclamped(from->r, to.r, s), Mathf::LerpUnclamped(from->g, to.g, s),
                           Mathf::LerpUnclamped(from->b, to.b, s), Mathf::LerpUnclamped(from->a, to.a, s));
      });
}

Tween ScrollTo(ui::ScrollRect* scroll, Vector2 to, float duration, bool x, bool y) {
  if (!scroll) return Over();
  auto from = std::make_shared<Vector2>();
  return Tweens::Make(
      scroll, duration, [scroll, from] { *from = scroll->normalizedPosition(); },
      [scroll, from, to, x, y](float s) {
        // Each axis is written only when asked for, so a one-axis tween leaves the other where the
        // user scrolled it.
        if (x) scroll->SetHorizontalNormalizedPosition(Mathf::LerpUnclamped(from->x, to.x, s));
        if (y) scroll->SetVerticalNormalizedPosition(Mathf::LerpUnclamped(from->y, to.y, s));
      });
}

// Materials are shared assets, not scene objects: a material tween holds it weakly and ends
// when the last owner lets it go.
Tween MaterialColor(const std::shared_ptr<Material>& material, Color to, float duration, bool alphaOnly) {
  if (!material) return Over();
  std::weak_ptr<Material> weak = material;
  auto from = std::make_shared<Color>();
  return Tweens::Make(
      nullptr, duration,
      [weak, from] {
        if (auto m = weak.lock()) *from = m->color();
      },
      [weak, from, to, alphaOnly](float s) {
        // The lock keeps the material alive for this one step; if it is already gone, the step
        // does nothing.
        auto m = weak.lock();
        if (!m) return;
        // Starts from the material's current colour, so an alpha-only step keeps any red, green
        // and blue set since the last one.
        Color c = m->color();
        if (alphaOnly) c.a = Mathf::LerpUnclamped(from->a, to.a, s);
        else
          c = Color(Mathf::LerpUnclamped(from->r, to.r, s), Mathf::LerpUnclamped(from->g, to.g, s),
                    Mathf::LerpUnclamped(from->b, to.b, s), Mathf::LerpUnclamped(from->a, to.a, s));
        m->SetColor(c);
      },
      [weak] { return !weak.expired(); });
}

}  // namespace

Tween Tweens::Color(ui::Image* image, eng::Color to, float d) { return GraphicColor(image, to, d, false); }
// The black is filler: with alphaOnly set, only the alpha of this colour is read.
Tween Tweens::Fade(ui::Image* image, float a, float d) { return GraphicColor(image, eng::Color(0, 0, 0, a), d, true); }
Tween Tweens::Color(ui::Text* text, eng::Color to, float d) { return GraphicColor(text, to, d, false); }
Tween Tweens::Fade(ui::Text* text, float a, float d) { return GraphicColor(text, eng::Color(0, 0, 0, a), d, true); }

Tween Tweens::Fade(ui::CanvasGroup* group, float a, float duration) {
  if (!group) return Over();
  auto from = std::make_shared<float>();
  return Make(
      group, duration, [group, from] { *from = group->alpha; },
      [group, from, a](float s) { group->alpha = Mathf::LerpUnclamped(*from, a, s); });
}

Tween Tweens::Color(const std::shared_ptr<Material>& m, eng::Color to, float d) { return MaterialColor(m, to, d, false); }
Tween Tweens::Fade(const std::shared_ptr<Material>& m, float a, float d) {
  return MaterialColor(m, eng::Color(0, 0, 0, a), d, true);
}

Tween Tweens::AnchorPos(ui::RectTransform* rect, Vector2 to, float duration) {
  if (!rect) return Over();
  auto from = std::make_shared<Vector2>();
  return Make(
      rect->gameObject(), duration, [rect, from] { *from = rect->anchoredPosition(); },
      [rect, from, to](float s) { rect->SetAnchoredPosition(*from + (to - *from) * s); });
}

Tween Tweens::NormalizedPos(ui::ScrollRect* s, Vector2 to, float d) { return ScrollTo(s, to, d, true, true); }
// The 0 for x is never applied, because the x flag is false.
Tween Tweens::VerticalNormalizedPos(ui::ScrollRect* s, float y, float d) { return ScrollTo(s, Vector2(0, y), d, false, true); }
Tween Tweens::HorizontalNormalizedPos(ui::ScrollRect* s, float x, float d) {
  return ScrollTo(s, Vector2(x, 0), d, true, false);
}

}  // namespace eng
