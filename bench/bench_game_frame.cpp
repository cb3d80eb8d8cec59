// A headless frame of the build screen: the "Game" scene at level 12 (strip shown, build mode on)
// after its start routine has faded in, with the input and drawing modules a headless run has,
// against a frame of an empty World with the same modules. The counter "x_empty_world" is the
// ratio of the two.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/HeadlessGame.hpp"
#include "engine/render/RenderSystem.hpp"
#include "foundation/GameSetup.hpp"

namespace {

using benchgame::HeadlessWorld;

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
  Vornik::JsonData saved;
  saved.CurrentLevelData = Vornik::LevelData(12, 12, 1);
  const benchgame::HeadlessRun run("build-screen", saved);

  const double emptyFrame = EmptyWorldFrameSeconds();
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
BENCHMARK(BM_HeadlessFrameBuildScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
