/*
 * Collects screen-space drawing into one list of commands that point at ranges of shared vertex
 * and glyph arrays. Shapes of all kinds end in DrawTriangles, text goes through DrawText, and both
 * ask Begin for a command before adding their data. Commands hold raw texture pointers, so a
 * texture must outlive the drawing of the list.
 */
#include "engine/render/Overlay.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/render/RenderSystem.hpp"

namespace eng {

void Overlay::Clear() {
  list_.Clear();
  if (!clips_.empty()) Log::Warning("Overlay: " + std::to_string(clips_.size()) + " clip(s) left pushed");
  // Dropped so that a push left open does not clip what is drawn after the clear.
  clips_.clear();
}

// Must run before the caller appends, since first is the current end of the array. The caller then
// raises count; the reference holds until the next command is added. Merging with just the last
// command keeps the drawing order.
OverlayCommand& Overlay::Begin(OverlayCommand::Kind kind, const Texture* texture) {
  const bool clipped = !clips_.empty();
  const Rect clip = clipped ? clips_.back() : Rect();
  // Consecutive draws with the same texture and clip share one command.
  if (!list_.commands.empty()) {
    OverlayCommand& last = list_.commands.back();
    if (last.kind == kind && last.texture == texture && last.clipped == clipped && (!clipped || last.clip == clip))
      return last;
  }
  OverlayCommand c;
  c.kind = kind;
  c.texture = texture;
  c.clipped = clipped;
  c.clip = clip;
  c.first = static_cast<uint32_t>(kind == OverlayCommand::Kind::Text ? list_.glyphs.size() : list_.vertices.size());
  list_.commands.push_back(c);
  return list_.commands.back();
}

void Overlay::DrawTriangles(std::span<const Vertex2D> v, const Texture* texture) {
  if (v.size() < 3) return;
  OverlayCommand& c = Begin(OverlayCommand::Kind::Triangles, texture);
  // Leftover vertices are cut off: 7 given, 6 drawn.
  const size_t n = v.size() - v.size() % 3;
  list_.vertices.insert(list_.vertices.end(), v.begin(), v.begin() + static_cast<long>(n));
  c.count += static_cast<uint32_t>(n);
}

void Overlay::DrawRect(Rect r, Color color) {
  std::vector<Vertex2D> v;
  AppendQuad(r, Rect(0, 0, 1, 1), color, v);
  DrawTriangles(v, nullptr);
}

void Overlay::DrawTexture(Rect r, const Texture* texture, Color color, Rect uv) {
  std::vector<Vertex2D> v;
  AppendQuad(r, uv, color, v);
  DrawTriangles(v, texture);
}

void Overlay::DrawSprite(Rect r, const Sprite& sprite, Color color, bool sliced, float borderScale) {
  std::vector<Vertex2D> v;
  if (sliced) sprite.AppendSliced(r, color, borderScale, v);
  else sprite.AppendSimple(r, color, v);
  DrawTriangles(v, sprite.texture().get());
}

TextLayout Overlay::DrawText(std::string_view text, const TextStyle& style, Rect area) {
  TextLayout layout = LayoutText(text, style, area, RenderSystem::backend());
  if (layout.glyphs.empty()) return layout;
  OverlayCommand& c = Begin(OverlayCommand::Kind::Text, nullptr);
  list_.glyphs.insert(list_.glyphs.end(), layout.glyphs.begin(), layout.glyphs.end());
  c.count += static_cast<uint32_t>(layout.glyphs.size());
  return layout;
}

Vector2 Overlay::MeasureText(std::string_view text, const TextStyle& style, float maxWidth) {
  // Qualified because the member of the same name hides the free function.
  return eng::MeasureText(text, style, RenderSystem::backend(), maxWidth);
}

void Overlay::PushClip(Rect r) {
  if (!clips_.empty()) {
    const Rect& o = clips_.back();
    const float x0 = std::max(o.xMin(), r.xMin()), y0 = std::max(o.yMin(), r.yMin());
    // The outer max stops a negative size: inside 0 to 100, a clip from 150 to 200 gives x0 = x1 =
    // 150, an empty rectangle. The stack holds intersected clips, so the top one is enough to test
    // against.
    const float x1 = std::max(x0, std::min(o.xMax(), r.xMax())), y1 = std::max(y0, std::min(o.yMax(), r.yMax()));
    r = Rect::MinMaxRect(x0, y0, x1, y1);
  }
  clips_.push_back(r);
}

void Overlay::PopClip() {
  if (clips_.empty()) {
    Log::Error("Overlay::PopClip without a PushClip");
    return;
  }
  clips_.pop_back();
}

}  // namespace eng
