#pragma once
// A sprite is a region of a texture with a pivot, a pixels-per-unit scale and an optional
// nine-slice border. Rectangles and borders are in texture pixels, bottom-left origin.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/Texture.hpp"

namespace eng {

class Sprite {
 public:
  // The rect is clipped to the texture; pivot is a fraction of the rect (0.5, 0.5 is the
  // centre); border is left, bottom, right, top in pixels.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                        Vector2 pivot = Vector2(0.5f, 0.5f), float pixelsPerUnit = 100,
                                        Vector4 border = {});
  // The whole texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100);

  std::string name;

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }  // fraction of the rect
  float pixelsPerUnit() const { return ppu_; }
  Vector4 border() const { return border_; }
  bool hasBorder() const { return border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0; }
  Rect uvRect() const;  // the rect as texture coordinates
  // Size in world units (rect / pixelsPerUnit) and the local bounds around the pivot.
  Vector2 size() const { return Vector2(rect_.width / ppu_, rect_.height / ppu_); }
  Bounds bounds() const;

  // Triangles covering `target` (screen pixels). Simple stretches the region; sliced keeps the
  // border corners at their pixel size times borderScale and stretches the middle. Appends to
  // `out` (6 vertices per quad).
  void AppendSimple(Rect target, Color color, std::vector<Vertex2D>& out, bool flipX = false, bool flipY = false) const;
  void AppendSliced(Rect target, Color color, float borderScale, std::vector<Vertex2D>& out) const;

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vector2 pivot_;
  float ppu_ = 100;
  Vector4 border_;
};

// Two triangles for a screen rectangle with texture coordinates `uv`.
void AppendQuad(Rect r, Rect uv, Color color, std::vector<Vertex2D>& out);

}  // namespace eng
