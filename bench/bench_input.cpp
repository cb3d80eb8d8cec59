// Input costs that grow with the input: many fingers going down in one frame, a script whose
// lines are out of frame order, and a backlog of taps of one finger, which drains one tap a
// frame. Each reports its complexity; all three should read as (near) linear.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Input.hpp"

namespace {

void BM_FingersDownInOneFrame(benchmark::State& state) {
  const auto n = state.range(0);
  for (auto _ : state) {
    eng::Input::Reset();
    for (int64_t i = 0; i < n; ++i)
      eng::Input::PushEvent({eng::InputEvent::Kind::FingerDown, 1000 + i, eng::Vector2(1, 1), eng::KeyCode::None});
    eng::Input::BeginFrame(1, 1.0f / 60);
    benchmark::DoNotOptimize(eng::Input::touchCount());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_FingersDownInOneFrame)->RangeMultiplier(4)->Range(256, 16384)->Complexity();

void BM_ScriptInReverseFrameOrder(benchmark::State& state) {
  const auto n = state.range(0);
  std::string text;
  for (int64_t i = n; i > 0; --i) text += std::to_string(i) + " key down A\n";
  for (auto _ : state) benchmark::DoNotOptimize(eng::InputScript::Parse(text, "bench").events().size());
  state.SetComplexityN(n);
}
BENCHMARK(BM_ScriptInReverseFrameOrder)->RangeMultiplier(4)->Range(1024, 65536)->Complexity();

void BM_TapBacklogOfOneFinger(benchmark::State& state) {
  const auto n = state.range(0);
  for (auto _ : state) {
    eng::Input::Reset();
    eng::InputScript script;
    for (int64_t i = 0; i < n; ++i) {
      script.Add(0, {eng::InputEvent::Kind::FingerDown, 7, eng::Vector2(1, 1), eng::KeyCode::None});
      script.Add(0, {eng::InputEvent::Kind::FingerUp, 7, eng::Vector2(1, 1), eng::KeyCode::None});
    }
    eng::Input::SetScript(std::move(script));
    for (int64_t frame = 0; frame <= 2 * n + 1; ++frame) eng::Input::BeginFrame(frame, 1.0f / 60);
    benchmark::DoNotOptimize(eng::Input::touchCount());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_TapBacklogOfOneFinger)->RangeMultiplier(4)->Range(256, 16384)->Complexity();

}  // namespace
