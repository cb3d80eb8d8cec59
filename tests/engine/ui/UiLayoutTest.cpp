#include <cmath>

#include "UiFixture.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Layout.hpp"
#include "engine/ui/Tween.hpp"

namespace eng::test {
namespace {

using ui::RectTransform;

class UiLayout : public UiFixture {};

void ExpectRect(const eng::Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(UiLayout, ScalerMatchesWidthHeightOrBetween) {
  struct Case {
    int w, h;
    float match, scale;
  } cases[] = {
      {1080, 2340, 0, 1},    {540, 1170, 0, 0.5f},  {540, 1170, 1, 0.5f},
      {1080, 1170, 0, 1},    {1080, 1170, 1, 0.5f}, {1080, 1170, 0.5f, std::sqrt(0.5f)},
      {2160, 2340, 0.5f, std::sqrt(2.0f)},
  };
  for (const Case& c : cases) {
    Screen::SetSize(c.w, c.h);
    scaler->matchWidthOrHeight = c.match;
    Frames(1);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    // The canvas covers the screen in its own units, centred, so world points are screen pixels.
    EXPECT_NEAR(root->size().x * c.scale, c.w, 1e-2f);
    EXPECT_NEAR(root->size().y * c.scale, c.h, 1e-2f);
    ExpectRect(root->WorldRect(), 0, 0, static_cast<float>(c.w), static_cast<float>(c.h));
  }
  scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler->scaleFactor = 2;
  Frames(1);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
}

TEST_F(UiLayout, AnchorsPivotOffsetsAndMovesFollowTheParent) {
  RectTransform* panel = Box("panel", 540, 1170, 400, 200);
  RectTransform* fill = ui::CreateRect("fill", panel->transform());
  fill->Stretch();
  fill->SetOffsetMin({10, 20});
  fill->SetOffsetMax({-30, -40});
  RectTransform* corner = ui::CreateRect("corner", panel->transform());
  corner->SetAnchors({0, 1}, {0, 1});
  corner->SetPivot({0, 1});
  corner->SetSizeDelta({50, 20});
  corner->SetAnchoredPosition({5, -5});
  Frames(1);
  ExpectRect(panel->WorldRect(), 340, 1070, 400, 200);
  ExpectRect(fill->WorldRect(), 350, 1090, 360, 140);
  EXPECT_TRUE(fill->sizeDelta() == Vector2(-40, -60));
  ExpectRect(corner->WorldRect(), 345, 1245, 50, 20);

  // A tween (or any move) of the transform is a move of the anchored position...
  Tweens::Move(corner->transform(), corner->transform()->position() + Vector3(10, 0, 0), 0.1f);
  Frames(10);
  EXPECT_TRUE(corner->anchoredPosition() == Vector2(15, -5));
  // ...and the element keeps it when the parent changes size.
  panel->SetSizeDelta({600, 200});
  Frames(1);
  ExpectRect(corner->WorldRect(), 255, 1245, 50, 20);
  ExpectRect(fill->WorldRect(), 250, 1090, 560, 140);
  panel->SetSizeWithCurrentAnchors(ui::Axis::Vertical, 300);
  EXPECT_FLOAT_EQ(panel->size().y, 300);

  // Rotation and scale act about the pivot; hit tests follow them.
  panel->transform()->SetLocalEulerAngles({0, 0, 90});
  EXPECT_TRUE(panel->ContainsWorldPoint({540, 1170 + 250}));
  EXPECT_FALSE(panel->ContainsWorldPoint({540 + 250, 1170}));
  // Moved under a new parent, it is read against that parent.
  RectTransform* other = Box("other", 100, 100, 100, 100);
  corner->transform()->SetParent(other->transform(), false);
  Frames(1);
  EXPECT_TRUE(corner->anchoredPosition() == Vector2(15, -5));
  ExpectRect(corner->WorldRect(), 65, 125, 50, 20);
}

TEST_F(UiLayout, LayoutGroupsPlaceChildren) {
  RectTransform* row = Box("row", 500, 500, 300, 100);
  auto* h = row->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
  h->spacing = 10;
  h->padding = {10, 10, 5, 5};
  h->childControlWidth = true;
  h->childControlHeight = true;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 3; ++i) cells.push_back(ui::CreateRect("c" + std::to_string(i), row->transform()));
  RectTransform* hidden = ui::CreateRect("hidden", row->transform());
  hidden->gameObject()->SetActive(false);
  Frames(1);
  // 300 - 20 padding - 20 spacing = 260 for three: 86.67 each, 90 high.
  for (int i = 0; i < 3; ++i)
    ExpectRect(cells[static_cast<size_t>(i)]->WorldRect(), 360 + i * (260.0f / 3 + 10), 455, 260.0f / 3, 90);

  RectTransform* grid = Box("grid", 500, 1500, 330, 400);
  auto* g = grid->gameObject()->AddComponent<ui::GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {10, 10};
  g->childAlignment = TextAlignment::UpperCenter;
  std::vector<RectTransform*> items;
  for (int i = 0; i < 5; ++i) items.push_back(ui::CreateRect("i" + std::to_string(i), grid->transform()));
  Frames(1);
  // Three columns fit (3 x 100 + 2 x 10 = 320 of 330, centred): row 1 holds 0..2, row 2 holds 3, 4.
  ExpectRect(items[0]->WorldRect(), 340, 1650, 100, 50);
  ExpectRect(items[2]->WorldRect(), 560, 1650, 100, 50);
  ExpectRect(items[4]->WorldRect(), 450, 1590, 100, 50);
}

TEST_F(UiLayout, GraphicsPaintSlicedFilledAndTaggedText) {
  auto tex = std::make_shared<Texture2D>(32, 32, Color::white());
  auto sliced = Sprite::Create(tex, eng::Rect(0, 0, 32, 32), Vector2(0.5f, 0.5f), 100, Vector4{8, 8, 8, 8});
  auto* img = Widget<ui::Image>("panel", 300, 300, 200, 100);
  img->sprite = sliced;
  img->type = ui::Image::Type::Sliced;
  img->pixelsPerUnitMultiplier = 2;  // borders drawn at half their pixels
  auto* bar = Widget<ui::Image>("bar", 700, 300, 200, 40);
  bar->type = ui::Image::Type::Filled;
  bar->fillMethod = ui::Image::FillMethod::Horizontal;
  bar->fillAmount = 0.25f;
  auto* dial = Widget<ui::Image>("dial", 700, 700, 100, 100);
  dial->type = ui::Image::Type::Filled;
  dial->fillAmount = 0.5f;
  auto* label = Widget<ui::Text>("label", 540, 1500, 800, 100);
  label->text = "Press <color=#FF0000>FIGHT</color>!";
  EXPECT_EQ(label->characterCount(), 12);
  label->maxVisibleCharacters = 8;

  Overlay o;
  img->Paint(o, 1);
  const auto& v = o.list().vertices;
  ASSERT_EQ(v.size(), 54u);  // nine quads
  // The bottom-left corner quad is 8 sprite pixels / 2 = 4 canvas pixels wide.
  EXPECT_NEAR(v[0].position.x, 200, 1e-3f);
  float cornerRight = 0;
  for (int i = 0; i < 6; ++i) cornerRight = std::max(cornerRight, v[static_cast<size_t>(i)].position.x);
  EXPECT_NEAR(cornerRight, 204, 1e-3f);

  Overlay f;
  bar->Paint(f, 0.5f);
  float maxX = 0;
  for (auto& x : f.list().vertices) maxX = std::max(maxX, x.position.x);
  EXPECT_NEAR(maxX, 650, 1e-3f);  // a quarter of 600..800
  EXPECT_NEAR(f.list().vertices[0].color.a, 0.5f, 1e-5f);

  Overlay d;
  dial->Paint(d, 1);
  double area = 0;  // half the dial's square
  const auto& dv = d.list().vertices;
  for (size_t i = 0; i + 2 < dv.size(); i += 3) {
    const Vector2 a = dv[i].position, b = dv[i + 1].position, c = dv[i + 2].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  EXPECT_NEAR(area, 5000, 1);

  Overlay t;
  label->Paint(t, 1);
  const auto& glyphs = t.list().glyphs;
  ASSERT_EQ(glyphs.size(), 7u);  // 8 characters shown, one of them a space
  EXPECT_TRUE(glyphs[0].color == Color::white());
  EXPECT_TRUE(glyphs.back().color == Color::red());
}

// A label shrunk away with its button (a swap of two buttons in one place) shows nothing, not its
// smallest size.
TEST_F(UiLayout, ATextShrunkToNothingPaintsNoGlyph) {
  const struct {
    Vector3 scale;
    size_t glyphs;
  } rows[] = {{Vector3(1, 1, 1), 4}, {Vector3(0, 0, 1), 0}, {Vector3(0, 1, 1), 0}, {Vector3(1, 0, 1), 0}};
  for (const auto& row : rows) {
    auto* label = Widget<ui::Text>("label", 540, 1000, 400, 100);
    label->text = "DONE";
    label->fontSize = 40;
    label->transform()->SetLocalScale(row.scale);
    Overlay o;
    label->Paint(o, 1);
    EXPECT_EQ(o.list().glyphs.size(), row.glyphs) << row.scale.x << " x " << row.scale.y;
  }
}

}  // namespace
}  // namespace eng::test
