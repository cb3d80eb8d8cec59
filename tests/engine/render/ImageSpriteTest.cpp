/*
 * Checks the picture side of rendering without a camera: images and textures, sprites cut from
 * them, and the screen's geometry. Images keep their bottom row first while PNG files keep the top
 * row first, so the round trip also looks at the raw file through stb. The failure test expects an
 * empty result and a logged error, not an exception. The screen's settings are global, so that
 * test resets them at both ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stb/stb_image.h>

#include "engine/core/Log.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/Sprite.hpp"

namespace eng::test {
namespace {

TEST(RenderImage, PngRoundTripKeepsBottomUpRows) {
  Image img(3, 2, Color32{0, 0, 0, 255});
  img.SetPixel(0, 0, {255, 0, 0, 255});    // bottom-left
  img.SetPixel(2, 1, {0, 0, 255, 128});    // top-right
  const std::string png = img.EncodePng();
  ASSERT_FALSE(png.empty());
  // In the file the top row comes first.
  int w, h, n;
  stbi_uc* raw = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), static_cast<int>(png.size()), &w, &h, &n, 4);
  ASSERT_NE(raw, nullptr);
  // The index is (row * width + x) * 4 + channel. Asking stb for 4 channels fixes the factor of 4
  // whatever the file holds.
  EXPECT_EQ(raw[(0 * 3 + 2) * 4 + 2], 255);  // row 0 (top), x 2: blue
  EXPECT_EQ(raw[(1 * 3 + 0) * 4 + 0], 255);  // row 1 (bottom), x 0: red
  stbi_image_free(raw);

  const std::optional<Image> back = Image::Decode(png, "mem");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->GetPixel(0, 0), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(back->GetPixel(2, 1), (Color32{0, 0, 255, 128}));
  EXPECT_EQ(back->GetPixel(-5, 99), back->GetPixel(0, 1));  // reads clamp to the edges

  const std::string path = ::testing::TempDir() + "/render_roundtrip.png";
  ASSERT_TRUE(img.WritePng(path));
  auto tex = Texture2D::LoadFile(path);
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width(), 3);
  EXPECT_EQ(tex->GetPixel(0, 0), Color::red());
  std::filesystem::remove(path);
}

TEST(RenderImage, UnreadablePicturesGiveNoneAndALogLine) {
  int errors = 0;
  // The listener refers to the local counter, so it has to be removed before the test returns.
  const int id = Log::AddListener([&](LogLevel l, const std::string&) { errors += l == LogLevel::Error; });
  EXPECT_FALSE(Image::Decode("not a png at all", "junk.png").has_value());
  EXPECT_EQ(Texture2D::LoadFile("/nonexistent/x.png"), nullptr);
  EXPECT_EQ(Texture2D::LoadContent("../outside.png"), nullptr);
  Texture2D keep(2, 2, Color::green());
  EXPECT_FALSE(keep.LoadImage("\x89PNG broken"));
  // A failed load must leave the old pixels in place instead of a half-read picture.
  EXPECT_EQ(keep.GetPixel(1, 1), Color::green());
  Log::RemoveListener(id);
  EXPECT_GE(errors, 4);
}

TEST(RenderSprite, RegionPivotAndNineSlice) {
  auto tex = std::make_shared<Texture2D>(64, 32);
  auto s = Sprite::Create(tex, Rect(16, 0, 32, 32), Vector2(0.5f, 0), 16, Vector4{8, 4, 8, 4});
  ASSERT_TRUE(s);
  // In a 64 x 32 texture, x 16 is 0.25 and width 32 is 0.5. At 16 pixels a unit, the 32 pixel
  // sides come to 2 units.
  EXPECT_EQ(s->uvRect(), Rect(0.25f, 0, 0.5f, 1));
  EXPECT_EQ(s->size(), Vector2(2, 2));
  EXPECT_EQ(s->bounds().center, Vector3(0, 1, 0));  // pivot at the bottom centre

  std::vector<Vertex2D> v;
  s->AppendSliced(Rect(0, 0, 200, 100), Color::white(), 2, v);
  // Nine pieces of two triangles each, with no shared vertices.
  ASSERT_EQ(v.size(), 9u * 6u);
  // The bottom-left corner piece keeps the border size (x2) and maps to the border's texels.
  EXPECT_EQ(v[0].position, Vector2(0, 0));
  // The left border of 8 and the bottom one of 4, doubled, give 16 and 8. The texel is counted
  // from the region's start, so u is (16 + 8) / 64.
  EXPECT_EQ(v[2].position, Vector2(16, 8));
  EXPECT_EQ(v[2].uv, Vector2(24 / 64.0f, 4 / 32.0f));
  // Too small for the corners: they shrink together and the middle vanishes.
  v.clear();
  s->AppendSliced(Rect(0, 0, 16, 100), Color::white(), 2, v);
  // The side borders want 16 + 16 but only 16 is there, so the middle column goes and 2 x 3 pieces
  // remain.
  EXPECT_EQ(v.size(), 6u * 6u);

  auto clipped = Sprite::Create(tex, Rect(50, 20, 100, 100));
  // The region is cut to the texture: 64 - 50 = 14 wide and 32 - 20 = 12 high.
  EXPECT_EQ(clipped->rect(), Rect(50, 20, 14, 12));
  EXPECT_EQ(Sprite::Create(nullptr, 100), nullptr);
}

TEST(RenderScreen, SafeAreaNotchAndOrientation) {
  Screen::Reset();
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 2340));
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
  Screen::SimulateNotch(true);
  EXPECT_EQ(Screen::safeArea(), Rect(0, 70, 1080, 2340 - 70 - 140));
  // The insets are left, bottom, right and top: 1080 - 20 = 1060 wide and 2340 - 2000 = 340 high.
  // Setting them by hand also ends the simulated notch.
  Screen::SetSafeAreaInsets(10, 0, 10, 2000);
  EXPECT_FALSE(Screen::notchSimulated());
  EXPECT_EQ(Screen::safeArea(), Rect(10, 0, 1060, 340));
  Screen::SetSize(1920, 1080);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
  Screen::SetSafeAreaInsets(0, 0, 0, 5000);  // never outside the screen
  EXPECT_EQ(Screen::safeArea().height, 0);
  Screen::Reset();
}

}  // namespace
}  // namespace eng::test
