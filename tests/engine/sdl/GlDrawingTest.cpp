// Drawing through OpenGL with SDL's offscreen driver (no display needed): known scenes are drawn
// and a few pixels are read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <SDL_ttf.h>

#include "engine/core/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DemoScene.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Quality.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/sdl/GlBackend.hpp"
#include "engine/sdl/GlyphAtlas.hpp"
#include "engine/sdl/SdlPlatform.hpp"
#include "tests/engine/core/WorldFixture.hpp"

// Mesa's software driver keeps a few kilobytes until the process ends, in modules it has already
// unloaded, which leak checking cannot tell from ours; this test leaves leak checking to the
// headless drawing tests.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace eng::test {
namespace {

bool Near(Color32 a, Color32 b, int tol = 2) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

std::string Str(Color32 c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a) + ")";
}

class SdlDrawing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform = new sdl::SdlPlatform();
    sdl::PlatformOptions o;
    o.mode = sdl::PlatformOptions::Mode::Offscreen;
    o.vsync = false;
    opened = platform->Open(o);
  }
  static void TearDownTestSuite() {
    delete platform;
    platform = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(opened) << "no GL context through the offscreen driver";
    QualitySettings::Reset();
    QualitySettings::SetPostProcessing(false);  // exact colours
    RenderSettings::Reset();
    w.world->AddModule(&render);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      w.Frames(1);
      platform->Present();
    }
  }
  Camera* OrthoCamera(Vector3 pos, Vector3 euler, float size) {
    Object* o = w.world->CreateObject("cam");
    o->transform().SetPosition(pos);
    o->transform().SetEulerAngles(euler);
    Camera* c = o->AddComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = size;
    c->clearFlags = CameraClearFlags::SolidColor;
    return c;
  }
  MeshRenderer* Shape(PrimitiveType t, Vector3 pos, Vector3 scale, std::shared_ptr<Material> m) {
    Object* o = w.world->CreateObject("shape");
    o->transform().SetPosition(pos);
    o->transform().SetLocalScale(scale);
    return o->AddComponent<MeshRenderer>(Mesh::Primitive(t), std::move(m));
  }

  static sdl::SdlPlatform* platform;
  static bool opened;
  WorldFixture w;
  RenderModule render{*w.world};
};
sdl::SdlPlatform* SdlDrawing::platform = nullptr;
bool SdlDrawing::opened = false;

TEST_F(SdlDrawing, RenderTextureReadsBackTheDrawnPicture) {
  Camera* cam = OrthoCamera({0, 0, -10}, {0, 0, 0}, 2);
  cam->backgroundColor = Color(0, 0, 1, 1);
  auto rt = std::make_shared<RenderTexture>(64, 64);
  cam->targetTexture = rt;
  Shape(PrimitiveType::Quad, {0, 0, 0}, {2, 2, 1}, Material::Create("Unlit/Color", "red", Color::red()));
  MeshRenderer* hidden = Shape(PrimitiveType::Box, {-1.5f, 1.5f, -1}, {0.8f, 0.8f, 0.8f}, Material::Create("Unlit/Color", "g", Color::green()));
  hidden->gameObject()->SetLayer(3);
  cam->cullingMask = ~(1 << 3);

  cam->Render();
  const Image img = rt->ReadPixels();
  ASSERT_EQ(img.width(), 64);
  // The quad covers the middle half of the view in each direction.
  EXPECT_TRUE(Near(img.GetPixel(32, 32), {255, 0, 0, 255})) << Str(img.GetPixel(32, 32));
  EXPECT_TRUE(Near(img.GetPixel(20, 44), {255, 0, 0, 255})) << Str(img.GetPixel(20, 44));
  EXPECT_TRUE(Near(img.GetPixel(2, 2), {0, 0, 255, 255})) << Str(img.GetPixel(2, 2));
  EXPECT_TRUE(Near(img.GetPixel(6, 58), {0, 0, 255, 255})) << Str(img.GetPixel(6, 58));  // the culled box's place

  // The same texture shown on the screen through the overlay.
  Camera* screenCam = OrthoCamera({50, 0, -10}, {0, 0, 0}, 5);
  screenCam->backgroundColor = Color::black();
  RenderSystem::onPaintOverlay().AddListener(this, [&](Overlay& o) { o.DrawTexture(Rect(100, 100, 200, 200), rt.get()); });
  Frames(1);
  RenderSystem::onPaintOverlay().RemoveListeners(this);
  const Image screen = RenderSystem::ReadScreen();
  EXPECT_TRUE(Near(screen.GetPixel(200, 200), {255, 0, 0, 255})) << Str(screen.GetPixel(200, 200));
  EXPECT_TRUE(Near(screen.GetPixel(104, 104), {0, 0, 255, 255})) << Str(screen.GetPixel(104, 104));
  EXPECT_TRUE(Near(screen.GetPixel(400, 400), {0, 0, 0, 255})) << Str(screen.GetPixel(400, 400));

  rt->Release();
  EXPECT_TRUE(rt->ReadPixels().empty());
}

// Sampling a render texture no camera has drawn into yet makes its device target on the spot;
// the draws after it must still land on the screen, in the camera's viewport.
TEST_F(SdlDrawing, SamplingAnUndrawnRenderTextureLeavesTheRestOfTheFrameInPlace) {
  Camera* cam = OrthoCamera({0, 0, -10}, {0, 0, 0}, 5);
  cam->backgroundColor = Color::black();
  auto undrawn = std::make_shared<RenderTexture>(32, 16);
  auto textured = Material::Create("Unlit/Texture", "rt", Color::white());
  textured->SetMainTexture(undrawn);
  Shape(PrimitiveType::Quad, {0, 3, 0}, {2, 2, 1}, textured);
  // Transparent, so it is drawn after the textured quad.
  Shape(PrimitiveType::Quad, {0, -3, 0}, {2, 2, 1}, Material::Create("Unlit/Transparent", "green", Color::green()));
  auto undrawnToo = std::make_shared<RenderTexture>(8, 8);
  RenderSystem::onPaintOverlay().AddListener(this, [&](Overlay& o) {
    o.DrawTexture(Rect(10, 10, 20, 20), undrawnToo.get());
    o.DrawRect(Rect(100, 100, 50, 50), Color::red());
  });
  Frames(1);
  RenderSystem::onPaintOverlay().RemoveListeners(this);
  const Image shot = RenderSystem::ReadScreen();
  const Vector3 g = cam->WorldToScreenPoint({0, -3, 0});
  EXPECT_TRUE(Near(shot.GetPixel(static_cast<int>(g.x), static_cast<int>(g.y)), {0, 255, 0, 255}))
      << Str(shot.GetPixel(static_cast<int>(g.x), static_cast<int>(g.y)));
  EXPECT_TRUE(Near(shot.GetPixel(125, 125), {255, 0, 0, 255})) << Str(shot.GetPixel(125, 125));
}

TEST_F(SdlDrawing, TestSceneShowsItsCamerasShapesAndColouredText) {
  const DrawingTestScene s = BuildDrawingTestScene(*w.world);
  Frames(3);
  const Image shot = RenderSystem::ReadScreen();
  ASSERT_EQ(shot.width(), Screen::width());
  ASSERT_EQ(shot.height(), Screen::height());

  const Color32 orthoBg = Color32::From(DrawingTestScene::kOrthoBackground);
  EXPECT_TRUE(Near(shot.GetPixel(3, 3), orthoBg)) << Str(shot.GetPixel(3, 3));
  const Vector3 red = s.orthographic->WorldToScreenPoint(s.flatRed->transform()->position());
  EXPECT_TRUE(Near(shot.GetPixel(static_cast<int>(red.x), static_cast<int>(red.y)), {255, 0, 0, 255}))
      << Str(shot.GetPixel(static_cast<int>(red.x), static_cast<int>(red.y)));
  const Color32 sky = Color32::From(s.perspective->backgroundColor);
  EXPECT_TRUE(Near(shot.GetPixel(3, Screen::height() * 3 / 4), sky)) << Str(shot.GetPixel(3, Screen::height() * 3 / 4));

  // The lit blue box in the middle of the perspective view is blue-dominant, not background.
  const Vector3 box = s.perspective->WorldToScreenPoint(Vector3(0, 0.9f, 1));
  const Color32 b = shot.GetPixel(static_cast<int>(box.x), static_cast<int>(box.y));
  EXPECT_GT(b.b, b.r + 60) << Str(b);

  // The title's colour tag: some pixels carry the tag's yellow, others the plain white.
  int yellow = 0, white = 0;
  for (int y = Screen::height() * 9 / 10; y < Screen::height(); ++y)
    for (int x = 0; x < Screen::width(); ++x) {
      const Color32 c = shot.GetPixel(x, y);
      yellow += Near(c, {255, 210, 31, 255}, 12);
      white += Near(c, {255, 255, 255, 255}, 12);
    }
  EXPECT_GT(yellow, 50);
  EXPECT_GT(white, 50);

  const std::string path = ::testing::TempDir() + "/sdl_scene.png";
  ASSERT_TRUE(platform->Screenshot(path));
  const std::optional<Image> png = Image::LoadFile(path);
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->GetPixel(static_cast<int>(red.x), static_cast<int>(red.y)),
            shot.GetPixel(static_cast<int>(red.x), static_cast<int>(red.y)));
  std::filesystem::remove(path);
}

TEST_F(SdlDrawing, ShadowsDarkenTheGroundOnlyWhenSwitchedOn) {
  // Looking straight down at a floating box; the light falls slanted, so the shadow lands
  // beside the box where the camera sees the ground.
  Camera* cam = OrthoCamera({0, 10, 0}, {90, 0, 0}, 4);
  cam->backgroundColor = Color::black();
  Object* sun = w.world->CreateObject("sun");
  sun->transform().SetEulerAngles(Vector3(45, 0, 0));
  sun->AddComponent<Light>()->shadowStrength = 1;
  Shape(PrimitiveType::Box, {0, -0.5f, 0}, {20, 1, 20}, Material::Create("Standard", "ground", Color::white()))
      ->shadowCastingMode = ShadowCastingMode::Off;
  Shape(PrimitiveType::Box, {0, 2, 0}, {1, 1, 1}, Material::Create("Standard", "box", Color::red()));
  const Vector3 fall = sun->transform().forward();
  const Vector3 shadowAt = Vector3(0, 2, 0) + fall * (2 / -fall.y);  // where the box's centre throws its shadow
  const Vector3 p = cam->WorldToScreenPoint(shadowAt);
  const Vector3 q = cam->WorldToScreenPoint(Vector3(-3, 0, -3));  // open ground

  QualitySettings::SetShadows(ShadowQuality::Disable);
  Frames(1);
  const Image off = RenderSystem::ReadScreen();
  QualitySettings::SetShadows(ShadowQuality::HardOnly);
  Frames(1);
  const Image on = RenderSystem::ReadScreen();
  const Color32 litGround = off.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
  const Color32 shaded = on.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
  EXPECT_LT(shaded.g + 40, litGround.g) << Str(shaded) << " vs " << Str(litGround);
  EXPECT_TRUE(Near(on.GetPixel(static_cast<int>(q.x), static_cast<int>(q.y)), off.GetPixel(static_cast<int>(q.x), static_cast<int>(q.y))));
}

// A point light brightens the ground near it and leaves the ground past its range as it was.
TEST_F(SdlDrawing, APointLightBrightensWhatLiesWithinItsRange) {
  Camera* cam = OrthoCamera({0, 10, 0}, {90, 0, 0}, 4);
  cam->backgroundColor = Color::black();
  RenderSettings::SetAmbientLight(Color(0.2f, 0.2f, 0.2f, 1));
  Shape(PrimitiveType::Box, {0, -0.5f, 0}, {20, 1, 20}, Material::Create("Standard", "ground", Color::white()))
      ->shadowCastingMode = ShadowCastingMode::Off;
  Object* lamp = w.world->CreateObject("lamp");
  lamp->transform().SetPosition(Vector3(-1.5f, 0.5f, 0));
  auto* light = lamp->AddComponent<Light>();
  light->type = LightType::Point;
  light->color = Color(1, 0.5f, 0.1f, 1);
  light->intensity = 3;
  light->range = 2;
  const Vector3 under = cam->WorldToScreenPoint(Vector3(-1.5f, 0, 0));
  const Vector3 beyond = cam->WorldToScreenPoint(Vector3(2.5f, 0, 0));

  Frames(1);
  const Image on = RenderSystem::ReadScreen();
  light->SetEnabled(false);
  Frames(1);
  const Image off = RenderSystem::ReadScreen();
  const Color32 lit = on.GetPixel(static_cast<int>(under.x), static_cast<int>(under.y));
  const Color32 unlit = off.GetPixel(static_cast<int>(under.x), static_cast<int>(under.y));
  EXPECT_GT(lit.r, unlit.r + 100) << Str(lit) << " vs " << Str(unlit);
  EXPECT_GT(lit.r, lit.b + 60) << "in the light's colour: " << Str(lit);
  EXPECT_TRUE(Near(on.GetPixel(static_cast<int>(beyond.x), static_cast<int>(beyond.y)),
                   off.GetPixel(static_cast<int>(beyond.x), static_cast<int>(beyond.y))));
}

TEST_F(SdlDrawing, ADestroyedObjectsMeshAndTextureLeaveTheDevice) {
  OrthoCamera({0, 0, -10}, {0, 0, 0}, 2);
  auto picture = std::make_shared<Texture2D>(4, 4, Color::red());
  auto mesh = std::make_shared<Mesh>(*Mesh::Primitive(PrimitiveType::Quad));
  auto paint = Material::Create("Unlit/Texture", "picture");
  paint->SetMainTexture(picture);
  MeshRenderer* shown = w.world->CreateObject("shown")->AddComponent<MeshRenderer>(mesh, paint);
  const uint64_t pictureId = picture->gpuId(), meshId = mesh->gpuId();
  picture.reset();
  mesh.reset();
  paint.reset();
  Frames(1);
  auto* gl = dynamic_cast<sdl::GlBackend*>(&RenderSystem::backend());
  ASSERT_NE(gl, nullptr);
  ASSERT_TRUE(gl->Holds(pictureId) && gl->Holds(meshId));
  w.world->Destroy(shown->gameObject());
  Frames(40);  // the World lets go of what it destroyed within half a second
  EXPECT_FALSE(gl->Holds(pictureId));
  EXPECT_FALSE(gl->Holds(meshId));
}

TEST_F(SdlDrawing, RealFontMetricsDriveLayout) {
  RenderBackend& b = RenderSystem::backend();
  EXPECT_STREQ(b.name(), "gl");
  const FaceId face = Fonts::Face("DejaVuSans");
  const FaceMetrics fm = b.Face(face, 40);
  EXPECT_GT(fm.ascent, 30);
  EXPECT_GT(fm.lineHeight, fm.ascent);
  EXPECT_GT(b.Glyph(face, 40, U'W').advance, 2 * b.Glyph(face, 40, U'i').advance);
  EXPECT_EQ(b.Glyph(face, 40, U' ').box.width, 0);
  const GlyphMetrics g = b.Glyph(face, 40, U'g');
  EXPECT_LT(g.box.y, 0);  // the descender reaches below the baseline
  TextStyle s;
  s.fontSize = 40;
  const Vector2 bold = Overlay::MeasureText("<b>Wide</b>", s);
  const Vector2 plain = Overlay::MeasureText("Wide", s);
  EXPECT_GT(bold.x, plain.x);
  EXPECT_FLOAT_EQ(bold.y, plain.y);
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

// Each atlas (one per GL backend) holds the font library while it lives: a second one going away
// must leave the first one's fonts working.
TEST(SdlGlyphAtlas, AnAtlasOutlivingAnotherStillRendersGlyphs) {
  const FaceId face = Fonts::Face("DejaVuSans");
  sdl::GlyphAtlas first;
  ASSERT_TRUE(first.ready());
  EXPECT_GE(first.Glyph(face, 24, U'A').page, 0);
  {
    sdl::GlyphAtlas second;
    EXPECT_GE(second.Glyph(face, 24, U'B').page, 0);
  }
  ASSERT_NE(TTF_WasInit(), 0);
  const sdl::AtlasGlyph& c = first.Glyph(face, 24, U'C');
  EXPECT_GE(c.page, 0);
  EXPECT_GT(c.metrics.box.width, 0);
}

}  // namespace
}  // namespace eng::test
