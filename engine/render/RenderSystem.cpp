/*
 * Turns a world's cameras, renderers and lights into passes and hands them to the active backend,
 * all through one shared state that also holds the overlay and the last frame's counts. For a
 * backend that draws, a pass is built in steps that depend on each other: collect the visible
 * draws, give them their point lights, sort them, then gather the shadow casters and fit the
 * light's matrix around them. A frame releases dead resources, draws the cameras, finishes the
 * scene, then paints and draws the overlay. The render module decides per frame between this and a
 * skip that only releases resources and samples the frame time.
 */
#include "engine/render/RenderSystem.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/NullBackend.hpp"
#include "engine/render/Quality.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Screen.hpp"

namespace eng {

namespace {

struct SystemState {
  // Starting with a NullBackend, and falling back to one in SetBackend, means the pointer can be
  // used without a null test.
  std::unique_ptr<RenderBackend> backend = std::make_unique<NullBackend>();
  Overlay overlay;
  Event<Overlay&> paint;
  FrameStats stats;
};

// Never destroyed: components and textures freed by other statics at exit still reach it.
SystemState& S() {
  static auto* s = new SystemState();
  return *s;
}

constexpr int kTransparentQueue = 2500;

// The sun named in the settings counts only if it lives in this world; otherwise the first
// directional light of the world in registry order is taken, and null means the pass has no main
// light.
Light* SunOf(World& world) {
  Light* chosen = RenderSettings::sun();
  if (chosen && &chosen->gameObject()->world() == &world) return chosen;
  for (Light* l : Light::All())
    if (&l->gameObject()->world() == &world && l->type == LightType::Directional) return l;
  return nullptr;
}

// The range test comes first because shifting by a negative amount or by 32 and more is undefined.
bool InMask(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

struct PointLightCandidate {
  const Light* light;
  Vector3 position;
};

// Lights with no intensity or no range are dropped here, so they cannot take one of a draw's few
// light slots.
std::vector<PointLightCandidate> PointLightsOf(const World& world) {
  std::vector<PointLightCandidate> out;
  for (const Light* l : Light::All())
    if (&l->gameObject()->world() == &world && l->type == LightType::Point && l->intensity > 0 && l->range > 0)
      out.push_back({l, l->transform()->position()});
  return out;
}

// Gives each of the draws from `first` on (one renderer's, on `layer`) the nearest point lights
// whose range reaches its box, adding those lights to the pass's list once.
void AssignPointLights(const std::vector<PointLightCandidate>& lights, int layer, size_t first, CameraPass& pass,
                       std::vector<int>& passIndexOf) {
  if (lights.empty()) return;
  std::vector<std::pair<float, size_t>> reach;
  for (size_t d = first; d < pass.draws.size(); ++d) {
    DrawCall& draw = pass.draws[d];
    if (!draw.mesh) continue;
    const Bounds box = TransformBounds(draw.mesh->bounds(), draw.model);
    // The box is treated as the sphere around it, which may accept a light that just misses the
    // box but misses none that reaches it. With extents (1, 1, 1) the radius is 1.73, so a light
    // of range 10 counts up to 11.73 from the centre.
    const float radius = box.extents.magnitude();
    reach.clear();
    for (size_t i = 0; i < lights.size(); ++i) {
      if (!InMask(lights[i].light->cullingMask, layer)) continue;
      const float distance = Vector3::Distance(lights[i].position, box.center);
      if (distance < lights[i].light->range + radius) reach.emplace_back(distance, i);
    }
    // Pairs compare by distance, then by index, so equally distant lights keep a fixed order and
    // the choice does not flicker between frames.
    std::sort(reach.begin(), reach.end());
    draw.pointLightCount = static_cast<int>(std::min<size_t>(reach.size(), kMaxPointLightsPerDraw));
    for (int k = 0; k < draw.pointLightCount; ++k) {
      const size_t i = reach[static_cast<size_t>(k)].second;
      // passIndexOf is shared by all renderers of the pass: -1 means the light is not in the
      // pass's list yet, otherwise it is the light's place there. A light that reaches ten draws
      // is thus stored once and indexed ten times.
      if (passIndexOf[i] < 0) {
        const Light& l = *lights[i].light;
        passIndexOf[i] = static_cast<int>(pass.light.points.size());
        pass.light.points.push_back({lights[i].position, l.color * l.intensity, l.range});
      }
      draw.pointLights[static_cast<size_t>(k)] = static_cast<uint16_t>(passIndexOf[i]);
    }
  }
}

// An orthographic box around the casters, seen along the light; deep enough to take in the
// receivers behind them.
Matrix4x4 ShadowMatrix(Vector3 dir, const std::vector<Bounds>& casters, const std::vector<Bounds>& receivers) {
  // A light within about 8 degrees of vertical is nearly parallel to the up axis, which would
  // leave the rotation's roll undefined, so forward serves as up instead.
  const Vector3 up = std::fabs(Vector3::Dot(dir, Vector3::up())) > 0.99f ? Vector3::forward() : Vector3::up();
  // Only the rotation is inverted, so this space shares the world's origin and its z grows along
  // the light's path.
  const Matrix4x4 lightView = Matrix4x4::TRS(Vector3::zero(), Quaternion::LookRotation(dir, up), Vector3::one()).inverse();
  // The box starts inside out and takes shape from the first corner. With no casters it would stay
  // infinite, so the caller must pass at least one.
  Vector3 mn(Mathf::Infinity, Mathf::Infinity, Mathf::Infinity), mx = -mn;
  float farZ = -Mathf::Infinity;
  auto corners = [&](const Bounds& b, auto&& fn) {
    const Vector3 a = b.min(), c = b.max();
    for (int i = 0; i < 8; ++i)
      fn(lightView.MultiplyPoint3x4(Vector3((i & 1) ? c.x : a.x, (i & 2) ? c.y : a.y, (i & 4) ? c.z : a.z)));
  };
  for (const Bounds& b : casters)
    corners(b, [&](Vector3 p) {
      mn = Vector3::Min(mn, p);
      mx = Vector3::Max(mx, p);
    });
  farZ = mx.z;
  // Receivers push back the far side only. Widening the box to them as well would spread the same
  // shadow map over ground where no caster's shadow can fall.
  for (const Bounds& b : receivers) corners(b, [&](Vector3 p) { farZ = std::max(farZ, p.z); });
  // The margin is 5% of the larger side, and at least 0.05: casters spanning 20 by 8 get 1 unit on
  // every side.
  const float pad = 0.05f * std::max({mx.x - mn.x, mx.y - mn.y, 1.0f});
  return Matrix4x4::Ortho(mn.x - pad, mx.x + pad, mn.y - pad, mx.y + pad, mn.z - 1, farZ + 1) * lightView;
}

// What a camera's pass holds before anything is drawn: its matrices, target and clear.
CameraPass PassFrame(const Camera& cam) {
  CameraPass pass;
  pass.view = cam.worldToCameraMatrix();
  pass.projection = cam.projectionMatrix();
  pass.cameraPosition = cam.transform()->position();
  pass.target = cam.targetTexture.get();
  pass.targetWidth = cam.targetWidth();
  pass.targetHeight = cam.targetHeight();
  pass.viewport = cam.pixelRect();
  pass.clear = cam.clearFlags;
  // A skybox clear is passed on with the sky colour as its background; the camera's own colour is
  // then unused.
  pass.background = cam.clearFlags == CameraClearFlags::Skybox ? RenderSettings::skyColor() : cam.backgroundColor;
  return pass;
}

// The pass the backend gets: the whole of it only when the backend draws.
CameraPass PassFor(const Camera& cam, const RenderBackend& backend) {
  return backend.DrawsGeometry() ? RenderSystem::BuildPass(cam) : PassFrame(cam);
}

}  // namespace

RenderBackend& RenderSystem::backend() { return *S().backend; }

// The assignment destroys the previous backend, so a reference got earlier from backend() must not
// be kept across this call.
void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
  S().backend = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

Overlay& RenderSystem::overlay() { return S().overlay; }
Event<Overlay&>& RenderSystem::onPaintOverlay() { return S().paint; }
const FrameStats& RenderSystem::lastFrame() { return S().stats; }

CameraPass RenderSystem::BuildPass(const Camera& cam) {
  CameraPass pass = PassFrame(cam);
  World& world = cam.gameObject()->world();

  ViewInfo view;
  view.view = pass.view;
  view.viewProjection = pass.projection * pass.view;
  view.position = pass.cameraPosition;
  view.forward = cam.transform()->forward();
  view.orthographic = cam.orthographic;

  const std::vector<PointLightCandidate> pointLights = PointLightsOf(world);
  std::vector<int> passIndexOf(pointLights.size(), -1);
  for (Renderer* r : Renderer::All()) {
    if (&r->gameObject()->world() != &world || !InMask(cam.cullingMask, r->gameObject()->layer())) continue;
    // These renderers are left out of the picture only; the caster loop below skips just those set
    // to Off.
    if (r->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
    const size_t first = pass.draws.size();
    r->CollectDraws(view, pass.draws);
    // This must run straight after the renderer's own draws are added and before the sorting,
    // since it finds them by position from first. The indices live inside each DrawCall and move
    // along with it.
    AssignPointLights(pointLights, r->gameObject()->layer(), first, pass, passIndexOf);
  }
  auto transparent = [](const DrawCall& d) { return d.material->renderQueue() >= kTransparentQueue; };
  // Opaque and transparent draws need different orders, so they are parted first and each half is
  // sorted alone. The stable algorithms leave draws with equal keys in registry order.
  std::stable_partition(pass.draws.begin(), pass.draws.end(), [&](const DrawCall& d) { return !transparent(d); });
  const auto split = std::find_if(pass.draws.begin(), pass.draws.end(), transparent);
  std::stable_sort(pass.draws.begin(), split, [](const DrawCall& a, const DrawCall& b) {
    if (a.material->renderQueue() != b.material->renderQueue()) return a.material->renderQueue() < b.material->renderQueue();
    return a.material < b.material;  // fewer state changes
  });
  // Among draws of one queue, sortingOrder outranks depth: with order 0 at depths 5 and 9 and
  // order 1 at depth 20, the drawing order is 9, 5, 20.
  std::stable_sort(split, pass.draws.end(), [](const DrawCall& a, const DrawCall& b) {
    if (a.material->renderQueue() != b.material->renderQueue()) return a.material->renderQueue() < b.material->renderQueue();
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.viewDepth > b.viewDepth;  // far first
  });

  LightingInfo& L = pass.light;
  L.ambient = RenderSettings::ambientLight();
  Light* sun = SunOf(world);
  if (sun) {
    L.hasLight = true;
    L.direction = sun->transform()->forward().normalized();
    L.color = sun->color;
    L.intensity = sun->intensity;
    const ShadowQuality q = QualitySettings::shadows();
    if (q != ShadowQuality::Disable && sun->shadows != LightShadows::None) {
      ViewInfo all = view;
      // An object outside the camera's view can still throw its shadow into it, so casters are
      // collected without culling.
      all.cull = false;
      std::vector<Bounds> casterBounds, receiverBounds;
      for (Renderer* r : Renderer::All()) {
        if (&r->gameObject()->world() != &world || r->shadowCastingMode == ShadowCastingMode::Off) continue;
        // The sun's mask picks the casters; the camera's mask is not asked, so a layer hidden from
        // the camera can still cast.
        if (!InMask(sun->cullingMask, r->gameObject()->layer())) continue;
        const size_t before = pass.shadowCasters.size();
        r->CollectDraws(all, pass.shadowCasters);
        // Only renderers that added a draw count. An empty one would report a point at its
        // position and stretch the shadow box for nothing.
        if (pass.shadowCasters.size() > before) casterBounds.push_back(r->bounds());
      }
      // These draws have already been culled, so the shadow box reaches only as far as the
      // receivers this camera may see.
      for (const DrawCall& d : pass.draws)
        if (d.receiveShadows && d.mesh) receiverBounds.push_back(TransformBounds(d.mesh->bounds(), d.model));
      if (!casterBounds.empty()) {
        L.shadows = true;
        L.softShadows = q == ShadowQuality::All && sun->shadows == LightShadows::Soft;
        L.shadowStrength = Mathf::Clamp01(sun->shadowStrength);
        L.shadowViewProjection = ShadowMatrix(L.direction, casterBounds, receiverBounds);
      } else {
        pass.shadowCasters.clear();
      }
    }
  }
  return pass;
}

void RenderSystem::RenderCamera(Camera& cam) {
  // Create is called before the pass is built, because the pass takes the target's pointer and
  // size.
  if (cam.targetTexture) cam.targetTexture->Create();
  const CameraPass pass = PassFor(cam, backend());
  backend().DrawCameraPass(pass);
}

void RenderSystem::RenderFrame(World& world) {
  SystemState& s = S();
  FrameStats stats;
  s.backend->ReleaseResources(GpuResource::TakeReleased());
  s.backend->BeginFrame(Screen::width(), Screen::height());

  std::vector<Camera*> cams;
  for (Camera* c : Camera::allCameras())
    if (&c->gameObject()->world() == &world) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
    const bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
    if (at != bt) return at;  // into textures first, so the screen can show them this frame
    return a->depth < b->depth;
  });
  for (Camera* c : cams) {
    if (c->targetTexture) c->targetTexture->Create();
    const CameraPass pass = PassFor(*c, *s.backend);
    s.backend->DrawCameraPass(pass);
    ++stats.cameras;
    stats.drawCalls += static_cast<int>(pass.draws.size());
    stats.shadowCasters += static_cast<int>(pass.shadowCasters.size());
    for (const DrawCall& d : pass.draws) stats.triangles += static_cast<int>(d.mesh->GetTriangles(d.subMesh).size() / 3);
  }
  s.backend->FinishScene(QualitySettings::postProcessing());

  // The list is cleared even when nothing will paint, since the backend gets it either way and
  // must not see the last frame's commands.
  s.overlay.Clear();
  if (s.backend->DrawsGeometry()) {
    s.paint.Invoke(s.overlay);
    // This comes after the painters, so the box lies on top of the interface.
    if (FpsOverlay::enabled()) {
      const Rect safe = Screen::safeArea();
      // The text is a sixtieth of the screen's height: 18 pixels at 1080, and 14 for 840 or less.
      const int size = std::max(14, static_cast<int>(Screen::height() / 60));
      TextStyle style;
      style.fontSize = size;
      style.font = "DejaVuSansMono";
      style.richText = false;
      const std::string text = FpsOverlay::Text();
      const Vector2 m = Overlay::MeasureText(text, style);
      // y grows upwards, so the box hangs from the safe area's top edge. At size 18 it is 18 wider
      // and 9 higher than the text, which starts 9 in from the left.
      const Rect box(safe.xMin(), safe.yMax() - m.y - size * 0.5f, m.x + size, m.y + size * 0.5f);
      s.overlay.DrawRect(box, Color(0, 0, 0, 0.55f));
      s.overlay.DrawText(text, style, Rect(box.x + size * 0.5f, box.y, box.width, box.height - size * 0.25f));
    }
  }
  stats.overlayCommands = static_cast<int>(s.overlay.list().commands.size());
  stats.glyphs = static_cast<int>(s.overlay.list().glyphs.size());
  s.backend->DrawOverlay(s.overlay.list());
  s.backend->EndFrame();
  // The sample comes after the text was made, so the overlay shows the average up to the frame
  // before.
  FpsOverlay::Sample(world.time().unscaledDeltaTime);
  // Stored only at the end: a painter that asks for lastFrame() still gets the previous frame's
  // full counts.
  s.stats = stats;
}

// The stored counts are left alone, so lastFrame() goes on describing the last frame that was
// drawn.
void RenderSystem::SkipFrame(World& world) {
  S().backend->ReleaseResources(GpuResource::TakeReleased());
  FpsOverlay::Sample(world.time().unscaledDeltaTime);
}

void RenderModule::OnRender() {
  lastFrameDrawn_ = !drawWhen_ || drawWhen_();
  if (!lastFrameDrawn_) {
    RenderSystem::SkipFrame(world_);
    return;
  }
  // Counted before drawing, so painters asking for framesDrawn() find the current frame included.
  ++framesDrawn_;
  RenderSystem::RenderFrame(world_);
}

Image RenderSystem::ReadScreen() { return backend().ReadScreen(); }

bool RenderSystem::CaptureScreenshot(const std::string& path) {
  const Image img = ReadScreen();
  // An empty image is taken to mean that no frame exists, and no file is written.
  if (img.empty()) {
    Log::Error("Screenshot '" + path + "': no frame has been drawn yet");
    return false;
  }
  if (!img.WritePng(path)) return false;
  Log::Info("Screenshot written: " + path + " (" + std::to_string(img.width()) + "x" + std::to_string(img.height()) + ")");
  return true;
}

}  // namespace eng
