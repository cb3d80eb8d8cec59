#pragma once
// The desktop platform: an SDL2 window with an OpenGL 3.3 core context, the GL backend
// installed into the render system, and SDL's events turned into engine input and application
// notices. A run loop looks like:
//
//   eng::sdl::SdlPlatform platform;
//   if (!platform.Open({})) return 1;           // sets Screen size and dpi, installs GlBackend
//   world.AddModule(&inputModule);              // eng::InputModule
//   world.AddModule(&renderModule);             // eng::RenderModule
//   while (!eng::Application::quitRequested()) {
//     platform.PumpEvents(world);               // input, pause/resume, quit
//     world.Frame(dt);                          // the render module draws in its slot
//     platform.Present();                       // the finished frame to the window
//   }
//   platform.Screenshot("out.png");             // any time after a frame: the last one as PNG
//
// Offscreen mode uses SDL's "offscreen" video driver (EGL, no X server); it draws exactly the
// same pictures. Windowed mode falls back to offscreen when no display can be opened.
#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/World.hpp"

struct SDL_Window;
typedef void* SDL_GLContext;
union SDL_Event;

namespace eng::sdl {

class GlBackend;

struct PlatformOptions {
  enum class Mode { Windowed, Offscreen };
  Mode mode = Mode::Windowed;
  int width = 540;  // window size in screen points; portrait like a phone
  int height = 1170;
  std::string title = "Quarvel";
  bool vsync = true;
  bool resizable = true;
};

class SdlPlatform {
 public:
  SdlPlatform() = default;
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // False (logged) when no window or context could be made; the render system keeps its null
  // backend then.
  bool Open(const PlatformOptions& options);
  void Close();
  bool isOpen() const { return window_ != nullptr; }
  // "x11", "wayland", "offscreen"...
  std::string videoDriver() const;
  bool offscreen() const { return offscreen_; }

  // Hands SDL's queued events to the input state (applied at the next frame's start), sends
  // pause and resume notices to the world on focus loss or minimising and back, and asks the
  // application to quit when the window is closed.
  void PumpEvents(World& world);
  void Present();
  // The last finished frame as a PNG (the off-screen target, so it does not depend on the window).
  bool Screenshot(const std::string& path);

 private:
  bool Start(const PlatformOptions& options, bool offscreen);
  void Handle(const SDL_Event& e, World& world);
  void RefreshScreenFacts();
  // The GL backend this platform installed, while it is still the render system's.
  GlBackend* Backend() const;

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GlBackend* backend_ = nullptr;  // owned by the render system; read through Backend()
  bool offscreen_ = false;
  bool paused_ = false;
  unsigned heldButtons_ = 0;  // bit per mouse button pressed in this window and not yet lifted
  Vector2 lastMouse_;         // screen pixels of the last mouse event
  bool sdlStarted_ = false;
};

}  // namespace eng::sdl
