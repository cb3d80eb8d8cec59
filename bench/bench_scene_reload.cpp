// The live heap a load of the game scene leaves behind: the game is started, loaded 1,100 times
// so that every bounded record (the analytics kept in memory) is full, and then 1,000 times
// more. The counter live_bytes_per_load is what those 1,000 loads left per load; a flat heap
// reads 0 (give or take the allocator's rounding).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Content.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Storage.hpp"
#include "engine/core/World.hpp"
#include "foundation/GameSetup.hpp"
#include "progression/LocalTimer.hpp"

namespace {

void BM_GameSceneReloadHeap(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / ("qv-bench-reload-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  eng::DataFolder::SetPath(folder.string());
  eng::Content::SetRoot(std::string(QV_SOURCE_DIR) + "/content");
  eng::Log::SetConsole(false, false);
  eng::Storage::ResetForTests();
  LocalTimer::DefaultApiUrl = "";
  {
    auto clock = std::make_shared<eng::VirtualClock>();
    eng::World world;
    world.SetClock(clock);
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        clock->Advance(1.0 / 60);
        world.Frame(1.0 / 60);
      }
    };
    auto reloads = [&](int n) {
      for (int i = 0; i < n; ++i) {
        world.LoadScene(Vornik::kGameSceneName);
        frames(2);
      }
    };
    Vornik::RegisterGame(world, {true});
    frames(240);
    if (world.GetActiveScene().name != Vornik::kGameSceneName) state.SkipWithError("the game scene did not load");
    reloads(1100);
    const double before = static_cast<double>(mallinfo2().uordblks);
    for (auto _ : state) reloads(1000);
    const double after = static_cast<double>(mallinfo2().uordblks);
    state.counters["live_bytes_per_load"] = (after - before) / (1000.0 * static_cast<double>(state.iterations()));
  }
  eng::Storage::ResetForTests();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GameSceneReloadHeap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
