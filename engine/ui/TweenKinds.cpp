// The kinds of tween: transforms (move, rotate, scale, path, shake), plain values, widgets
// (colours, fades, anchored and scroll positions) and materials.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/Material.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Tween.hpp"

namespace eng {

namespace {

// Quaternion::Slerp clamps its share; back and elastic eases need to pass the end and come back.
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float dot = Quaternion::Dot(a, b);
  if (dot < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  if (dot > 0.9995f) {
    Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return q.normalized();
  }
  const float theta = std::acos(std::clamp(dot, -1.0f, 1.0f));
  const float s = std::sin(theta);
  const float wa = std::sin((1 - t) * theta) / s;
  const float wb = std::sin(t * theta) / s;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Tracked* TargetOf(Transform* t) { return t ? t->gameObject() : nullptr; }

// A tween of something missing: logged, and a tween that is already over.
Tween Missing(const char* what) {
  Log::Warning(std::string("Tween (") + what + ") of a missing target ignored");
  Tween t = Tweens::Make(nullptr, 0, {}, {});
  t.Kill();
  return t;
}

Tween MoveAxis(Transform* t, float to, float duration, int axis, bool local, const char* what) {
  if (!t) return Missing(what);
  auto from = std::make_shared<float>(0);
  return Tweens::Make(
      TargetOf(t), duration,
      [t, from, axis, local] { *from = (local ? t->localPosition() : t->position())[axis]; },
      [t, from, to, axis, local](float s) {
        Vector3 p = local ? t->localPosition() : t->position();
        p[axis] = Mathf::LerpUnclamped(*from, to, s);
        local ? t->SetLocalPosition(p) : t->SetPosition(p);
      });
}

Tween MoveTo(Transform* t, Vector3 to, float duration, bool local) {
  if (!t) return Missing("move");
  auto from = std::make_shared<Vector3>();
  return Tweens::Make(
      TargetOf(t), duration, [t, from, local] { *from = local ? t->localPosition() : t->position(); },
      [t, from, to, local](float s) {
        const Vector3 p = Vector3::LerpUnclamped(*from, to, s);
        local ? t->SetLocalPosition(p) : t->SetPosition(p);
      });
}

Tween RotateTo(Transform* t, Vector3 to, float duration, RotateMode mode, bool local) {
  if (!t) return Missing("rotate");
  struct Start {
    Quaternion q;
    Vector3 euler;
  };
  auto from = std::make_shared<Start>();
  return Tweens::Make(
      TargetOf(t), duration,
      [t, from, local] {
        from->q = local ? t->localRotation() : t->rotation();
        from->euler = from->q.eulerAngles();
      },
      [t, from, to, mode, local](float s) {
        Quaternion q;
        switch (mode) {
          case RotateMode::Fast: q = SlerpUnclamped(from->q, Quaternion::Euler(to), s); break;
          case RotateMode::FastBeyond360: q = Quaternion::Euler(Vector3::LerpUnclamped(from->euler, to, s)); break;
          case RotateMode::WorldAxisAdd: q = Quaternion::Euler(to * s) * from->q; break;
          case RotateMode::LocalAxisAdd: q = from->q * Quaternion::Euler(to * s); break;
        }
        local ? t->SetLocalRotation(q) : t->SetRotation(q);
      });
}

// The swing points of a shake, as offsets from the start; the last one is zero.
std::vector<Vector3> ShakePoints(float duration, Vector3 strength, int vibrato, float randomness,
                                 bool fadeOut) {
  const int n = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  std::vector<Vector3> points;
  points.reserve(static_cast<size_t>(n));
  Vector3 dir = Quaternion::AngleAxis(Random::Range(0.0f, 360.0f), Vector3::forward()) * Vector3::up();
  for (int i = 0; i < n - 1; ++i) {
    if (i > 0) {
      // Turn away from the last swing, about an axis across it, by 180 give or take randomness.
      Vector3 axis = Vector3::Cross(dir, Vector3(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f),
                                                 Random::Range(-1.0f, 1.0f)));
      if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(dir, Vector3::forward());
      if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::right();
      dir = (Quaternion::AngleAxis(180 + Random::Range(-randomness, randomness), axis.normalized()) * dir).normalized();
    }
    const float fade = fadeOut ? static_cast<float>(n - 1 - i) / static_cast<float>(n - 1) : 1.0f;
    points.push_back(Vector3::Scale(dir, strength) * fade);
  }
  points.push_back(Vector3::zero());
  return points;
}

// The offset at share s of a shake through `points`, starting from zero.
Vector3 ShakeOffset(const std::vector<Vector3>& points, float s) {
  const float n = static_cast<float>(points.size());
  const float at = std::clamp(s, 0.0f, 1.0f) * n;
  const int i = std::min(static_cast<int>(at), static_cast<int>(points.size()) - 1);
  const Vector3 a = i == 0 ? Vector3::zero() : points[static_cast<size_t>(i - 1)];
  return Vector3::LerpUnclamped(a, points[static_cast<size_t>(i)], at - static_cast<float>(i));
}

Tween Shake(Transform* t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut,
            bool rotation) {
  if (!t) return Missing("shake");
  struct State {
    Vector3 position;
    Quaternion rotation;
    std::vector<Vector3> points;
  };
  auto st = std::make_shared<State>();
  Tween tw = Tweens::Make(
      TargetOf(t), duration,
      [=] {
        st->position = t->localPosition();
        st->rotation = t->localRotation();
        st->points = ShakePoints(duration, strength, vibrato, randomness, fadeOut);
      },
      [=](float s) {
        const Vector3 offset = ShakeOffset(st->points, s);
        if (rotation) t->SetLocalRotation(st->rotation * Quaternion::Euler(offset));
        else t->SetLocalPosition(st->position + offset);
      });
  tw.SetEase(Ease::Linear);
  return tw;
}

Tween GraphicColor(ui::Graphic* g, Color to, float duration, bool alphaOnly) {
  if (!g) return Missing("colour");
  auto from = std::make_shared<Color>();
  return Tweens::Make(
      g, duration, [g, from] { *from = g->color; },
      [g, from, to, alphaOnly](float s) {
        if (alphaOnly) g->color.a = Mathf::LerpUnclamped(from->a, to.a, s);
        else
          g->color = Color(Mathf::LerpUnclamped(from->r, to.r, s), Mathf::LerpUnclamped(from->g, to.g, s),
                           Mathf::LerpUnclamped(from->b, to.b, s), Mathf::LerpUnclamped(from->a, to.a, s));
      });
}

Tween ScrollTo(ui::ScrollRect* scroll, Vector2 to, float duration, bool x, bool y) {
  if (!scroll) return Missing("scroll");
  auto from = std::make_shared<Vector2>();
  return Tweens::Make(
      scroll, duration, [scroll, from] { *from = scroll->normalizedPosition(); },
      [scroll, from, to, x, y](float s) {
        if (x) scroll->SetHorizontalNormalizedPosition(Mathf::LerpUnclamped(from->x, to.x, s));
        if (y) scroll->SetVerticalNormalizedPosition(Mathf::LerpUnclamped(from->y, to.y, s));
      });
}

// Materials are shared assets, not scene objects: a material tween holds it weakly and ends
// when the last owner lets it go.
Tween MaterialColor(const std::shared_ptr<Material>& material, Color to, float duration, bool alphaOnly) {
  if (!material) return Missing("colour");
  std::weak_ptr<Material> weak = material;
  auto from = std::make_shared<Color>();
  return Tweens::Make(
      nullptr, duration,
      [weak, from] {
        if (auto m = weak.lock()) *from = m->color();
      },
      [weak, from, to, alphaOnly](float s) {
        auto m = weak.lock();
        if (!m) return;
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

Tween Tweens::Move(Transform* t, Vector3 to, float d) { return MoveTo(t, to, d, false); }
Tween Tweens::MoveX(Transform* t, float to, float d) { return MoveAxis(t, to, d, 0, false, "move"); }
Tween Tweens::MoveY(Transform* t, float to, float d) { return MoveAxis(t, to, d, 1, false, "move"); }
Tween Tweens::MoveZ(Transform* t, float to, float d) { return MoveAxis(t, to, d, 2, false, "move"); }
Tween Tweens::LocalMove(Transform* t, Vector3 to, float d) { return MoveTo(t, to, d, true); }
Tween Tweens::LocalMoveX(Transform* t, float to, float d) { return MoveAxis(t, to, d, 0, true, "local move"); }
Tween Tweens::LocalMoveY(Transform* t, float to, float d) { return MoveAxis(t, to, d, 1, true, "local move"); }
Tween Tweens::LocalMoveZ(Transform* t, float to, float d) { return MoveAxis(t, to, d, 2, true, "local move"); }

Tween Tweens::Rotate(Transform* t, Vector3 to, float d, RotateMode mode) { return RotateTo(t, to, d, mode, false); }
Tween Tweens::LocalRotate(Transform* t, Vector3 to, float d, RotateMode mode) {
  return RotateTo(t, to, d, mode, true);
}

Tween Tweens::Scale(Transform* t, Vector3 to, float duration) {
  if (!t) return Missing("scale");
  auto from = std::make_shared<Vector3>();
  return Make(
      TargetOf(t), duration, [t, from] { *from = t->localScale(); },
      [t, from, to](float s) { t->SetLocalScale(Vector3::LerpUnclamped(*from, to, s)); });
}
Tween Tweens::Scale(Transform* t, float to, float duration) { return Scale(t, Vector3(to, to, to), duration); }

Tween Tweens::Path(Transform* t, std::vector<Vector3> points, float duration, PathType, int) {
  if (!t) return Missing("path");
  struct State {
    std::vector<Vector3> points;  // the start position first
    std::vector<float> lengths;   // running length at each point
  };
  auto st = std::make_shared<State>();
  return Make(
      TargetOf(t), duration,
      [t, st, points] {
        st->points.clear();
        st->points.push_back(t->position());
        st->points.insert(st->points.end(), points.begin(), points.end());
        st->lengths.assign(1, 0.0f);
        for (size_t i = 1; i < st->points.size(); ++i)
          st->lengths.push_back(st->lengths.back() + Vector3::Distance(st->points[i - 1], st->points[i]));
      },
      [t, st](float s) {
        const auto& p = st->points;
        const float total = st->lengths.back();
        if (p.size() < 2 || total <= 0) {
          if (!p.empty()) t->SetPosition(p.back());
          return;
        }
        const float at = std::clamp(s, 0.0f, 1.0f) * total;
        size_t i = 1;
        while (i + 1 < p.size() && st->lengths[i] < at) ++i;
        const float seg = st->lengths[i] - st->lengths[i - 1];
        const float u = seg > 0 ? (at - st->lengths[i - 1]) / seg : 1.0f;
        t->SetPosition(Vector3::LerpUnclamped(p[i - 1], p[i], u));
      });
}

Tween Tweens::ShakePosition(Transform* t, float d, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  return Shake(t, d, strength, vibrato, randomness, fadeOut, false);
}
Tween Tweens::ShakeRotation(Transform* t, float d, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  return Shake(t, d, strength, vibrato, randomness, fadeOut, true);
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
  auto from = std::make_shared<float>(0);
  return Make(
      nullptr, duration, [getter, from] { *from = getter ? getter() : 0.0f; },
      [setter, from, to](float s) {
        if (setter) setter(Mathf::LerpUnclamped(*from, to, s));
      });
}

Tween Tweens::To(std::function<int()> getter, std::function<void(int)> setter, int to, float duration) {
  auto from = std::make_shared<int>(0);
  return Make(
      nullptr, duration, [getter, from] { *from = getter ? getter() : 0; },
      [setter, from, to](float s) {
        if (setter)
          setter(static_cast<int>(std::lround(Mathf::LerpUnclamped(static_cast<float>(*from), static_cast<float>(to), s))));
      });
}

// ---------------------------------------------------------------- widgets and materials

Tween Tweens::Color(ui::Image* image, eng::Color to, float d) { return GraphicColor(image, to, d, false); }
Tween Tweens::Fade(ui::Image* image, float a, float d) { return GraphicColor(image, eng::Color(0, 0, 0, a), d, true); }
Tween Tweens::Color(ui::Text* text, eng::Color to, float d) { return GraphicColor(text, to, d, false); }
Tween Tweens::Fade(ui::Text* text, float a, float d) { return GraphicColor(text, eng::Color(0, 0, 0, a), d, true); }

Tween Tweens::Fade(ui::CanvasGroup* group, float a, float duration) {
  if (!group) return Missing("fade");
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
  if (!rect) return Missing("anchored move");
  auto from = std::make_shared<Vector2>();
  return Make(
      rect->gameObject(), duration, [rect, from] { *from = rect->anchoredPosition(); },
      [rect, from, to](float s) { rect->SetAnchoredPosition(*from + (to - *from) * s); });
}

Tween Tweens::NormalizedPos(ui::ScrollRect* s, Vector2 to, float d) { return ScrollTo(s, to, d, true, true); }
Tween Tweens::VerticalNormalizedPos(ui::ScrollRect* s, float y, float d) { return ScrollTo(s, Vector2(0, y), d, false, true); }
Tween Tweens::HorizontalNormalizedPos(ui::ScrollRect* s, float x, float d) {
  return ScrollTo(s, Vector2(x, 0), d, true, false);
}

}  // namespace eng
