/*
 * Checks what the render system collects for a camera and what a whole frame reports. Most tests
 * build a small scene, call BuildPass for one camera and inspect the draws, lights and shadow
 * casters it returns, with no picture needed. Others run frames and read the statistics or the
 * pixels of the in-memory backend, which collects geometry only when it says it draws geometry.
 * Backend, quality, screen and overlay settings are global, so a test sets them before it builds a
 * pass or runs frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "DrawingBackend.hpp"
#include "RenderFixture.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DemoScene.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/NullBackend.hpp"

namespace eng::test {
namespace {

class RenderDrawList : public RenderFixture {
 protected:
  // The camera stands at z -10 without rotation and looks along +z, so an object's distance from
  // it is its z plus 10.
  Camera* MakeCamera(bool ortho = true) {
    Object* o = world().CreateObject("cam");
    o->transform().SetPosition(Vector3(0, 0, -10));
    Camera* c = o->AddComponent<Camera>();
    c->orthographic = ortho;
    c->clearFlags = CameraClearFlags::SolidColor;
    return c;
  }
  MeshRenderer* MakeBox(const char* name, Vector3 pos, std::shared_ptr<Material> m = nullptr) {
    Object* o = world().CreateObject(name);
    o->transform().SetPosition(pos);
    return o->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box), std::move(m));
  }
  // Lists draws by material name in draw order. Boxes that must be told apart therefore each need
  // a material with its own name.
  static std::vector<std::string> Names(const CameraPass& p) {
    std::vector<std::string> out;
    for (const DrawCall& d : p.draws) out.push_back(d.material->name);
    return out;
  }
};

TEST_F(RenderDrawList, ABackendThatDrawsGetsTheTestScenesDrawsShadowsAndText) {
  // The backend goes in before the frames run, because its DrawsGeometry answer decides whether
  // anything is collected at all.
  RenderSystem::SetBackend(std::make_unique<DrawingNullBackend>());
  QualitySettings::SetPostProcessing(false);
  BuildDrawingTestScene(world());
  Frames(3);
  const FrameStats& st = RenderSystem::lastFrame();
  EXPECT_EQ(st.cameras, 2);
  EXPECT_GE(st.drawCalls, 11);  // ground, five shapes, line, sprite, three flat shapes
  EXPECT_GT(st.shadowCasters, 0);
  EXPECT_GT(st.triangles, 0);
  // Each of the two texts has 18 visible characters: 7 + 7 + 4 and 12 + 6.
  EXPECT_EQ(st.glyphs, 36);  // "Quarvel drawing test" and "orthographic camera", blanks excluded
}

TEST_F(RenderDrawList, NullBackendRunsTheTestSceneWithoutADisplay) {
  QualitySettings::SetPostProcessing(false);
  const DrawingTestScene s = BuildDrawingTestScene(world());
  FpsOverlay::SetEnabled(true);
  Frames(3);
  FpsOverlay::SetEnabled(false);
  // Nothing is collected or painted for a backend that shows none of it; the cameras still clear.
  const FrameStats& st = RenderSystem::lastFrame();
  EXPECT_EQ(st.cameras, 2);
  EXPECT_EQ(st.drawCalls, 0);
  EXPECT_EQ(st.shadowCasters, 0);
  EXPECT_EQ(st.overlayCommands, 0);
  EXPECT_EQ(st.glyphs, 0);
  // Two cameras over three frames make six passes, so passes are still handed over when they hold
  // no draws.
  EXPECT_EQ(static_cast<NullBackend&>(RenderSystem::backend()).passesDrawn(), 6);
  EXPECT_EQ(Camera::main(), s.perspective.Get());

  const Image shot = RenderSystem::ReadScreen();
  ASSERT_EQ(shot.width(), 1080);
  // Image rows count from the bottom, so y 5 lies in the orthographic camera's strip and y 2000 in
  // the perspective camera's part above it.
  EXPECT_EQ(shot.GetPixel(5, 5), Color32::From(DrawingTestScene::kOrthoBackground));
  EXPECT_EQ(shot.GetPixel(5, 2000), Color32::From(s.perspective->backgroundColor));

  const std::string path = ::testing::TempDir() + "/render_null_shot.png";
  ASSERT_TRUE(RenderSystem::CaptureScreenshot(path));
  const std::optional<Image> back = Image::LoadFile(path);
  ASSERT_TRUE(back.has_value());
  // PNG loses nothing, so the pixel read back from the file must match exactly.
  EXPECT_EQ(back->GetPixel(5, 5), shot.GetPixel(5, 5));
  std::filesystem::remove(path);
}

TEST_F(RenderDrawList, HiddenObjectsDisabledRenderersAndOtherLayersDrawNothing) {
  Camera* cam = MakeCamera();
  MeshRenderer* shown = MakeBox("shown", {0, 0, 0}, Material::Create("Standard", "shown"));
  MeshRenderer* off = MakeBox("off", {1, 0, 0}, Material::Create("Standard", "off"));
  MeshRenderer* hidden = MakeBox("hidden", {2, 0, 0}, Material::Create("Standard", "hidden"));
  MeshRenderer* layered = MakeBox("layered", {-1, 0, 0}, Material::Create("Standard", "layered"));
  MeshRenderer* behind = MakeBox("behind", {0, 0, -20}, Material::Create("Standard", "behind"));
  off->SetEnabled(false);
  hidden->gameObject()->SetActive(false);
  layered->gameObject()->SetLayer(5);
  // This clears bit 5 alone, so the camera leaves out layer 5 and keeps the others.
  cam->cullingMask = ~(1 << 5);
  // Each missing box has its own reason: renderer disabled, object inactive, layer masked out, or,
  // for the one at z -20, a place behind the camera at z -10.
  EXPECT_EQ(Names(RenderSystem::BuildPass(*cam)), std::vector<std::string>{"shown"});

  hidden->gameObject()->SetActive(true);
  off->SetEnabled(true);
  cam->cullingMask = -1;
  // Undoing the three switches brings back three boxes and makes four. The fifth stays out because
  // it is still behind the camera.
  EXPECT_EQ(Names(RenderSystem::BuildPass(*cam)).size(), 4u);
  world().Destroy(shown->gameObject());
  // A frame runs between Destroy and the next count, so the check does not rely on the object
  // vanishing at once.
  Frames(1);
  EXPECT_EQ(Names(RenderSystem::BuildPass(*cam)).size(), 3u);
  (void)behind;
}

TEST_F(RenderDrawList, OpaqueFirstThenTransparentByOrderAndFarToNear) {
  Camera* cam = MakeCamera(false);
  MakeBox("glassNear", {0, 0, 0}, Material::Create("Standard (Transparent)", "glassNear"));
  MakeBox("glassFar", {0, 0, 8}, Material::Create("Standard (Transparent)", "glassFar"));
  MakeBox("solid", {0, 0, 4}, Material::Create("Standard", "solid"));
  // At z 12 this is the farthest box, 22 units from the camera, so sorting by distance alone would
  // draw it before the other transparent ones. Its sorting order of 5 outranks distance and moves
  // it to the end.
  MeshRenderer* top = MakeBox("ui", {0, 0, 12}, Material::Create("Unlit/Transparent", "top"));
  top->sortingOrder = 5;
  // The solid box comes first although glassFar is farther away. Among the glass boxes of equal
  // order, the one at distance 18 precedes the one at 10, so that the nearer blends over the
  // farther.
  EXPECT_EQ(Names(RenderSystem::BuildPass(*cam)), (std::vector<std::string>{"solid", "glassFar", "glassNear", "top"}));
}

TEST_F(RenderDrawList, ShadowsFollowTheQualitySwitch) {
  Camera* cam = MakeCamera(false);
  // A new Light is directional unless told otherwise, so turning it is enough to make a sun.
  world().CreateObject("sun")->AddComponent<Light>()->transform()->SetEulerAngles(Vector3(50, 0, 0));
  MakeBox("box", {0, 0, 0});
  for (ShadowQuality q : {ShadowQuality::Disable, ShadowQuality::HardOnly, ShadowQuality::All}) {
    QualitySettings::SetShadows(q);
    const CameraPass p = RenderSystem::BuildPass(*cam);
    // The light itself must survive each setting: switching shadows off takes away the shadow map
    // and its casters, not the lighting.
    EXPECT_TRUE(p.light.hasLight);
    EXPECT_EQ(p.light.shadows, q != ShadowQuality::Disable);
    EXPECT_EQ(p.shadowCasters.size(), q != ShadowQuality::Disable ? 1u : 0u);
  }
  // Level 0 is checked right after the loop left shadows at All, so the Disable seen next must
  // come from the level itself.
  QualitySettings::SetQualityLevel(0);
  EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::Disable);
  EXPECT_FALSE(QualitySettings::postProcessing());
  QualitySettings::SetQualityLevel(7);  // ignored
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

TEST_F(RenderDrawList, TheShadowMapIsAsFineAsTheScreenItLandsOn) {
  struct Case {
    int width, height;
    ShadowQuality mode;
    int edge;
  };
  // Halving both screen sides halves the edge, and so does HardOnly compared with All. The last
  // two cases show the limits: 4000 x 3000 stays at 2048, and 100 x 200 does not go below 512.
  for (const Case& c : {Case{1080, 2340, ShadowQuality::All, 2048}, Case{1080, 2340, ShadowQuality::HardOnly, 1024},
                        Case{540, 1170, ShadowQuality::All, 1024}, Case{540, 1170, ShadowQuality::HardOnly, 512},
                        Case{4000, 3000, ShadowQuality::All, 2048}, Case{100, 200, ShadowQuality::All, 512}}) {
    // Size and shadow mode both feed the resolution, so both are set before it is read.
    Screen::SetSize(c.width, c.height);
    QualitySettings::SetShadows(c.mode);
    EXPECT_EQ(QualitySettings::shadowResolution(), c.edge) << c.width << "x" << c.height;
  }
}

TEST_F(RenderDrawList, RenderTextureIsCreatedReadAndReleased) {
  Camera* cam = MakeCamera();
  cam->backgroundColor = Color(0, 1, 0, 1);
  auto rt = std::make_shared<RenderTexture>(750, 750);
  cam->targetTexture = rt;
  // Assigning the texture to a camera does not create it. Until the first Render it has no pixels,
  // and ReadPixels gives an empty image instead of failing.
  EXPECT_TRUE(rt->ReadPixels().empty());
  cam->Render();
  EXPECT_TRUE(rt->IsCreated());
  const Image img = rt->ReadPixels();
  ASSERT_EQ(img.width(), 750);
  EXPECT_EQ(img.GetPixel(375, 375), (Color32{0, 255, 0, 255}));
  // Release drops the pixels but the object stays usable, so reading it again gives an empty
  // image, as before the first render.
  rt->Release();
  EXPECT_FALSE(rt->IsCreated());
  EXPECT_TRUE(rt->ReadPixels().empty());
}

TEST_F(RenderDrawList, LineStripFollowsWidthsAndTheGradient) {
  Camera* cam = MakeCamera();
  LineRenderer* line = world().CreateObject("line")->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}});
  line->SetWidth(1, 0.5f);
  Gradient g;
  g.SetKeys({{Color::red(), 0}, {Color::blue(), 1}}, {{1, 0}, {0, 1}});
  line->colorGradient = g;
  const CameraPass p = RenderSystem::BuildPass(*cam);
  ASSERT_EQ(p.draws.size(), 1u);
  const Mesh& m = *p.draws[0].mesh;
  // Each of the three points gives a pair of vertices, one on either side of the line: 3 * 2 = 6.
  // Each of the two segments between them is a quad of two triangles, which makes 4.
  ASSERT_EQ(m.vertexCount(), 6);
  EXPECT_EQ(m.triangleCount(), 4);
  EXPECT_NEAR(Vector3::Distance(m.vertices()[0], m.vertices()[1]), 1, 1e-5f);
  // The middle point is halfway along the line, so its width is halfway from 1 to 0.5, which is
  // 0.75. Its alpha, checked below, is likewise halfway from 1 to 0.
  EXPECT_NEAR(Vector3::Distance(m.vertices()[2], m.vertices()[3]), 0.75f, 1e-5f);
  EXPECT_NEAR(Vector3::Distance(m.vertices()[4], m.vertices()[5]), 0.5f, 1e-5f);
  EXPECT_EQ(m.colors()[0], Color::red());
  EXPECT_EQ(m.colors()[5], Color(0, 0, 1, 0));
  EXPECT_NEAR(m.colors()[2].a, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(line->endWidth(), 0.5f);

  // A single point has no segment to draw, so the line must yield no draw call at all, not one
  // with an empty mesh.
  line->SetPositionCount(1);
  EXPECT_TRUE(RenderSystem::BuildPass(*cam).draws.empty());
}

TEST_F(RenderDrawList, TrailPointsAgeOut) {
  MakeCamera();
  Object* o = world().CreateObject("wheel");
  TrailRenderer* trail = o->AddComponent<TrailRenderer>();
  // At 1/60 s a frame, 0.1 s is six frames. The oldest point is still younger than that at both
  // counts of 4 below.
  trail->time = 0.1f;
  trail->minVertexDistance = 0.5f;
  for (int i = 0; i < 4; ++i) {
    // Each step of 1 unit exceeds the minimum distance of 0.5, so every frame of this loop adds a
    // point.
    o->transform().SetPosition(Vector3(static_cast<float>(i), 0, 0));
    Frames(1);
  }
  EXPECT_EQ(trail->positionCount(), 4);
  o->transform().SetPosition(Vector3(3.2f, 0, 0));  // too short a step for a new point
  Frames(1);
  EXPECT_EQ(trail->positionCount(), 4);
  // Switching emission off only stops new points. Those already laid keep ageing, which is how the
  // trail runs out.
  trail->emitting = false;
  Frames(7);  // 7 / 60 s later every point has outlived 0.1 s
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(RenderDrawList, OverlayBatchesClipsAndTheFrameRateText) {
  Overlay o;
  o.DrawRect(Rect(0, 0, 10, 10), Color::red());
  o.DrawRect(Rect(10, 0, 10, 10), Color::blue());  // same texture: same command
  o.PushClip(Rect(0, 0, 50, 50));
  // Nested clips intersect: 0 to 50 and 25 to 125 leave 25 to 50 on both axes, hence the 25 x 25
  // clip expected below.
  o.PushClip(Rect(25, 25, 100, 100));
  o.DrawRect(Rect(0, 0, 100, 100), Color::white());
  o.PopClip();
  o.PopClip();
  const TextLayout t = o.DrawText("hi", TextStyle{}, Rect(0, 0, 100, 50));
  // A change of clip or of kind starts a new command: the two unclipped rects share the first, the
  // clipped rect takes the second and the text the third.
  ASSERT_EQ(o.list().commands.size(), 3u);
  // Two rects of two triangles each, at three corners a triangle, make 12.
  EXPECT_EQ(o.list().commands[0].count, 12u);
  EXPECT_TRUE(o.list().commands[1].clipped);
  EXPECT_EQ(o.list().commands[1].clip, Rect(25, 25, 25, 25));
  EXPECT_EQ(o.list().commands[2].kind, OverlayCommand::Kind::Text);
  EXPECT_EQ(t.characterCount, 2);

  // The plain null backend reports no glyphs, so the overlay text can only be counted with the one
  // that draws.
  RenderSystem::SetBackend(std::make_unique<DrawingNullBackend>());
  MakeCamera();
  FpsOverlay::SetEnabled(true);
  Frames(2);
  EXPECT_GT(RenderSystem::lastFrame().glyphs, 10);
  EXPECT_NEAR(FpsOverlay::framesPerSecond(), 60, 0.5f);
  EXPECT_NE(FpsOverlay::Text().find("FPS 60"), std::string::npos);
  FpsOverlay::SetEnabled(false);
  Frames(1);
  EXPECT_EQ(RenderSystem::lastFrame().glyphs, 0);
}

// Point lights light the draws within their reach, the nearest few each; the sun stays the
// directional light whichever was enabled first.
TEST_F(RenderDrawList, EachDrawTakesTheNearestPointLightsThatReachIt) {
  Camera* cam = MakeCamera(false);
  // Makes a point light of intensity 2, so the colour handed to a draw is twice the one given
  // here.
  auto light = [this](Vector3 at, float range, Color color = Color::white()) {
    Object* o = world().CreateObject("lamp");
    o->transform().SetPosition(at);
    auto* l = o->AddComponent<Light>();
    l->type = LightType::Point;
    l->range = range;
    l->color = color;
    l->intensity = 2;
    return l;
  };
  Light* near = light({0.5f, 1.5f, 0}, 3, Color::red());
  world().CreateObject("sun")->AddComponent<Light>()->transform()->SetEulerAngles(Vector3(50, 0, 0));
  MakeBox("lit", {0, 0, 0});
  MakeBox("far", {0, 0, 8});
  MakeBox("crowded", {0, 0, 20});
  // All six lamps are within 6 units of the crowded box but at least 12 from the other two. They
  // are created out of order, so the sorted result cannot come from creation order.
  for (float x : {3.0f, -2.5f, 2.0f, -1.5f, 1.0f, -4.0f}) light({x, 0, 20}, 6);

  const CameraPass p = RenderSystem::BuildPass(*cam);
  EXPECT_EQ(RenderSettings::sun()->type, LightType::Directional) << "a point light is never the sun";
  ASSERT_EQ(p.draws.size(), 3u);
  // Draws carry no object name, so this finds one by where its model matrix puts the origin. It
  // gives null when none matches, which the assertion below catches before any use.
  auto draw = [&p](float x, float z) {
    for (const DrawCall& d : p.draws)
      if (std::fabs(d.model.MultiplyPoint3x4(Vector3::zero()).x - x) < 1e-3f &&
          std::fabs(d.model.MultiplyPoint3x4(Vector3::zero()).z - z) < 1e-3f)
        return &d;
    return static_cast<const DrawCall*>(nullptr);
  };
  const DrawCall* lit = draw(0, 0);
  const DrawCall* far = draw(0, 8);
  const DrawCall* crowded = draw(0, 20);
  ASSERT_TRUE(lit && far && crowded);
  ASSERT_EQ(lit->pointLightCount, 1);
  // A draw holds indices into the pass's shared list of points, not lights of its own.
  const PointLightInfo& info = p.light.points.at(lit->pointLights[0]);
  EXPECT_EQ(info.position, near->transform()->position());
  EXPECT_FLOAT_EQ(info.color.r, 2) << "colour times intensity";
  EXPECT_FLOAT_EQ(info.range, 3);
  EXPECT_EQ(far->pointLightCount, 0);
  ASSERT_EQ(crowded->pointLightCount, kMaxPointLightsPerDraw);
  std::vector<float> xs;
  for (int k = 0; k < crowded->pointLightCount; ++k) xs.push_back(p.light.points.at(crowded->pointLights[k]).position.x);
  // Distances along x are 1, 1.5, 2, 2.5, 3 and 4, so the lamps at 3 and -4 fall outside the limit
  // of four.
  EXPECT_EQ(xs, (std::vector<float>{1.0f, -1.5f, 2.0f, -2.5f})) << "the nearest four, nearest first";
  // Four lamps for the crowded box and the red one for the lit box make five. The two lamps that
  // lost out are left off the list.
  EXPECT_EQ(p.light.points.size(), 5u) << "only lights that reach a draw are handed on, once each";

  near->intensity = 0;
  const CameraPass dark = RenderSystem::BuildPass(*cam);
  for (const DrawCall& d : dark.draws) {
    // Only the box at z 0 passes this test. The others stand at z 8 and 20.
    if (std::fabs(d.model.MultiplyPoint3x4(Vector3::zero()).z) < 1e-3f) {
      EXPECT_EQ(d.pointLightCount, 0) << "a light at 0 lights nothing";
    }
  }
}

}  // namespace
}  // namespace eng::test
