#pragma once
// The drawing layer's front: it holds the active backend (NullBackend until the platform sets
// another), and each frame draws every camera of the world in depth order (cameras that draw
// into textures first), then the interface overlay. Add a RenderModule to a World to have this
// happen in the frame's render slot. A backend that draws nothing gets the cameras' clears only.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Overlay.hpp"
#include "engine/render/RenderBackend.hpp"

namespace eng {

class Camera;

struct FrameStats {
  int cameras = 0;
  int drawCalls = 0;
  int triangles = 0;
  int shadowCasters = 0;
  int overlayCommands = 0;
  int glyphs = 0;
};

class RenderSystem {
 public:
  static RenderBackend& backend();
  // Takes the backend over; null goes back to a NullBackend.
  static void SetBackend(std::unique_ptr<RenderBackend> backend);

  // The overlay being built this frame, and the notice that asks painters to fill it (raised only
  // for a backend that draws).
  static Overlay& overlay();
  static Event<Overlay&>& onPaintOverlay();

  // One whole frame: cameras, overlay, frame-rate overlay.
  static void RenderFrame(World& world);
  // A frame that is not drawn: the device still lets go of what was destroyed, and the
  // frame-rate overlay counts the frame.
  static void SkipFrame(World& world);
  // One camera, now, into its target (or the screen). A backend that draws nothing gets the
  // camera's clear only.
  static void RenderCamera(Camera& camera);
  // The pass a camera would draw now (for tests and tools).
  static CameraPass BuildPass(const Camera& camera);

  // The last finished frame, as shown.
  static Image ReadScreen();
  // Writes the last finished frame as a PNG; false (logged) when it cannot.
  static bool CaptureScreenshot(const std::string& path);
  static const FrameStats& lastFrame();
};

class RenderModule : public FrameModule {
 public:
  explicit RenderModule(World& world) : world_(world) {}
  // Every frame is drawn unless a test is given; with one, a frame is drawn only when the test,
  // asked in the frame's render slot, says so (a run that keeps the picture of one frame alone).
  void DrawOnlyWhen(std::function<bool()> test) { drawWhen_ = std::move(test); }
  bool lastFrameDrawn() const { return lastFrameDrawn_; }
  long long framesDrawn() const { return framesDrawn_; }
  void OnRender() override;

 private:
  World& world_;
  std::function<bool()> drawWhen_;
  bool lastFrameDrawn_ = false;
  long long framesDrawn_ = 0;
};

}  // namespace eng
