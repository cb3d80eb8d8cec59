// SDL's events reach the engine: the mouse as one finger (flipped to a bottom-left origin),
// keys, focus changes as pause notices and the window's close as a quit request.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Application.hpp"
#include "engine/core/Input.hpp"
#include "engine/render/NullBackend.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/sdl/SdlPlatform.hpp"
#include "tests/engine/core/WorldFixture.hpp"

namespace eng::test {
namespace {

class PauseWatcher : public Component {
 public:
  explicit PauseWatcher(std::vector<bool>* out) : out_(out) {}
  void OnApplicationPause(bool p) override { out_->push_back(p); }

 private:
  std::vector<bool>* out_;
};

// Puts one event in SDL's queue, as the system would.
void PushMouseButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;  // from the top of the window
  SDL_PushEvent(&e);
}
void PushWindowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  SDL_PushEvent(&e);
}
void PushType(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  SDL_PushEvent(&e);
}
bool OpenOffscreen(sdl::SdlPlatform& platform) {
  sdl::PlatformOptions o;
  o.mode = sdl::PlatformOptions::Mode::Offscreen;
  return platform.Open(o);
}

TEST(SdlEvents, MouseKeysFocusAndCloseBecomeEngineInputAndNotices) {
  sdl::SdlPlatform platform;
  ASSERT_TRUE(OpenOffscreen(platform));
  Input::Reset();
  Application::ClearQuitRequest();
  WorldFixture w;
  InputModule input(*w.world);
  w.world->AddModule(&input);
  std::vector<bool> pauses;
  w.world->CreateObject("watcher")->AddComponent<PauseWatcher>(&pauses);

  PushMouseButton(SDL_MOUSEBUTTONDOWN, 10, 20);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_a;
  SDL_PushEvent(&e);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  platform.PumpEvents(*w.world);
  w.Frames(1);

  ASSERT_EQ(Input::touchCount(), 1);
  const Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(t.position.x, 10.5f);
  EXPECT_FLOAT_EQ(t.position.y, static_cast<float>(Screen::height()) - 20.5f);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1);
  EXPECT_EQ(pauses, std::vector<bool>{true});

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushType(SDL_QUIT);
  platform.PumpEvents(*w.world);
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  EXPECT_TRUE(Application::quitRequested());
  Application::ClearQuitRequest();
  Input::Reset();
}

TEST(SdlEvents, LosingTheWindowMidDragLiftsTheMouseFinger) {
  sdl::SdlPlatform platform;
  ASSERT_TRUE(OpenOffscreen(platform));
  Input::Reset();
  WorldFixture w;
  InputModule input(*w.world);
  w.world->AddModule(&input);

  PushMouseButton(SDL_MOUSEBUTTONDOWN, 30, 40);
  platform.PumpEvents(*w.world);
  w.Frames(2);
  ASSERT_EQ(Input::touchCount(), 1);

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  platform.PumpEvents(*w.world);
  w.Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  w.Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);

  // A press that arrives in the same batch as the focus loss is lifted too, where it went down.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushMouseButton(SDL_MOUSEBUTTONDOWN, 50, 60);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  platform.PumpEvents(*w.world);
  w.Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  w.Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 50.5f);
  EXPECT_FALSE(Input::GetMouseButton(0));
  Input::Reset();
}

// Someone else may install a backend while the window is open (a tool, a test); the platform
// then neither draws through the GL backend it no longer owns nor throws the newcomer away.
TEST(SdlEvents, PresentAndCloseLeaveAReplacedBackendAlone) {
  sdl::SdlPlatform platform;
  ASSERT_TRUE(OpenOffscreen(platform));
  ASSERT_STREQ(RenderSystem::backend().name(), "gl");
  RenderSystem::SetBackend(std::make_unique<NullBackend>());
  RenderBackend* replacement = &RenderSystem::backend();
  platform.Present();
  platform.Close();
  EXPECT_EQ(&RenderSystem::backend(), replacement);
  RenderSystem::SetBackend(nullptr);
}

}  // namespace
}  // namespace eng::test
