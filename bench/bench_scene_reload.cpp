// What a load of the game scene costs and leaves behind: the game is started, loaded 1,100 times
// so that every bounded record (the analytics kept in memory) is full, and then 1,000 times
// more. Each load is the switch to the scene and the two frames its start routine takes. The
// counter live_bytes_per_load is what those 1,000 loads left on the heap per load (a flat heap
// reads 0, give or take the allocator's rounding); ms_per_load is the processor time of one.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>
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

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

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
    const double started = ProcessSeconds();
    for (auto _ : state) reloads(1000);
    const double spent = ProcessSeconds() - started;
    const double after = static_cast<double>(mallinfo2().uordblks);
    const double loads = 1000.0 * static_cast<double>(state.iterations());
    state.counters["live_bytes_per_load"] = (after - before) / loads;
    state.counters["ms_per_load"] = spent * 1000.0 / loads;
  }
  eng::Storage::ResetForTests();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GameSceneReloadHeap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
