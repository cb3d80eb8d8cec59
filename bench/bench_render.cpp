// One frame of drawing with 200 mesh renderers (boxes and cylinders under a light with shadows)
// and 100 text labels with a colour tag: the CPU side (culling, sorting, painting the overlay) on a
// backend that takes every pass whole and shows nothing, and the whole frame
// through OpenGL on SDL's offscreen driver (Mesa's software renderer on CI machines).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DemoScene.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/NullBackend.hpp"
#include "engine/render/Quality.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/sdl/SdlPlatform.hpp"

namespace {

using namespace eng;

void BuildScene(World& world) {
  Object* cam = world.CreateObject("cam");
  cam->transform().SetPosition(Vector3(0, 8, -30));
  cam->transform().LookAt(Vector3(0, 0, 0));
  Camera* c = cam->AddComponent<Camera>();
  c->clearFlags = CameraClearFlags::SolidColor;
  world.CreateObject("sun")->AddComponent<Light>()->transform()->SetEulerAngles(Vector3(50, -30, 0));
  const auto box = Mesh::Primitive(PrimitiveType::BevelledBox);
  const auto cyl = Mesh::Primitive(PrimitiveType::Cylinder);
  std::shared_ptr<Material> tiers[4];
  for (int i = 0; i < 4; ++i) tiers[i] = Material::Create("Standard", "tier", Color::HSVToRGB(i / 4.0f, 0.7f, 0.9f));
  for (int i = 0; i < 200; ++i) {
    Object* o = world.CreateObject("part");
    o->transform().SetPosition(Vector3(static_cast<float>(i % 20) - 10, static_cast<float>(i / 20) * 1.1f, 0));
    o->AddComponent<MeshRenderer>(i % 3 == 0 ? cyl : box, tiers[i % 4])->transform()->SetLocalScale(Vector3(0.9f, 0.9f, 0.9f));
  }
  TextStyle style;
  style.fontSize = 28;
  for (int i = 0; i < 100; ++i) {
    const Rect area(static_cast<float>(i % 4) * 130.0f, static_cast<float>(i / 4) * 44.0f, 130, 40);
    world.CreateObject("label")->AddComponent<OverlayLabel>("Part " + std::to_string(i) + " <color=#FFD21F>Lv 4</color>", style, area);
  }
}

// The null backend's pictures, with whole passes and overlays handed to it as to a device.
class CollectingBackend : public NullBackend {
 public:
  bool DrawsGeometry() const override { return true; }
};

void BM_RenderFrameCpuSide(benchmark::State& state) {
  RenderSystem::SetBackend(std::make_unique<CollectingBackend>());
  Screen::SetSize(540, 1170);
  World world;
  BuildScene(world);
  RenderSystem::RenderFrame(world);  // first frame builds the caches
  for (auto _ : state) RenderSystem::RenderFrame(world);
  state.counters["draws"] = RenderSystem::lastFrame().drawCalls;
  state.counters["glyphs"] = RenderSystem::lastFrame().glyphs;
  RenderSystem::SetBackend(nullptr);
}
BENCHMARK(BM_RenderFrameCpuSide)->Unit(benchmark::kMicrosecond);

void BM_RenderFrameOpenGL(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  sdl::SdlPlatform platform;
  sdl::PlatformOptions o;
  o.mode = sdl::PlatformOptions::Mode::Offscreen;
  o.vsync = false;
  if (!platform.Open(o)) {
    state.SkipWithError("no GL context");
    return;
  }
  {
    World world;
    BuildScene(world);
    RenderSystem::RenderFrame(world);
    for (auto _ : state) {
      RenderSystem::RenderFrame(world);
      platform.Present();
    }
    state.counters["draws"] = RenderSystem::lastFrame().drawCalls;
    state.counters["glyphs"] = RenderSystem::lastFrame().glyphs;
  }
  platform.Close();
}
BENCHMARK(BM_RenderFrameOpenGL)->Unit(benchmark::kMillisecond);

}  // namespace
