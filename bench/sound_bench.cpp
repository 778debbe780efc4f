// A user drum kit chosen on channel 10 during playback: its bank select, program change and
// 128 x 6 drum parameters (2,307 messages) must leave within one sequencer tick at the default
// clock period, all of them taken by the synth. Another kit chosen in the kit editor must be
// shown, its 1,024 cells and repeated sounds drawn, within one 50 ms refresh tick.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdlib>

#include "bench/bench_main.h"
#include "bench/renderer_output.h"
#include "midi/output_router.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"
#include "songdb/drum_note_map.h"
#include "sound/user_sounds.h"
#include "sound/view/form_user_drums.h"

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

void BM_KitChangeInTheEditor(benchmark::State& state) {
  testing::UseDefaultSettings();
  InitDrumNoteMap();
  InitUserDrumKits();
  for (int k = 1; k <= kUserSoundCount; ++k)
    for (int n = 0; n < 128; ++n)
      UserSounds().Kits[size_t(k)].Notes[size_t(n)].SoundKey = uint8_t((n * k) % 128);
  FormUserDrums w;
  w.show();
  constexpr double kTickMs = 50;
  double worstMs = 0;
  int kit = 0;
  for (auto _ : state) {
    kit = (kit + 1) % kUserSoundCount;
    const auto start = std::chrono::steady_clock::now();
    w.ComboUdrum->setListIndex(kit);
    w.MSFlexGridSounds->viewport()->repaint();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(ms / 1000);
    worstMs = std::max(worstMs, ms);
  }
  state.counters["tick_ms"] = kTickMs;
  state.counters["worst_ms"] = worstMs;
  if (worstMs > kTickMs) state.SkipWithError("a kit change took longer than a refresh tick");
}
BENCHMARK(BM_KitChangeInTheEditor)->UseManualTime()->Iterations(96)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  return tb::bench::RunBenchmarks(argc, argv);
}
