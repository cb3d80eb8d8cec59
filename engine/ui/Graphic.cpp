/*
 * Builds the triangles for images and hands text to the overlay. The image painters work in the
 * rectangle's own space: they pick a colour, build vertices with matching texture coordinates, and
 * pass them to a shared step that moves them by the transform and draws them. Text skips that step
 * and is drawn straight into the world rectangle. Painting stops early when the final alpha is
 * zero or below.
 */
#include "engine/ui/Graphic.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace eng::ui {

namespace {

Vertex2D V(Vector2 p, Vector2 uv, Color c) { return Vertex2D{p, uv, c}; }

// Maps a point given as fractions of `r` to the same fractions of `uv`.
Vector2 UvAt(const Rect& uv, Vector2 f) { return Vector2(uv.x + uv.width * f.x, uv.y + uv.height * f.y); }
Vector2 PointAt(const Rect& r, Vector2 f) { return Vector2(r.x + r.width * f.x, r.y + r.height * f.y); }

// Where a ray from `c` (fractions of the unit square) at `degrees` leaves the square.
Vector2 RayToSquare(Vector2 c, float degrees) {
  const float a = degrees * Mathf::Deg2Rad;
  const float dx = std::cos(a), dy = std::sin(a);
  // The distance to the nearest side the ray heads for. Near-zero components are skipped: at 90
  // degrees the cosine comes out as a tiny negative number, and from the corner (0, 0) the left
  // side would then give t = 0 and collapse the ray, where (0, 1) is right.
  float t = 1e9f;
  if (dx > 1e-6f) t = std::min(t, (1 - c.x) / dx);
  if (dx < -1e-6f) t = std::min(t, -c.x / dx);
  if (dy > 1e-6f) t = std::min(t, (1 - c.y) / dy);
  if (dy < -1e-6f) t = std::min(t, -c.y / dy);
  // With no side to hit, the ray stays at its start.
  if (t > 1e8f) t = 0;
  // Takes off rounding errors just outside the square.
  return Vector2(std::clamp(c.x + dx * t, 0.0f, 1.0f), std::clamp(c.y + dy * t, 0.0f, 1.0f));
}

// A radial fill: centre (fractions), the angle the fill starts at, the full sweep (degrees, the
// sign gives the direction) and the share of it shown.
void AppendRadial(Vector2 centre, float start, float sweep, float amount, const Rect& r, const Rect& uv, Color color,
                  std::vector<Vertex2D>& out) {
  if (amount <= 0) return;
  // For half of a clockwise full turn from -90 the end is -90 - 180 = -270. The corner directions
  // inside that range are -225 and -135, so the fan has rays at -270, -225, -135 and -90, and its
  // three triangles cover the left half.
  const float end = start + sweep * std::min(amount, 1.0f);
  // The fan's rays: start, end, and every corner direction between them, so each triangle
  // meets the square along one straight edge.
  std::vector<float> angles{start, end};
  const Vector2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // A clockwise sweep is negative, so the end may lie below the start.
  const float lo = std::min(start, end), hi = std::max(start, end);
  for (const Vector2& k : corners) {
    const Vector2 d = k - centre;
    // A corner that is the centre itself has no direction.
    if (d.sqrMagnitude() < 1e-12f) continue;
    const float base = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    // atan2 gives one angle within a half turn either side of zero, while the sweep may run a full
    // turn beyond its start, so the same direction is tried on every turn up to hi. The strict
    // comparison leaves out start and end, which are already in the list.
    for (float a = base - 720; a <= hi; a += 360)
      if (a > lo && a < hi) angles.push_back(a);
  }
  // The order of the sweep no longer matters here; neighbouring angles make one triangle each.
  std::sort(angles.begin(), angles.end());
  const Vector2 pc = PointAt(r, centre), uc = UvAt(uv, centre);
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    const Vector2 a = RayToSquare(centre, angles[i]), b = RayToSquare(centre, angles[i + 1]);
    out.push_back(V(pc, uc, color));
    out.push_back(V(PointAt(r, a), UvAt(uv, a), color));
    out.push_back(V(PointAt(r, b), UvAt(uv, b), color));
  }
}

}  // namespace

// ---------------------------------------------------------------- graphic

Graphic::Graphic() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

void Graphic::Awake() { RectOf(gameObject()); }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

// Tests the rectangle alone: colour, sprite and fill amount play no part, and without a
// RectTransform nothing is hit.
bool Graphic::HitTest(Vector2 p) const {
  const RectTransform* r = rectTransform();
  return r && r->ContainsWorldPoint(p);
}

// The group fades the alpha and leaves the colour channels alone: an alpha of 0.5 in a group at
// 0.5 draws at 0.25.
Color Graphic::DrawColor(float groupAlpha) const {
  Color c = color * tint;
  c.a *= groupAlpha;
  return c;
}

// Overwrites the positions in `v` with world ones, so a list can be passed once.
void Graphic::DrawLocal(Overlay& overlay, std::vector<Vertex2D>& v, const Texture* texture) const {
  if (v.empty()) return;
  const Matrix4x4 m = transform()->localToWorldMatrix();
  for (Vertex2D& x : v) {
    const Vector3 w = m.MultiplyPoint3x4(Vector3(x.position.x, x.position.y, 0));
    x.position = Vector2(w.x, w.y);
  }
  overlay.DrawTriangles(v, texture);
}

// Local units per sprite pixel. With a reference of 100, a sprite of 50 pixels per unit gives 2,
// so SetNativeSize makes a 64 pixel wide sprite 128 wide. A ppu of zero or less gives 1.
float Graphic::SpriteScale(float ppu) const {
  const Canvas* c = canvas();
  const float ref = c ? c->referencePixelsPerUnit : 100.0f;
  return ppu > 0 ? ref / ppu : 1.0f;
}

// ---------------------------------------------------------------- image

void Image::SetNativeSize() {
  RectTransform* r = rectTransform();
  if (!r || !sprite) return;
  const float k = SpriteScale(sprite->pixelsPerUnit());
  r->SetSizeWithCurrentAnchors(Axis::Horizontal, sprite->rect().width * k);
  r->SetSizeWithCurrentAnchors(Axis::Vertical, sprite->rect().height * k);
}

void Image::Paint(Overlay& overlay, float groupAlpha) {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  const Color c = DrawColor(groupAlpha);
  if (c.a <= 0) return;
  // Shrinks the rectangle to the sprite's proportions and centres it. A square sprite in a 200 by
  // 100 rectangle becomes 100 by 100, moved 50 to the right. The size checks keep the division
  // below from a zero; sliced images keep the full rectangle.
  if (preserveAspect && sprite && sprite->rect().width > 0 && sprite->rect().height > 0 && type != Type::Sliced) {
    const float aspect = sprite->rect().width / sprite->rect().height;
    if (r.width / std::max(r.height, 1e-6f) > aspect) {
      const float w = r.height * aspect;
      r = Rect(r.x + (r.width - w) / 2, r.y, w, r.height);
    } else {
      const float h = r.width / aspect;
      r = Rect(r.x, r.y + (r.height - h) / 2, r.width, h);
    }
  }
  const Texture* tex = sprite ? sprite->texture().get() : nullptr;
  const Rect uv = sprite ? sprite->uvRect() : Rect(0, 0, 1, 1);
  std::vector<Vertex2D> v;
  switch (type) {
    case Type::Simple: AppendQuad(r, uv, c, v); break;
    case Type::Sliced:
      // A larger multiplier gives a smaller scale: 2 halves it. The floor keeps a zero or negative
      // multiplier from making the product non-positive, for which SpriteScale would jump to 1.
      if (sprite) sprite->AppendSliced(r, c, SpriteScale(sprite->pixelsPerUnit() * std::max(1e-3f, pixelsPerUnitMultiplier)), v);
      else AppendQuad(r, uv, c, v);
      break;
    // Builds and draws its own vertices, so the shared draw below is skipped.
    case Type::Filled: PaintFilled(r, c, uv, overlay); return;
  }
  DrawLocal(overlay, v, tex);
}

void Image::PaintFilled(const Rect& r, Color c, Rect uv, Overlay& overlay) const {
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  std::vector<Vertex2D> v;
  // Angles grow counter-clockwise from the right, so a clockwise sweep is negative.
  const float cw = fillClockwise ? -1.0f : 1.0f;
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      const bool fromRight = fillOrigin == 1;
      // The rectangle and the texture are cut at the same fractions, so the picture is uncovered
      // and not squeezed. An amount of 0.25 from the right shows the part from 0.75 to 1 of both.
      // An origin other than 1 counts as left.
      const float x0 = fromRight ? 1 - amount : 0, x1 = fromRight ? 1 : amount;
      AppendQuad(Rect::MinMaxRect(r.x + r.width * x0, r.y, r.x + r.width * x1, r.yMax()),
                 Rect::MinMaxRect(uv.x + uv.width * x0, uv.y, uv.x + uv.width * x1, uv.yMax()), c, v);
      break;
    }
    case FillMethod::Vertical: {
      const bool fromTop = fillOrigin == 1;
      const float y0 = fromTop ? 1 - amount : 0, y1 = fromTop ? 1 : amount;
      AppendQuad(Rect::MinMaxRect(r.x, r.y + r.height * y0, r.xMax(), r.y + r.height * y1),
                 Rect::MinMaxRect(uv.x, uv.y + uv.height * y0, uv.xMax(), uv.y + uv.height * y1), c, v);
      break;
    }
    case FillMethod::Radial90: {
      // The pivot is a corner. Origin 0 swings clockwise about (0, 0) from 90 to 0;
      // counter-clockwise it starts at 0 and sweeps up to 90, so both cover the same quarter turn.
      static const Vector2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      static const float starts[4] = {90, 0, -90, 180};  // clockwise starts; counter-clockwise ones end there
      // The origin is an array index, so out-of-range values are pulled to the nearest valid one.
      const int o = std::clamp(fillOrigin, 0, 3);
      const float start = fillClockwise ? starts[o] : starts[o] - 90;
      AppendRadial(centres[o], start, 90 * cw, amount, r, uv, c, v);
      break;
    }
    case FillMethod::Radial180: {
      // The pivot is the middle of a side, and the half turn faces into the rectangle: origin 0
      // runs clockwise from 180 over the top to 0.
      static const Vector2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      static const float starts[4] = {180, 90, 0, -90};
      const int o = std::clamp(fillOrigin, 0, 3);
      const float start = fillClockwise ? starts[o] : starts[o] - 180;
      AppendRadial(centres[o], start, 180 * cw, amount, r, uv, c, v);
      break;
    }
    case FillMethod::Radial360: {
      // Bottom, right, top, left. A full turn ends where it starts, so both directions use the
      // same start angle.
      static const float starts[4] = {-90, 0, 90, 180};
      const int o = std::clamp(fillOrigin, 0, 3);
      AppendRadial(Vector2(0.5f, 0.5f), starts[o], 360 * cw, amount, r, uv, c, v);
      break;
    }
  }
  DrawLocal(overlay, v, sprite ? sprite->texture().get() : nullptr);
}

// ---------------------------------------------------------------- raw image

void RawImage::Paint(Overlay& overlay, float groupAlpha) {
  const RectTransform* rt = rectTransform();
  const Color c = DrawColor(groupAlpha);
  if (!rt || c.a <= 0) return;
  std::vector<Vertex2D> v;
  AppendQuad(rt->rect(), uvRect, c, v);
  DrawLocal(overlay, v, texture.get());
}

// ---------------------------------------------------------------- text

Text::Text() { raycastTarget = true; }

int Text::characterCount() const {
  // Tags are removed before decoding, and decoding makes a character of several bytes count once.
  // Spaces count, line breaks do not.
  const std::u32string plain = DecodeUtf8(richText ? RichText::Strip(text) : text);
  return static_cast<int>(std::count_if(plain.begin(), plain.end(), [](char32_t c) { return c != U'\n' && c != U'\r'; }));
}

TextStyle Text::Style(float pixelScale) const {
  TextStyle s;
  s.font = font;
  // Rounded to whole pixels and at least 1: size 14 at scale 1.5 gives 21.
  s.fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * pixelScale)));
  s.bold = bold;
  s.italic = italic;
  s.color = color * tint;
  s.alignment = alignment;
  s.richText = richText;
  s.wordWrap = wordWrap;
  s.lineSpacing = lineSpacing;
  s.maxVisibleCharacters = maxVisibleCharacters;
  return s;
}

// Measured at scale 1, so the result is in the rectangle's own units. The argument replaces the
// wordWrap field, and the width passed is 0 when not wrapping or without a RectTransform.
Vector2 Text::PreferredSize(bool wrapAtWidth) const {
  const RectTransform* rt = rectTransform();
  TextStyle s = Style(1);
  s.wordWrap = wrapAtWidth;
  return Overlay::MeasureText(text, s, wrapAtWidth && rt ? rt->size().x : 0);
}

void Text::Paint(Overlay& overlay, float groupAlpha) {
  const RectTransform* rt = rectTransform();
  if (!rt || text.empty()) return;
  // Text is laid out upright in the box around the rectangle, at the transform's scale. Scaled
  // down to less than a pixel (a button shrunk away) it shows nothing, not its smallest size.
  const Vector3 lossy = transform()->lossyScale();
  const float scale = std::abs(lossy.y);
  // Size 20 at scale 0.02 comes to 0.4 and is skipped; Style would have raised it to 1. The
  // horizontal scale counts in this test but does not stretch the text.
  if (static_cast<float>(fontSize) * std::min(scale, std::abs(lossy.x)) < 0.5f) return;
  TextStyle s = Style(scale);
  s.color.a *= groupAlpha;
  if (s.color.a <= 0) return;
  overlay.DrawText(text, s, rt->WorldRect());
}

}  // namespace eng::ui
