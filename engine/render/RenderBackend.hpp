#pragma once
// The one interface between the drawing layer and a device. Each frame the render system hands
// the backend one pass per camera (a sorted list of draw calls with the camera's matrices and
// the light), then the interface overlay in screen pixels. The GL backend (engine/sdl) draws
// them; NullBackend only clears its in-memory targets, for headless runs and tests.
//
// Pointers inside a pass or an overlay list are valid only for the length of the call.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Text.hpp"
#include "engine/render/Texture.hpp"

namespace eng {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// How many point lights light one draw at most: the nearest that reach it.
inline constexpr int kMaxPointLightsPerDraw = 4;

struct DrawCall {
  const Mesh* mesh = nullptr;
  int subMesh = 0;
  const Material* material = nullptr;
  const Texture* textureOverride = nullptr;  // used instead of the material's main texture
  Matrix4x4 model;
  float viewDepth = 0;  // along the camera's forward, for sorting
  int sortingOrder = 0;
  bool twoSided = false;  // lines, trails and sprites are seen from both sides
  bool castShadows = false;
  bool receiveShadows = true;
  // The point lights that reach it, nearest first: indices into the pass's light.points.
  int pointLightCount = 0;
  std::array<uint16_t, kMaxPointLightsPerDraw> pointLights{};
};

struct PointLightInfo {
  Vector3 position;
  Color color = Color::white();  // already times the light's intensity
  float range = 10;
};

struct LightingInfo {
  bool hasLight = false;
  Vector3 direction = Vector3(0, -1, 0);  // the way the light travels, unit length
  Color color = Color::white();
  float intensity = 1;
  Color ambient = Color(0.2f, 0.2f, 0.2f, 1);
  bool shadows = false;      // draw a shadow map for this pass
  bool softShadows = false;  // filter it
  float shadowStrength = 1;
  Matrix4x4 shadowViewProjection;  // world to the light's clip space
  std::vector<PointLightInfo> points;  // every point light of the pass that reaches some draw
};

struct CameraPass {
  Matrix4x4 view;        // world to camera, camera looking along +z
  Matrix4x4 projection;  // camera to clip
  Vector3 cameraPosition;
  const RenderTexture* target = nullptr;  // null: the screen
  int targetWidth = 0, targetHeight = 0;
  Rect viewport;  // pixels of the target, bottom-left origin
  CameraClearFlags clear = CameraClearFlags::SolidColor;
  Color background;
  LightingInfo light;
  std::vector<DrawCall> draws;          // in drawing order: opaque first, then transparent back to front
  std::vector<DrawCall> shadowCasters;  // when light.shadows
};

struct Vertex2D {
  Vector2 position;  // screen pixels
  Vector2 uv;
  Color color;
};

// Screen-space drawing, in painter's order.
struct OverlayCommand {
  enum class Kind { Triangles, Text };
  Kind kind = Kind::Triangles;
  const Texture* texture = nullptr;  // Triangles: null is plain colour
  bool clipped = false;
  Rect clip;  // screen pixels
  uint32_t first = 0, count = 0;  // vertices (Triangles) or glyphs (Text)
};

struct OverlayList {
  std::vector<Vertex2D> vertices;  // triangle lists
  std::vector<TextGlyph> glyphs;
  std::vector<OverlayCommand> commands;
  void Clear() {
    vertices.clear();
    glyphs.clear();
    commands.clear();
  }
};

class RenderBackend : public FontMetrics {
 public:
  virtual const char* name() const = 0;
  // A backend that shows none of the scene (the null backend) gets each camera's target, viewport
  // and clear only, and an empty overlay: nothing is culled, collected, sorted or painted for it.
  virtual bool DrawsGeometry() const { return true; }
  // Resources destroyed since the last call: their copies on the device go. Called before every
  // frame, drawn or not.
  virtual void ReleaseResources(const std::vector<uint64_t>& released) = 0;
  virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
  // May also be called between frames (Camera::Render into a texture).
  virtual void DrawCameraPass(const CameraPass& pass) = 0;
  // After the cameras that draw to the screen, before the overlay.
  virtual void FinishScene(bool postProcessing) = 0;
  virtual void DrawOverlay(const OverlayList& overlay) = 0;
  virtual void EndFrame() = 0;

  // The last finished frame as seen on the screen (rows bottom-up).
  virtual Image ReadScreen() = 0;
  virtual Image ReadTarget(const RenderTexture& target) = 0;
  virtual void ReleaseTarget(const RenderTexture& target) = 0;
};

}  // namespace eng
