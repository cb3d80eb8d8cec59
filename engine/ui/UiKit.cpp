/*
 * Builds widgets out of smaller pieces and paints the sprites they wear. Rect places a centred
 * rectangle, Panel adds an image to one and Label adds text, and the larger makers nest these and
 * then wire the parts into a Button, Toggle, Slider, InputField or ScrollRect. Rounded and disc
 * sprites come from pixel loops that turn a distance to the shape's edge into alpha, and are kept
 * in static maps that live as long as the program. Makers return raw pointers to components
 * attached to objects in the tree, and starting values are set without notifying listeners.
 */
#include "engine/ui/UiKit.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/ui/Canvas.hpp"

namespace eng::ui::kit {

namespace {

// Signed distance from p to a rounded box of half-size h and corner radius r (negative inside).
float RoundedBoxDistance(Vector2 p, Vector2 h, float r) {
  // q measures how far p lies beyond the inner box, which is the full box shrunk by r on each
  // side. With h = (10, 10), r = 4 and p = (9, 0), q is (3, -6), and the result is 3 + 0 - 4 = -1:
  // one unit inside the edge.
  const float qx = std::abs(p.x) - (h.x - r), qy = std::abs(p.y) - (h.y - r);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  // At most one of the first two terms is non-zero: the root counts outside the inner box, the min
  // inside it. Subtracting r then rounds the corners.
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

void Centre(RectTransform* r, Vector2 at, Vector2 size) {
  // With both anchors on one point the size delta is the full size, and the position is an offset
  // from the parent's centre.
  r->SetAnchors(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f));
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(at);
}

std::shared_ptr<Sprite> DrawRoundedSprite(int radius, int border, float borderShade) {
  // Two corners plus four spare pixels. Radius 24 gives 52; the slice borders below take 25 on
  // each side, leaving a 2-pixel middle to stretch.
  const int size = 2 * radius + 4;
  auto tex = std::make_shared<Texture2D>(size, size, Color::clear());
  tex->name = "rounded " + std::to_string(radius);
  const Vector2 half(size / 2.0f, size / 2.0f);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const Vector2 p(x + 0.5f - half.x, y + 0.5f - half.y);
      // Pixels are sampled at their centres, and the box is half a pixel smaller than the texture
      // on each side. The outermost pixel mid-edge therefore has d = 0 and alpha 0.5, and the next
      // one in has d = -1 and alpha 1.
      const float d = RoundedBoxDistance(p, half - Vector2(0.5f, 0.5f), static_cast<float>(radius));
      const float alpha = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (alpha <= 0) continue;
      // With border 4, d = -3 gives 1, d = -4 gives 0.5 and d = -5 gives 0, so the ring's inner
      // edge is softened over a pixel as well. A border of 0 still tints the outer edge unless
      // borderShade is 1.
      const float ring = std::clamp(d + static_cast<float>(border) + 0.5f, 0.0f, 1.0f);  // 1 on the border
      const float shade = 1 + (borderShade - 1) * ring;
      tex->SetPixel(x, y, Color(shade, shade, shade, alpha));
    }
  tex->Apply();
  const float b = static_cast<float>(radius + 1);
  auto s = Sprite::Create(tex, eng::Rect(0, 0, static_cast<float>(size), static_cast<float>(size)), Vector2(0.5f, 0.5f),
                          100, Vector4{b, b, b, b});
  s->name = tex->name;
  return s;
}

std::shared_ptr<Sprite> DrawDiscSprite(int diameter) {
  auto tex = std::make_shared<Texture2D>(diameter, diameter, Color::clear());
  tex->name = "disc " + std::to_string(diameter);
  const float r = diameter / 2.0f;
  for (int y = 0; y < diameter; ++y)
    for (int x = 0; x < diameter; ++x) {
      // The disc's radius is one pixel short of the texture's half-width, which leaves room for
      // the soft edge. At diameter 64 the radius is 31, and the outermost pixels come out fully
      // clear.
      const float d = Vector2(x + 0.5f - r, y + 0.5f - r).magnitude() - (r - 1);
      const float alpha = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (alpha > 0) tex->SetPixel(x, y, Color(1, 1, 1, alpha));
    }
  tex->Apply();
  auto s = Sprite::Create(tex);
  s->name = tex->name;
  return s;
}

}  // namespace

// Every screen asks for the same few shapes again on every load of its scene: each is drawn once
// and then shared, so a load neither repaints them nor hands the drawing device new textures.
std::shared_ptr<Sprite> RoundedSprite(int radius, int border, float borderShade) {
  // Clamped before the lookup, so radius 0 and radius 1 share one entry.
  radius = std::max(1, radius);
  static std::map<std::tuple<int, int, float>, std::shared_ptr<Sprite>> drawn;
  // operator[] inserts a null pointer for a new key, and the reference lets the next line fill it
  // in place. The shade is compared exactly, so even a slightly different value draws another
  // sprite.
  auto& s = drawn[{radius, border, borderShade}];
  if (!s) s = DrawRoundedSprite(radius, border, borderShade);
  return s;
}

std::shared_ptr<Sprite> DiscSprite(int diameter) {
  diameter = std::max(2, diameter);
  static std::map<int, std::shared_ptr<Sprite>> drawn;
  auto& s = drawn[diameter];
  if (!s) s = DrawDiscSprite(diameter);
  return s;
}

std::shared_ptr<Texture2D> CheckerTexture(int size, int cells, Color a, Color b) {
  size = std::max(1, size);
  // At least one cell avoids a plain fill by accident of a zero or negative count, and at most one
  // cell per pixel keeps each cell visible.
  cells = std::clamp(cells, 1, size);
  auto tex = std::make_shared<Texture2D>(size, size, a);
  tex->name = "checker";
  // The texture is already filled with a, so only odd cells are painted. With size 64 and 8 cells,
  // x = 7 falls in column 0 and x = 8 in column 1.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (((x * cells / size) + (y * cells / size)) % 2) tex->SetPixel(x, y, b);
  // Point filtering keeps the cell edges hard when the texture is scaled up.
  tex->SetFilterMode(FilterMode::Point);
  tex->Apply();
  return tex;
}

Canvas* ScreenCanvas(World& world, const std::string& name, int sortingOrder, float match) {
  Object* o = world.CreateObject(name);
  RectOf(o);
  Canvas* c = o->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  auto* s = o->AddComponent<CanvasScaler>();
  s->matchWidthOrHeight = match;
  // Runs last, once the scaler's match value is in place.
  c->UpdateLayout();
  return c;
}

RectTransform* Rect(Transform* parent, const std::string& name, Vector2 at, Vector2 size) {
  RectTransform* r = CreateRect(name, parent);
  Centre(r, at, size);
  return r;
}

Image* Panel(Transform* parent, const std::string& name, Vector2 at, Vector2 size, Color color,
             std::shared_ptr<Sprite> sprite) {
  Image* img = Rect(parent, name, at, size)->gameObject()->AddComponent<Image>(std::move(sprite));
  img->color = color;
  // Tests img->sprite because the parameter was moved from above. A sprite with slice borders,
  // such as a rounded one, is stretched by slices; a null or borderless one is drawn plain.
  img->type = img->sprite && img->sprite->hasBorder() ? Image::Type::Sliced : Image::Type::Simple;
  return img;
}

Text* Label(Transform* parent, const std::string& name, Vector2 at, Vector2 size, const std::string& text,
            int fontSize, TextAlignment alignment, Color color) {
  Text* t = Rect(parent, name, at, size)->gameObject()->AddComponent<Text>(text);
  t->fontSize = fontSize;
  t->alignment = alignment;
  t->color = color;
  // Text lets touches through, so a press on a button's label reaches the button behind it.
  t->raycastTarget = false;
  return t;
}

Button* MakeButton(Transform* parent, const std::string& name, Vector2 at, Vector2 size, const std::string& label,
                   Color color) {
  Image* bg = Panel(parent, name, at, size, color);
  Button* b = bg->gameObject()->AddComponent<Button>();
  // Text is 45 % of the button's height, capped at 48 and truncated: height 90 gives 40, height
  // 110 gives 48.
  Text* t = Label(bg->transform(), "Label", Vector2::zero(), size, label, static_cast<int>(std::min(48.0f, size.y * 0.45f)));
  t->bold = true;
  return b;
}

Toggle* MakeToggle(Transform* parent, const std::string& name, Vector2 at, const std::string& label, bool on) {
  RectTransform* row = Rect(parent, name, at, Vector2(420, 80));
  Image* box = Panel(row->transform(), "Box", Vector2(-170, 0), Vector2(72, 72), Color(0.95f, 0.95f, 0.95f, 1),
                     RoundedSprite(14, 4, 0.6f));
  Image* check = Panel(box->transform(), "Checkmark", Vector2::zero(), Vector2(40, 40), Color(0.15f, 0.75f, 0.35f, 1),
                       RoundedSprite(8, 0, 1));
  check->raycastTarget = false;
  Label(row->transform(), "Label", Vector2(50, 0), Vector2(320, 80), label, 38, TextAlignment::MiddleLeft);
  // The Toggle sits on the box, so the returned component's object is "Box", not the row that
  // carries `name`.
  Toggle* t = box->gameObject()->AddComponent<Toggle>();
  t->graphic = check;
  // Set after the check mark is wired, and without notifying, so building the widget raises no
  // change event.
  t->SetIsOnWithoutNotify(on);
  return t;
}

Slider* MakeSlider(Transform* parent, const std::string& name, Vector2 at, Vector2 size, float value) {
  Image* track = Panel(parent, name, at, size, Color(0.25f, 0.28f, 0.35f, 1), RoundedSprite(12, 0, 1));
  Slider* s = track->gameObject()->AddComponent<Slider>();
  RectTransform* fillArea = CreateRect("Fill Area", track->transform());
  fillArea->Stretch();
  Image* fill = Panel(fillArea->transform(), "Fill", Vector2::zero(), Vector2::zero(), Color(0.2f, 0.8f, 0.95f, 1),
                      RoundedSprite(12, 0, 1));
  fill->rectTransform()->Stretch();
  fill->raycastTarget = false;
  RectTransform* handleArea = CreateRect("Handle Slide Area", track->transform());
  handleArea->Stretch();
  Image* knob = Panel(handleArea->transform(), "Handle", Vector2::zero(), Vector2(size.y * 1.8f, size.y * 0.8f), Color::white(),
                      DiscSprite(64));
  // The rect is wider than it is high: a 30-high slider gives 54 by 24. Plain drawing with the
  // aspect kept leaves the disc round instead of stretching it.
  knob->type = Image::Type::Simple;
  knob->preserveAspect = true;
  // Neither fill nor knob takes touches, so they land on the track, which holds the Slider.
  knob->raycastTarget = false;
  s->fillRect = fill->rectTransform();
  s->handleRect = knob->rectTransform();
  s->targetGraphic = knob;
  s->SetValueWithoutNotify(value);
  return s;
}

InputField* MakeInputField(Transform* parent, const std::string& name, Vector2 at, Vector2 size,
                           const std::string& placeholder) {
  Image* bg = Panel(parent, name, at, size, Color(0.96f, 0.96f, 0.98f, 1), RoundedSprite(14, 3, 0.55f));
  InputField* f = bg->gameObject()->AddComponent<InputField>();
  // 40 narrower than the field and centred, which leaves a margin of 20 at each end. Text and
  // placeholder share this area and overlap.
  const Vector2 inner(size.x - 40, size.y);
  Text* text = Label(bg->transform(), "Text", Vector2::zero(), inner, "", 40, TextAlignment::MiddleLeft,
                     Color(0.1f, 0.1f, 0.12f, 1));
  Text* hint = Label(bg->transform(), "Placeholder", Vector2::zero(), inner, placeholder, 40, TextAlignment::MiddleLeft,
                     Color(0.1f, 0.1f, 0.12f, 0.45f));
  hint->italic = true;
  f->textComponent = text;
  f->placeholder = hint;
  return f;
}

ScrollRect* MakeScrollView(Transform* parent, const std::string& name, Vector2 at, Vector2 size, Vector2 contentSize,
                           bool horizontal, bool vertical) {
  Image* view = Panel(parent, name, at, size, Color(0, 0, 0, 0.25f), RoundedSprite(16, 0, 1));
  view->gameObject()->AddComponent<RectMask2D>();
  ScrollRect* s = view->gameObject()->AddComponent<ScrollRect>();
  RectTransform* content = CreateRect("Content", view->transform());
  // Anchors and pivot all sit at the top-left corner, so position zero shows the start of the
  // content. Since y points up, a positive y moves the content up and reveals what is further
  // down.
  content->SetAnchors(Vector2(0, 1), Vector2(0, 1));
  content->SetPivot(Vector2(0, 1));
  content->SetSizeDelta(contentSize);
  content->SetAnchoredPosition(Vector2::zero());
  s->content = content;
  s->horizontal = horizontal;
  s->vertical = vertical;
  return s;
}

}  // namespace eng::ui::kit
