// A user drum kit chosen on channel 10 during playback: its bank select, program change and
// 128 x 6 drum parameters (2,307 messages) must leave within one sequencer tick at the default
// clock period, all of them taken by the synth.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bench_main.h"
#include "bench/renderer_output.h"
#include "midi/output_router.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"
#include "sound/user_sounds.h"

namespace {

using namespace tb;

void BM_UserKitDuringPlayback(benchmark::State& state) {
  testing::UseDefaultSettings();
  synth::FluidRenderer renderer;
  if (!bench::StartSynthRenderer(state, renderer)) return;
  bench::RendererOutput output(renderer);
  SetSynthOutput(&output);
  InitUserDrumKits();
  UserDrumKitRecord& kit = UserSounds().Kits[1];
  for (int n = 0; n < 128; ++n) kit.Notes[size_t(n)].Tune = static_cast<uint8_t>(40 + n % 48);
  std::vector<float> block(2 * 256);
  double worstMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    SendUserSound(10, 1);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(ms / 1000);
    worstMs = std::max(worstMs, ms);
    state.PauseTiming();
    renderer.Render(block.data(), 256);  // the audio callback takes them
    state.ResumeTiming();
  }
  SetSynthOutput(nullptr);
  state.counters["messages"] = 3 + 128 * 18;
  state.counters["tick_ms"] = ClockPeriodMs();
  state.counters["worst_ms"] = worstMs;
  state.counters["dropped"] = output.dropped;
  if (worstMs > ClockPeriodMs() || output.dropped > 0) state.SkipWithError("the kit took longer than a tick or was cut");
}
BENCHMARK(BM_UserKitDuringPlayback)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tb::bench::RunBenchmarks(argc, argv); }
