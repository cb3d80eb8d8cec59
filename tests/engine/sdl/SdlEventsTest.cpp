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

TEST(SdlEvents, MouseKeysFocusAndCloseBecomeEngineInputAndNotices) {
  sdl::SdlPlatform platform;
  sdl::PlatformOptions o;
  o.mode = sdl::PlatformOptions::Mode::Offscreen;
  ASSERT_TRUE(platform.Open(o));
  Input::Reset();
  Application::ClearQuitRequest();
  WorldFixture w;
  InputModule input(*w.world);
  w.world->AddModule(&input);
  std::vector<bool> pauses;
  w.world->CreateObject("watcher")->AddComponent<PauseWatcher>(&pauses);

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  e.button.y = 20;  // from the top of the window
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_a;
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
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

  e = SDL_Event{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  platform.PumpEvents(*w.world);
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  EXPECT_TRUE(Application::quitRequested());
  Application::ClearQuitRequest();
  Input::Reset();
}

TEST(SdlEvents, LosingTheWindowMidDragLiftsTheMouseFinger) {
  sdl::SdlPlatform platform;
  sdl::PlatformOptions o;
  o.mode = sdl::PlatformOptions::Mode::Offscreen;
  ASSERT_TRUE(platform.Open(o));
  Input::Reset();
  WorldFixture w;
  InputModule input(*w.world);
  w.world->AddModule(&input);

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 30;
  e.button.y = 40;
  SDL_PushEvent(&e);
  platform.PumpEvents(*w.world);
  w.Frames(2);
  ASSERT_EQ(Input::touchCount(), 1);

  e = SDL_Event{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  platform.PumpEvents(*w.world);
  w.Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  w.Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);

  // A press that arrives in the same batch as the focus loss is lifted too, where it went down.
  e = SDL_Event{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 50;
  e.button.y = 60;
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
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
  sdl::PlatformOptions o;
  o.mode = sdl::PlatformOptions::Mode::Offscreen;
  ASSERT_TRUE(platform.Open(o));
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
