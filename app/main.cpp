// The quarvel executable: sets up the data folder, content and log, builds the World with the
// game's scenes (or a test scene), and runs frames until the player, a signal or --frames /
// --seconds ends the run. Headless and screenshot runs step a fixed 1/60 s of virtual time, so
// they are repeatable; the windowed game runs on the real clock.
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/Options.hpp"
#include "app/StopSignals.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Content.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Storage.hpp"
#include "engine/core/World.hpp"
#include "engine/render/DemoScene.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/sdl/AudioMixer.hpp"
#include "engine/sdl/SdlPlatform.hpp"
#include "engine/ui/AdPanel.hpp"
#include "engine/ui/WidgetGallery.hpp"
#include "foundation/GameSetup.hpp"
#include "progression/LocalTimer.hpp"
#include "screens/BannerArea.hpp"

namespace {

// How long a stop signal may wait for the frame loop before it ends the process itself.
constexpr std::chrono::milliseconds kSignalGrace{2000};

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

void BuildScene(eng::World& world, const quarvel::Options& opt) {
  if (opt.scene == "drawing") {
    eng::BuildDrawingTestScene(world);
  } else if (opt.scene == "widgets") {
    eng::ui::BuildWidgetGallery(world);
  } else {
    if (!opt.scene.empty() && opt.scene != "game")
      eng::Log::Warning("Unknown scene '" + opt.scene + "'; starting the game");
    Vornik::RegisterGame(world, {opt.acceptTerms});
  }
}

}  // namespace

int main(int argc, char** argv) {
  quarvel::Options opt = quarvel::ParseOptions(argc, argv);
  if (opt.help) {
    std::cout << quarvel::Usage();
    return 0;
  }
  if (!opt.errors.empty()) {
    for (auto& e : opt.errors) std::cerr << "quarvel: " << e << "\n";
    std::cerr << quarvel::Usage();
    return 2;
  }

  quarvel::StopSignals::Install(kSignalGrace);

  std::error_code ec;
  std::filesystem::create_directories(opt.dataDir, ec);
  eng::DataFolder::SetPath(opt.dataDir);
  eng::Log::SetConsole(!opt.log, opt.log);
  eng::Log::SetFile(opt.dataDir + "/quarvel.log");
  eng::Content::SetRoot(opt.contentDir.empty() ? std::string(QV_DEFAULT_CONTENT_DIR) : opt.contentDir);
  eng::Storage::Load();

  if (opt.timeUrl) LocalTimer::DefaultApiUrl = *opt.timeUrl;

  // No display and nothing to photograph: run headless rather than draw unseen pictures.
  const bool wantPicture = !opt.screenshot.empty();
  const bool headless = opt.headless || (!HasDisplay() && !wantPicture);
  // Runs without a player repeat exactly unless given a seed; a player gets a new game each time.
  const bool repeatable = headless || wantPicture;
  eng::Random::InitState(opt.seed ? static_cast<unsigned long long>(*opt.seed)
                                  : repeatable ? 0ull : static_cast<unsigned long long>(std::time(nullptr)));

  // The photographed phone: its size, a notch, a banner band.
  if (opt.screenSize) eng::Screen::SetSize(opt.screenSize->first, opt.screenSize->second);
  if (opt.notch) eng::Screen::SimulateNotch(true);
  if (opt.bannerHeight) BannerArea::ImposeRoom(BannerArea::Room{*opt.bannerHeight > 0, *opt.bannerHeight});

  eng::sdl::SdlPlatform platform;
  // A picture is always drawn, through the off-screen target when the run is headless: the null
  // backend has nothing to photograph.
  if (!headless || wantPicture) {
    eng::sdl::PlatformOptions po;
    po.mode = HasDisplay() && !headless ? eng::sdl::PlatformOptions::Mode::Windowed
                                        : eng::sdl::PlatformOptions::Mode::Offscreen;
    // A headless run keeps its phone-sized screen when it is photographed, so a script's touches
    // land on the same widgets with or without a screenshot.
    if (headless) {
      po.width = eng::Screen::width();
      po.height = eng::Screen::height();
    }
    if (!platform.Open(po)) eng::Log::Warning("No window could be opened; running without drawing");
  }
  if (wantPicture && !platform.isOpen()) {
    std::cerr << "quarvel: no drawing target could be opened, so no screenshot can be taken: " << opt.screenshot << "\n";
    eng::Log::Error("No drawing target for the screenshot " + opt.screenshot + "; not started");
    quarvel::StopSignals::Uninstall();
    return 1;
  }
  // Only a window with a player at it gets sound, real time and advertisements that wait for a
  // click; every other run is headless to the game.
  const bool interactive = platform.isOpen() && !platform.offscreen() && !wantPicture;
  eng::Application::SetHeadless(!interactive);
  if (interactive) eng::AudioSystem::SetBackend(eng::OpenMixerAudio());

  const bool fixedStep = !interactive;
  int exitCode = 0;
  {
    eng::World world;
    auto virtualClock = std::make_shared<eng::VirtualClock>();
    if (fixedStep) world.SetClock(virtualClock);
    world.AdoptModule(std::make_unique<eng::InputModule>(world));
    auto* render = static_cast<eng::RenderModule*>(world.AdoptModule(std::make_unique<eng::RenderModule>(world)));
    if (!opt.inputScript.empty()) {
      // Load logs why a script could not be read; the run goes on without one.
      if (auto script = eng::InputScript::Load(opt.inputScript)) eng::Input::SetScript(std::move(*script));
    }
    eng::Log::Info("Quarvel " + eng::Application::version() + " starting (" +
                   (headless ? std::string("headless") : platform.videoDriver()) + "), data folder " +
                   opt.dataDir);
    // A picture shows the banner strip too; its advertisements still play out by themselves.
    if (interactive || wantPicture) eng::ui::AdPanel::Install(world);
    // A scene load frees the whole of the last scene at once: what the new one did not take up
    // again goes back to the system instead of waiting in the allocator for the rest of the run.
    world.activeSceneChanged().AddListener([](eng::Scene, eng::Scene) { malloc_trim(0); });
    BuildScene(world, opt);

    const double fixedDt = 1.0 / 60.0;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double elapsed = 0;
    long long frame = 0;
    auto framesEnd = [&](long long frames, double seconds) {
      return (opt.frames && frames >= *opt.frames) || (opt.seconds && seconds >= *opt.seconds - 1e-9);
    };
    auto stopAsked = [] { return quarvel::StopSignals::Requested() || eng::Application::quitRequested(); };
    // Off screen nobody sees the frames: only the one photographed is drawn, the last. A stop
    // asked for before its render slot makes the frame the last; one asked for later is drawn
    // after the loop.
    const bool lastFrameOnly = wantPicture && platform.offscreen();
    if (lastFrameOnly)
      render->DrawOnlyWhen([&] { return framesEnd(frame + 1, elapsed + fixedDt) || stopAsked(); });
    for (;;) {
      if (framesEnd(frame, elapsed)) break;
      if (stopAsked()) break;
      if (platform.isOpen()) platform.PumpEvents(world);
      double dt = fixedDt;
      if (!fixedStep) {
        const auto now = Clock::now();
        dt = std::chrono::duration<double>(now - last).count();
        last = now;
      } else {
        virtualClock->Advance(dt);
      }
      world.Frame(dt);
      if (platform.isOpen()) platform.Present();
      elapsed += dt;
      ++frame;
      if (!fixedStep && eng::Application::targetFrameRate() > 0) {
        // Pace the window to the target frame rate the game asked for.
        const auto budget = std::chrono::duration<double>(1.0 / eng::Application::targetFrameRate());
        const auto spent = Clock::now() - last;
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
      }
    }
    quarvel::StopSignals::Acknowledge();
    long long framesDrawn = render->framesDrawn();
    if (lastFrameOnly && frame > 0 && !render->lastFrameDrawn()) {
      eng::RenderSystem::RenderFrame(world);
      ++framesDrawn;
    }
    if (wantPicture && !platform.Screenshot(opt.screenshot)) {
      std::cerr << "quarvel: the screenshot " << opt.screenshot << " could not be taken\n";
      eng::Log::Error("Screenshot failed: " + opt.screenshot);
      exitCode = 1;
    }
    // The player closing the app: pause, then quit notices, so saved state is written.
    world.SendApplicationPause(true);
    world.SendApplicationQuit();
    eng::Storage::Save();
    eng::Log::Info("Quarvel stopped after " + std::to_string(frame) + " frames, " +
                   std::to_string(framesDrawn) + " of them drawn");
  }
  eng::AudioSystem::SetBackend(nullptr);
  platform.Close();
  quarvel::StopSignals::Uninstall();
  return exitCode;
}
