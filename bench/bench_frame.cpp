// The per-object cost of a frame: objects carrying one per-frame component each.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Storage.hpp"
#include "engine/core/World.hpp"

namespace {

// Times World::Frame over n objects, each with a Spinner whose Update turns a growing angle into a
// new local position, so a transform write is part of the measured cost. The reported rate counts
// objects, not frames.
class Spinner : public eng::Component {
 public:
  float angle = 0;
  void Update() override {
    angle += 1.0f;
    transform()->SetLocalPosition({angle * 0.001f, 0, 0});
  }
};

void BM_FrameLoop(benchmark::State& state) {
  eng::Storage::ResetForTests();
  auto clock = std::make_shared<eng::VirtualClock>();
  eng::World world;
  world.SetClock(clock);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) world.CreateObject("o")->AddComponent<Spinner>();
  // One frame runs outside the timed loop, so first-frame work is not measured.
  world.Frame(1.0 / 60.0);
  for (auto _ : state) {
    clock->Advance(1.0 / 60.0);
    world.Frame(1.0 / 60.0);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameLoop)->Arg(2000);

}  // namespace
