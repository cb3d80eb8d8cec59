#pragma once
// Screen-space drawing for the interface: rectangles, textures, sprites (simple or nine-slice),
// free triangles and text, in screen pixels from the bottom-left corner, drawn in the order they
// are given, over every camera. The list is rebuilt each frame: painters add to it from
// RenderSystem::onPaintOverlay(), which the render system raises just before drawing it.
//
// Clipping: PushClip limits everything drawn until the matching PopClip to a rectangle
// (nested clips intersect), for scroll views and masks.
#include <span>
#include <string_view>
#include <vector>

#include "engine/render/RenderBackend.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Text.hpp"

namespace eng {

class Overlay {
 public:
  void DrawRect(Rect r, Color color);
  void DrawTexture(Rect r, const Texture* texture, Color color = Color::white(), Rect uv = Rect(0, 0, 1, 1));
  // Sliced draws the nine-slice border at borderScale pixels per sprite pixel.
  void DrawSprite(Rect r, const Sprite& sprite, Color color = Color::white(), bool sliced = false,
                  float borderScale = 1);
  // A triangle list (3 vertices each) with one texture (none: plain colour).
  void DrawTriangles(std::span<const Vertex2D> vertices, const Texture* texture);
  // Lays the text out in the area (see Text.hpp) and draws it; returns the layout, whose
  // characterCount and size widgets use for typewriter effects and fitting.
  TextLayout DrawText(std::string_view text, const TextStyle& style, Rect area);
  // Measures without drawing.
  static Vector2 MeasureText(std::string_view text, const TextStyle& style, float maxWidth = 0);

  void PushClip(Rect r);
  void PopClip();

  const OverlayList& list() const { return list_; }
  void Clear();

 private:
  OverlayCommand& Begin(OverlayCommand::Kind kind, const Texture* texture);
  OverlayList list_;
  std::vector<Rect> clips_;
};

}  // namespace eng
