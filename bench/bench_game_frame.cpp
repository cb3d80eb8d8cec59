// A headless frame of the build screen: the "Game" scene at level 12 (strip shown, build mode on)
// after its start routine has faded in, with the input and drawing modules a headless run has,
// against a frame of an empty World with the same modules. The counter "x_empty_world" is the
// ratio of the two.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/core/Content.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Storage.hpp"
#include "engine/core/World.hpp"
#include "engine/render/RenderSystem.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"

namespace {

constexpr double kDt = 1.0 / 60.0;

struct HeadlessWorld {
  std::shared_ptr<eng::VirtualClock> clock = std::make_shared<eng::VirtualClock>();
  eng::World world;
  HeadlessWorld() {
    world.SetClock(clock);
    world.AdoptModule(std::make_unique<eng::InputModule>(world));
    world.AdoptModule(std::make_unique<eng::RenderModule>(world));
  }
  void Frame() {
    clock->Advance(kDt);
    world.Frame(kDt);
  }
};

// Seconds per frame over a fixed run, for the ratio.
double TimeFrames(HeadlessWorld& w, int frames) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) w.Frame();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

double EmptyWorldFrameSeconds() {
  HeadlessWorld empty;
  TimeFrames(empty, 60);
  return TimeFrames(empty, 600);
}

void BM_HeadlessFrameEmptyWorld(benchmark::State& state) {
  eng::RenderSystem::SetBackend(nullptr);
  HeadlessWorld empty;
  empty.Frame();
  for (auto _ : state) empty.Frame();
}
BENCHMARK(BM_HeadlessFrameEmptyWorld)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrameBuildScreen(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qv-bench-build-screen-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  eng::DataFolder::SetPath(folder.string());
  eng::Content::SetRoot(std::string(QV_SOURCE_DIR) + "/content");
  eng::Storage::ResetForTests();
  eng::Input::Reset();
  eng::Log::SetConsole(false, false);
  eng::Application::SetHeadless(true);
  eng::RenderSystem::SetBackend(nullptr);
  Vornik::JsonDataSaveLoadManager::GameData.reset();
  Vornik::JsonData saved;
  saved.CurrentLevelData = Vornik::LevelData(12, 12, 1);
  DataSaveLoad::SaveIntoJsonFile(saved, "Game_data");

  const double emptyFrame = EmptyWorldFrameSeconds();
  {
    HeadlessWorld game;
    Vornik::RegisterGame(game.world, {true});
    for (int i = 0; i < 240; ++i) game.Frame();  // loading scene, switch, start routine, fade-in
    if (game.world.GetActiveScene().name != Vornik::kGameSceneName) {
      state.SkipWithError("the game scene did not start");
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) game.Frame();
    const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                         static_cast<double>(state.iterations());
    state.counters["empty_world_us"] = emptyFrame * 1e6;
    state.counters["x_empty_world"] = frame / emptyFrame;
  }
  Vornik::JsonDataSaveLoadManager::GameData.reset();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_HeadlessFrameBuildScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
