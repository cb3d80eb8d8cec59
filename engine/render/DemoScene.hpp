#pragma once
// A fixed scene that shows every kind of drawing at once, for `quarvel --screenshot` and the
// drawing tests: a perspective camera over lit boxes, cylinders and shapes with shadows, an
// orthographic camera in the bottom band over flat unlit shapes, a gradient line, a sprite and a
// text label with a colour tag.
#include "engine/core/Handle.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Renderer.hpp"

namespace eng {

struct DrawingTestScene {
  Handle<Camera> perspective;   // full screen, depth 0, tagged MainCamera
  Handle<Camera> orthographic;  // bottom 30 % of the screen, depth 1, layer 8 only
  Handle<MeshRenderer> flatRed;  // unlit red square in the middle of the orthographic view
  Handle<LineRenderer> line;
  static constexpr int kFlatLayer = 8;
  static constexpr Color kOrthoBackground = Color(0.12f, 0.12f, 0.16f, 1);
};

DrawingTestScene BuildDrawingTestScene(World& world);

// Draws one text label through the overlay while enabled. Position and size are screen pixels.
class OverlayLabel : public Component {
 public:
  OverlayLabel(std::string text, TextStyle style, Rect area);
  std::string text;
  TextStyle style;
  Rect area;
  int lastCharacterCount() const { return lastCount_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  int lastCount_ = 0;
};

}  // namespace eng
