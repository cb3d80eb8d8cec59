// The quarvel executable: sets up the data folder, content and log, builds the World with the
// game's scenes, and runs frames until the player (or --frames / --seconds) quits.
#include <csignal>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "app/Options.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Content.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Storage.hpp"
#include "engine/core/World.hpp"
#include "foundation/GameSetup.hpp"

namespace {
volatile std::sig_atomic_t g_signalled = 0;
void OnSignal(int) { g_signalled = 1; }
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

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  std::error_code ec;
  std::filesystem::create_directories(opt.dataDir, ec);
  eng::DataFolder::SetPath(opt.dataDir);
  eng::Log::SetConsole(!opt.log, opt.log);
  eng::Log::SetFile(opt.dataDir + "/quarvel.log");
  eng::Content::SetRoot(opt.contentDir.empty() ? std::string(QV_DEFAULT_CONTENT_DIR) : opt.contentDir);
  eng::Random::InitState(opt.seed.value_or(static_cast<unsigned long long>(std::time(nullptr))));
  eng::Storage::Load();

  // Headless: no window, a fixed 1/60 s frame of virtual time, so a run is repeatable.
  const bool headless = true;
  eng::Application::SetHeadless(headless);
  eng::World world;
  auto clock = std::make_shared<eng::VirtualClock>();
  world.SetClock(clock);
  eng::Log::Info("Quarvel " + eng::Application::version() + " starting (headless), data folder " + opt.dataDir);
  Vornik::RegisterGame(world, {opt.acceptTerms});

  const double dt = 1.0 / 60.0;
  long long frame = 0;
  for (;;) {
    if (opt.frames && frame >= *opt.frames) break;
    if (opt.seconds && frame * dt >= *opt.seconds - 1e-9) break;
    if (g_signalled || eng::Application::quitRequested()) break;
    clock->Advance(dt);
    world.Frame(dt);
    ++frame;
  }
  // The player closing the app: pause, then quit notices, so saved state is written.
  world.SendApplicationPause(true);
  world.SendApplicationQuit();
  eng::Storage::Save();
  eng::Log::Info("Quarvel stopped after " + std::to_string(frame) + " frames");
  return 0;
}
