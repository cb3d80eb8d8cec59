// The null backend paints its pictures only when they are read, and then exactly as the clears
// since the last read would have left them.
#include <gtest/gtest.h>

#include "RenderFixture.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/NullBackend.hpp"

namespace eng::test {
namespace {

// Cameras made here clear to a solid colour and have nothing to draw, so the expected pixels
// follow from their clears alone.
class NullBackendTest : public RenderFixture {
 protected:
  // Casting to a reference throws std::bad_cast if another backend is installed, so the test stops
  // there instead of using a wrong pointer.
  NullBackend& backend() { return dynamic_cast<NullBackend&>(RenderSystem::backend()); }
  Camera* MakeCamera(Color background, Rect rect, float depth) {
    Camera* c = world().CreateObject("cam")->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = background;
    c->rect = rect;
    c->depth = depth;
    return c;
  }
};

TEST_F(NullBackendTest, FramesNobodyReadsPaintNothingAndAReadShowsTheLastFrame) {
  const Color blue(0, 0, 1, 1), red(1, 0, 0, 1);
  MakeCamera(blue, Rect(0, 0, 1, 1), 0);
  // The higher depth draws this band after the full-screen camera, so red covers the bottom
  // quarter.
  Camera* band = MakeCamera(red, Rect(0, 0, 1, 0.25f), 1);
  Frames(5);
  EXPECT_EQ(backend().picturesPainted(), 0);

  const Image shot = RenderSystem::ReadScreen();
  ASSERT_EQ(shot.width(), 1080);
  ASSERT_EQ(shot.height(), 2340);
  // The band is 0.25 x 2340 = 585 rows tall, counted from the bottom: row 10 is inside it and row
  // 2000 above it.
  EXPECT_EQ(shot.GetPixel(10, 10), Color32::From(red));
  EXPECT_EQ(shot.GetPixel(10, 2000), Color32::From(blue));
  RenderSystem::ReadScreen();
  EXPECT_EQ(backend().picturesPainted(), 1) << "a second read of the same frame paints nothing";

  band->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(RenderSystem::ReadScreen().GetPixel(10, 10), Color32::From(blue));
  // The new frame made the kept picture stale, so this read paints once more.
  EXPECT_EQ(backend().picturesPainted(), 2);
}

TEST_F(NullBackendTest, FramesLeftUndrawnDrawNothingButLetGoOfWhatWasDestroyed) {
  render.DrawOnlyWhen([] { return false; });
  // This enabled camera would draw in each frame if the condition let it.
  MakeCamera(Color(0, 0, 1, 1), Rect(0, 0, 1, 1), 0);
  auto target = std::make_shared<RenderTexture>(16, 16);
  Camera* cam = MakeCamera(Color(0, 1, 0, 1), Rect(0, 0, 1, 1), 0);
  cam->targetTexture = target;
  cam->SetEnabled(false);
  // A direct Render() ignores both the disabled state and the frame condition; it is what creates
  // the device texture.
  cam->Render();
  // The id is kept because the texture object is gone by the time it is looked up again.
  const uint64_t id = target->gpuId();
  ASSERT_TRUE(backend().Holds(id));
  const int passes = backend().passesDrawn();
  // The camera shares ownership, so its reference and the local one must both go before the
  // texture dies.
  cam->targetTexture = nullptr;
  target.reset();
  Frames(3);
  EXPECT_EQ(backend().passesDrawn(), passes);
  EXPECT_EQ(render.framesDrawn(), 0);
  EXPECT_FALSE(backend().Holds(id));
}

TEST_F(NullBackendTest, ATextureDrawnIntoManyTimesReadsAsItsClearsLeftIt) {
  auto target = std::make_shared<RenderTexture>(64, 32);
  Camera* cam = MakeCamera(Color(0, 1, 0, 1), Rect(0, 0, 1, 1), 0);
  cam->targetTexture = target;
  // Disabled, so that only the explicit Render() calls draw.
  cam->SetEnabled(false);
  cam->Render();  // the whole texture green
  // Many strips of their own colour, more than the backend keeps as notes between paints.
  for (int i = 0; i < 100; ++i) {
    // Dividing by 255 makes the stored blue value equal the strip's number.
    cam->backgroundColor = Color(0, 0, static_cast<float>(i) / 255.0f, 1);
    // Each strip is one pixel wide and 16 rows tall, and the columns repeat after 32: column 5 is
    // drawn by strips 5, 37 and 69.
    cam->rect = Rect(static_cast<float>(i % 32) / 64.0f, 0, 1.0f / 64.0f, 0.5f);
    cam->Render();
  }
  const Image pixels = target->ReadPixels();
  ASSERT_EQ(pixels.width(), 64);
  EXPECT_EQ(pixels.GetPixel(5, 5), (Color32{0, 0, 69, 255})) << "column 5 was last drawn by strip 69";
  EXPECT_EQ(pixels.GetPixel(31, 5), (Color32{0, 0, 95, 255}));
  // Column 40 lies right of the strips and row 20 above them, so both samples keep the first green
  // clear.
  EXPECT_EQ(pixels.GetPixel(40, 5), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(pixels.GetPixel(5, 20), (Color32{0, 255, 0, 255}));
}

}  // namespace
}  // namespace eng::test
