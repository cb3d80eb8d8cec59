/*
 * Connects the engine to SDL: it opens a window with an OpenGL context, installs the GL backend,
 * feeds events to the input queue and shows finished frames. RenderSystem owns the backend, while
 * backend_ is only a pointer for recognising it. Start builds things up in the order video,
 * window, context, backend, and Close takes them down in reverse, because the backend's GL objects
 * need the context. Screen holds the drawable size in pixels, and pointer positions are converted
 * to that scale with the origin at the bottom left.
 */
#include "engine/sdl/SdlPlatform.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/Application.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/sdl/GlBackend.hpp"

namespace eng::sdl {

namespace {

// The three ranges rely on both SDL's codes and the KeyCode enumerators running in sequence:
// SDLK_c is two past SDLK_a, so it becomes KeyCode::A + 2. Keys without a counterpart give None,
// which Handle drops.
KeyCode MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_PLUS:
    case SDLK_KP_PLUS: return KeyCode::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return KeyCode::Minus;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    default: return KeyCode::None;
  }
}

// SDL numbers the middle button before the right one, the engine the other way round. The results
// 0 to 2 also serve as bit positions in heldButtons_, so -1 must be filtered out before any shift.
int MapButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

SdlPlatform::~SdlPlatform() { Close(); }

// An open platform is left as it is and the new options are ignored. A failed windowed start gets
// one more try offscreen; a failed offscreen start does not.
bool SdlPlatform::Open(const PlatformOptions& options) {
  if (isOpen()) return true;
  const bool wantOffscreen = options.mode == PlatformOptions::Mode::Offscreen;
  if (Start(options, wantOffscreen)) return true;
  if (!wantOffscreen) {
    Log::Warning("No window could be opened; drawing with the offscreen driver instead");
    return Start(options, true);
  }
  return false;
}

bool SdlPlatform::Start(const PlatformOptions& options, bool offscreen) {
  // Clears whatever an earlier attempt left behind, so the second try from Open begins from
  // nothing.
  Close();
  // An explicit SDL_VIDEODRIVER from the environment wins; otherwise offscreen mode asks for it.
  if (offscreen && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Touches and the mouse stay apart: the input layer makes the mouse one finger itself.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // Hints have to be in place before the video subsystem starts, since the driver is chosen there.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("SDL video could not start: ") + SDL_GetError());
    // Drops the driver request, or a later windowed attempt would still ask for the offscreen
    // driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    return false;
  }
  sdlStarted_ = true;
  // Asks SDL which driver it really started, since the environment may have chosen another than
  // the mode suggests. The answer decides on vsync and on whether the display's density is read.
  offscreen_ = std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "") == "offscreen";

  // The context attributes must be set before the window is created, because the window's pixel
  // format depends on them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // everything draws into our own targets
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (!window_) {
    Log::Error(std::string("SDL window could not be made: ") + SDL_GetError());
    Close();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    Log::Error(std::string("OpenGL 3.3 core context could not be made: ") + SDL_GetError());
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // The swap interval belongs to the current context, so this comes after SDL_GL_MakeCurrent.
  SDL_GL_SetSwapInterval(options.vsync && !offscreen_ ? 1 : 0);

  auto backend = std::make_unique<GlBackend>();
  // backend_ is not set yet, so Close cannot find this backend; left to the unique_ptr, it would
  // be destroyed only after the context had gone.
  if (!backend->ok()) {
    backend.reset();  // its GL objects go while the context is still current
    Close();
    return false;
  }
  // The raw pointer is taken first because the move empties the unique_ptr.
  backend_ = backend.get();
  RenderSystem::SetBackend(std::move(backend));
  // Screen needs the real drawable size before the log line below reads it.
  RefreshScreenFacts();
  Log::Info("Window open: " + std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()) +
            " pixels, video driver " + videoDriver());
  return true;
}

// Returns the backend only while RenderSystem still uses it. The cast is made on the installed
// backend and backend_ is merely compared, since it may point to an object already destroyed.
GlBackend* SdlPlatform::Backend() const {
  // Someone may have installed another backend since Open, which destroyed ours.
  if (!backend_ || dynamic_cast<GlBackend*>(&RenderSystem::backend()) != backend_) return nullptr;
  return backend_;
}

// Works on a half-finished start and when called twice, as each step checks its own handle and
// clears it afterwards. A backend installed by someone else stays in place.
void SdlPlatform::Close() {
  if (Backend()) {
    // The backend's GL objects go while the context is still current.
    RenderSystem::SetBackend(nullptr);
  }
  backend_ = nullptr;
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  // SDL counts subsystem starts, so this must match exactly one successful SDL_InitSubSystem.
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  sdlStarted_ = false;
}

std::string SdlPlatform::videoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  // SDL returns null while no video driver runs, and a std::string must not be built from null.
  return d ? d : "";
}

void SdlPlatform::RefreshScreenFacts() {
  if (!window_) return;
  int w = 0, h = 0;
  // The drawable can be larger than the window's size in points: on a display with scale 2, an
  // 800x600 window has 1600x1200 pixels.
  SDL_GL_GetDrawableSize(window_, &w, &h);
  Screen::SetSize(w, h);
  // An off-screen target photographs the headless phone, density included, so that everything
  // sized by density (the banner's room) matches the run without a picture.
  if (offscreen_) return;
  float ddpi = 0;
  // The index is negative when SDL cannot tell the display; the first one is used then.
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  // A density that is missing or zero is replaced by 96.
  if (SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::SetDpi(ddpi);
  else Screen::SetDpi(96);
}

void SdlPlatform::PumpEvents(World& world) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e, world);
}

void SdlPlatform::Handle(const SDL_Event& e, World& world) {
  using K = InputEvent::Kind;
  int ww = 1, wh = 1;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  // Pixels per window point, 2 in the 1600 to 800 case. The max keeps a window of zero size from
  // dividing by zero.
  const float sx = static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, ww));
  const float sy = static_cast<float>(Screen::height()) / static_cast<float>(std::max(1, wh));
  // Window points, top-left origin, to screen pixels, bottom-left origin.
  auto pixel = [&](int x, int y) {
    // The half aims at the middle of the point. At scale 2 and height 1200, the top-left point (0,
    // 0) becomes (1, 1199).
    return Vector2((static_cast<float>(x) + 0.5f) * sx, static_cast<float>(Screen::height()) - (static_cast<float>(y) + 0.5f) * sy);
  };
  // Acts only on a change, so a focus loss followed by a minimise pauses the world once. The
  // lifted buttons are queued before the world is told of the pause.
  auto pause = [&](bool p) {
    if (p == paused_) return;
    paused_ = p;
    Log::Info(p ? "Window lost focus: game paused" : "Window has focus again: game resumed");
    if (p) {
      // The button-up of a drag cut short by losing the window never comes: lift the finger.
      // The buttons are this platform's own record, not the input state's, since a press in
      // the same batch of events as the focus loss is not applied yet.
      for (int b = 0; b < 3; ++b)
        if (heldButtons_ & (1u << b)) Input::PushEvent({K::MouseUp, b, lastMouse_, KeyCode::None});
      heldButtons_ = 0;
    }
    world.SendApplicationPause(p);
  };
  switch (e.type) {
    case SDL_QUIT:
      Application::Quit();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        // This event follows every change of size, whether made by the user or by a call.
        case SDL_WINDOWEVENT_SIZE_CHANGED: RefreshScreenFacts(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: pause(true); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: pause(false); break;
        case SDL_WINDOWEVENT_CLOSE: Application::Quit(); break;
        default: break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int b = MapButton(e.button.button);
      // Mouse events that SDL derives from touches are skipped, because the finger events below
      // already report them. Buttons beyond the first three are ignored.
      if (e.button.which == SDL_TOUCH_MOUSEID || b < 0) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      lastMouse_ = pixel(e.button.x, e.button.y);
      // One bit per button: left and right held make 3, and releasing the left leaves 2.
      heldButtons_ = down ? heldButtons_ | (1u << b) : heldButtons_ & ~(1u << b);
      Input::PushEvent({down ? K::MouseDown : K::MouseUp, b, lastMouse_, KeyCode::None});
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      lastMouse_ = pixel(e.motion.x, e.motion.y);
      Input::PushEvent({K::MouseMove, 0, lastMouse_, KeyCode::None});
      break;
    case SDL_MOUSEWHEEL:
      Input::PushEvent({K::Scroll, 0, Vector2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)), KeyCode::None});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const K kind = e.type == SDL_FINGERDOWN ? K::FingerDown : e.type == SDL_FINGERUP ? K::FingerUp : K::FingerMove;
      // Finger positions come as fractions of the window from its top left, so y is flipped: 0.25
      // on a height of 2400 becomes 1800.
      const Vector2 p(e.tfinger.x * static_cast<float>(Screen::width()), (1 - e.tfinger.y) * static_cast<float>(Screen::height()));
      Input::PushEvent({kind, static_cast<int64_t>(e.tfinger.fingerId), p, KeyCode::None});
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key repeats its key-down event; only the first one counts as a press.
      if (e.key.repeat) break;
      const KeyCode k = MapKey(e.key.keysym.sym);
      if (k != KeyCode::None) Input::PushEvent({e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp, 0, Vector2(), k});
      break;
    }
    default:
      break;
  }
}

// Does nothing once the window is closed or another backend is installed. The drawable size is
// read anew for each frame, so a resize takes effect at once.
void SdlPlatform::Present() {
  GlBackend* backend = Backend();
  if (!window_ || !backend) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  backend->PresentToWindow(w, h);
  SDL_GL_SwapWindow(window_);
}

bool SdlPlatform::Screenshot(const std::string& path) { return RenderSystem::CaptureScreenshot(path); }

}  // namespace eng::sdl
