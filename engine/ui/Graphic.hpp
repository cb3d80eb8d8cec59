#pragma once
// Drawn interface elements: images (sprites, simple, nine-sliced or filled), raw images (a whole
// texture) and text labels. Each draws its rectangle (RectTransform) into the render system's
// overlay, turned and scaled with its transform, in colour x tint x the alpha of the canvas
// groups above it. A graphic with raycastTarget takes touches inside its rectangle. Text is laid
// out upright in the box around its rectangle: turning a label moves its box, not its letters.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/render/Overlay.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Text.hpp"
#include "engine/render/Texture.hpp"

namespace eng::ui {

class RectTransform;
class Canvas;

class Graphic : public Component {
 public:
  Graphic();

  Color color = Color::white();
  bool raycastTarget = true;
  // A second colour the owning selectable's colour transition sets (white otherwise).
  Color tint = Color::white();

  RectTransform* rectTransform() const;
  Canvas* canvas() const;
  // Whether a screen point is on this graphic (inside its rectangle).
  virtual bool HitTest(Vector2 screenPoint) const;
  // Adds its drawing to the overlay; groupAlpha comes from the canvas groups above it.
  virtual void Paint(Overlay& overlay, float groupAlpha) = 0;

  void Awake() override;

 protected:
  Color DrawColor(float groupAlpha) const;
  // Triangles given in the element's own space (pivot at the origin), drawn through its transform.
  void DrawLocal(Overlay& overlay, std::vector<Vertex2D>& vertices, const Texture* texture) const;
  // Canvas pixels per sprite pixel for a sprite of `ppu` pixels per unit.
  float SpriteScale(float ppu) const;
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 0 bottom-left,
  // 1 top-left, 2 top-right, 3 bottom-right; Radial180 0 bottom, 1 left, 2 top, 3 right;
  // Radial360 0 bottom, 1 right, 2 top, 3 left.

  Image() = default;
  explicit Image(std::shared_ptr<Sprite> s) : sprite(std::move(s)) {}

  std::shared_ptr<Sprite> sprite;  // none: a plain rectangle of the colour
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  bool preserveAspect = false;
  float pixelsPerUnitMultiplier = 1;  // sliced: larger values draw the border thinner

  // Sizes the rectangle to the sprite's pixels (at the canvas's reference pixels per unit).
  void SetNativeSize();
  void Paint(Overlay& overlay, float groupAlpha) override;

 private:
  void PaintFilled(const Rect& r, Color c, Rect uv, Overlay& overlay) const;
};

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;  // none: a plain rectangle of the colour
  Rect uvRect = Rect(0, 0, 1, 1);
  void Paint(Overlay& overlay, float groupAlpha) override;
};

class Text : public Graphic {
 public:
  Text();
  explicit Text(std::string t) : Text() { text = std::move(t); }

  std::string text;
  std::string font = "DejaVuSans";
  int fontSize = 36;  // canvas units; screen pixels times the canvas scale
  bool bold = false;
  bool italic = false;
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool richText = true;  // <color=...>, <b>, <i>, <size=...> tags (see engine/render/Text.hpp)
  bool wordWrap = true;
  float lineSpacing = 1;
  // How many characters show (a typewriter reveal); -1 shows them all.
  int maxVisibleCharacters = -1;

  // Characters of the text without its tags and line breaks.
  int characterCount() const;
  // The text's size unwrapped, or wrapped at the rectangle's width (canvas units).
  Vector2 PreferredSize(bool wrapAtWidth = false) const;
  TextStyle Style(float pixelScale) const;
  void Paint(Overlay& overlay, float groupAlpha) override;
};

}  // namespace eng::ui
