/*
 * Cuts a region out of a texture and turns it into coloured, textured triangles. Create clips the
 * region and its border once, so the drawing methods can use them without checking again. Both
 * drawing paths end in AppendQuad: the simple one with a single quad, the sliced one with up to
 * nine, and without a border the sliced path falls back to the simple one.
 */
#include "engine/render/Sprite.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace eng {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float ppu,
                                       Vector4 border) {
  if (!texture) {
    Log::Error("Sprite::Create without a texture");
    return nullptr;
  }
  auto s = std::make_shared<Sprite>();
  const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  const float x0 = std::clamp(rect.x, 0.0f, tw), y0 = std::clamp(rect.y, 0.0f, th);
  // The far edges are clamped from x0 and y0 upwards, so a rect wholly outside the texture ends up
  // empty, never negative.
  const float x1 = std::clamp(rect.xMax(), x0, tw), y1 = std::clamp(rect.yMax(), y0, th);
  s->rect_ = Rect::MinMaxRect(x0, y0, x1, y1);
  s->pivot_ = pivot;
  s->ppu_ = ppu > 0 ? ppu : 100;
  // Borders larger than the rect would fold the slices over each other.
  const float bw = s->rect_.width, bh = s->rect_.height;
  border.x = std::clamp(border.x, 0.0f, bw);
  // Left and bottom win over right and top: in a rect 10 wide, borders of 8 and 5 become 8 and 2.
  border.z = std::clamp(border.z, 0.0f, bw - border.x);
  border.y = std::clamp(border.y, 0.0f, bh);
  border.w = std::clamp(border.w, 0.0f, bh - border.y);
  s->border_ = border;
  s->name = texture->name;
  s->texture_ = std::move(texture);
  return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float ppu) {
  if (!texture) return Create(nullptr, Rect());
  // The size has to be read before the texture is moved into the call below.
  const Rect r(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  return Create(std::move(texture), r, Vector2(0.5f, 0.5f), ppu);
}

Rect Sprite::uvRect() const {
  const float tw = static_cast<float>(std::max(1, texture_->width()));
  const float th = static_cast<float>(std::max(1, texture_->height()));
  return Rect(rect_.x / tw, rect_.y / th, rect_.width / tw, rect_.height / th);
}

Bounds Sprite::bounds() const {
  const Vector2 s = size();
  // The offset runs from the pivot to the middle: a 2 x 1 sprite with pivot (0, 0) is centred on
  // (1, 0.5), with pivot (0.5, 0.5) on the origin.
  const Vector3 centre((0.5f - pivot_.x) * s.x, (0.5f - pivot_.y) * s.y, 0);
  return Bounds(centre, Vector3(s.x, s.y, 0));
}

void AppendQuad(Rect r, Rect uv, Color c, std::vector<Vertex2D>& out) {
  const Vertex2D a{{r.xMin(), r.yMin()}, {uv.xMin(), uv.yMin()}, c};
  const Vertex2D b{{r.xMax(), r.yMin()}, {uv.xMax(), uv.yMin()}, c};
  const Vertex2D d{{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, c};
  const Vertex2D e{{r.xMin(), r.yMax()}, {uv.xMin(), uv.yMax()}, c};
  // Both triangles share the diagonal a-d and wind the same way.
  out.insert(out.end(), {a, b, d, a, d, e});
}

void Sprite::AppendSimple(Rect target, Color color, std::vector<Vertex2D>& out, bool flipX, bool flipY) const {
  Rect uv = uvRect();
  // Starting at the far edge with a negative width makes u run backwards: 0.25 to 0.5 becomes x
  // 0.5, width -0.25.
  if (flipX) uv = Rect(uv.xMax(), uv.y, -uv.width, uv.height);
  if (flipY) uv = Rect(uv.x, uv.yMax(), uv.width, -uv.height);
  AppendQuad(target, uv, color, out);
}

void Sprite::AppendSliced(Rect target, Color color, float borderScale, std::vector<Vertex2D>& out) const {
  if (!hasBorder()) {
    AppendSimple(target, color, out);
    return;
  }
  const float tw = static_cast<float>(std::max(1, texture_->width()));
  const float th = static_cast<float>(std::max(1, texture_->height()));
  // Corners keep their size until the target is too small for them; then they shrink evenly.
  float l = border_.x * borderScale, r = border_.z * borderScale;
  float b = border_.y * borderScale, t = border_.w * borderScale;
  // Each axis shrinks by itself: borders of 20 + 20 in a target 30 wide are scaled by 0.75 to 15
  // each, leaving no middle column.
  if (l + r > target.width && l + r > 0) {
    const float k = target.width / (l + r);
    l *= k;
    r *= k;
  }
  if (b + t > target.height && b + t > 0) {
    const float k = target.height / (b + t);
    b *= k;
    t *= k;
  }
  const float xs[4] = {target.xMin(), target.xMin() + l, target.xMax() - r, target.xMax()};
  const float ys[4] = {target.yMin(), target.yMin() + b, target.yMax() - t, target.yMax()};
  // Texture cuts use the unscaled border, since borderScale changes only the size on screen.
  const float us[4] = {rect_.xMin() / tw, (rect_.xMin() + border_.x) / tw, (rect_.xMax() - border_.z) / tw, rect_.xMax() / tw};
  const float vs[4] = {rect_.yMin() / th, (rect_.yMin() + border_.y) / th, (rect_.yMax() - border_.w) / th, rect_.yMax() / th};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Skips cells without area, such as the column of a missing border.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      AppendQuad(Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]),
                 Rect::MinMaxRect(us[i], vs[j], us[i + 1], vs[j + 1]), color, out);
    }
}

}  // namespace eng
