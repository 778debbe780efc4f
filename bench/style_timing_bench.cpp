// Timing of the style player as the second tick of the clock thread, with every other core busy:
// - a one-bar style of sixteenths at 130 BPM plays for 20 s through the null port backend:
//   the router's lateness (send time against the due moment each note carries) and each
//   note's send time against its musical time within its pass;
// - the largest style the player holds (199,999 events) is read within one 10 ms tick.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_main.h"
#include "bench/busy_cores.h"
#include "midi/output_router.h"
#include "midi/smf_file_builder.h"
#include "platform/midi/midi_out.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"
#include "sound/styles/style_player.h"
#include "sound/styles/style_table.h"

namespace {

using namespace tb;
using bench::Load;
using bench::Percentile;

constexpr int kPlaySeconds = 20;
constexpr int kBpm = 130;
constexpr int kSlots = 16;  // sixteenths of a 4/4 bar of 480 ticks a quarter
constexpr uint8_t kFirstKey = 36;

std::string StylePath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

void UseStyleClock() {
  tb::testing::UseDefaultSettings();
  Settings().MTTASKMidiEngine = 4;
  Settings().allowMMout = true;
  Settings().SoundFonts = false;
  DeriveRoutingSettings();
  StylePlayer().reset();
  LoadStyleTable();
}

void BM_StyleNoteTiming(benchmark::State& state) {
  UseStyleClock();
  auto backend = std::make_unique<NullMidiBackend>(1);
  NullMidiBackend* log = backend.get();
  SetMidiPortBackend(std::move(backend));
  OpenMidiOutputs();
  // Each sixteenth has a key of its own, so that every message names its place in the bar.
  tb::testing::FileBuilder b(480);
  b.Track().Meta(0, 0x58, {4, 2, 24, 8});
  for (int k = 0; k < kSlots; ++k) b.Add(k * 120, 0x90, kFirstKey + k, 100).Add(k * 120 + 60, 0x80, kFirstKey + k, 0);
  b.Meta(1919, 0x2F, "");
  const std::string path = StylePath("tb_style_timing.tsty");
  b.Save(path);
  const double slotMs = 60000.0 / kBpm / 4;
  for (auto _ : state) {
    state.PauseTiming();
    Load_Style(path, 1, 0, 0, kBpm);
    log->Clear();
    log->Reserve(size_t(kPlaySeconds) * 200);
    ResetRouterLateness();
    {
      Load load;
      state.ResumeTiming();
      START_();
      std::this_thread::sleep_for(std::chrono::seconds(kPlaySeconds));
      STOP_();
      state.PauseTiming();
    }
    // Within a pass the notes keep their musical distance from the pass's first note; each
    // pass starts at the first tick after the one before ends.
    std::vector<double> musical;
    int64_t passStartNs = 0;
    int lastSlot = kSlots;
    for (const RecordedMidi& m : log->Messages()) {
      if (m.bytes.size() != 3 || (m.bytes[0] & 0xF0) != 0x90 || m.bytes[2] == 0) continue;
      const int slot = m.bytes[1] - kFirstKey;
      if (slot < 0 || slot >= kSlots) continue;
      if (slot <= lastSlot) passStartNs = m.ns - int64_t(slot * slotMs * 1e6);
      lastSlot = slot;
      musical.push_back(std::abs((m.ns - passStartNs) / 1e6 - slot * slotMs));
    }
    const MidiLateness router = RouterLateness();
    state.counters["notes"] = static_cast<double>(musical.size());
    state.counters["p99_vs_musical_ms"] = Percentile(musical, 0.99);
    state.counters["max_vs_musical_ms"] = Percentile(musical, 1.0);
    state.counters["router_p50_ms"] = router.p50Ms;
    state.counters["router_p99_ms"] = router.p99Ms;
    state.counters["router_max_ms"] = router.maxMs;
    state.ResumeTiming();
    // A run that fails shows no counters: the failure carries the figures.
    if (router.p99Ms >= 1.0) {
      const std::string why = "the style's notes left more than 1 ms after their due moment (router p99 " +
                              std::to_string(router.p99Ms) + " ms, max " + std::to_string(router.maxMs) +
                              " ms; musical p99 " + std::to_string(Percentile(musical, 0.99)) + " ms)";
      state.SkipWithError(why.c_str());
    }
  }
  std::filesystem::remove(path);
  CloseMidiOutputs();
  SetMidiPortBackend(nullptr);
}
BENCHMARK(BM_StyleNoteTiming)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_LargestStyleRead(benchmark::State& state) {
  UseStyleClock();
  constexpr int kEvents = kStyleEventSlots - 1;
  tb::testing::FileBuilder b(480);
  b.Track();
  for (int i = 0; i < kEvents - 2; ++i) b.Add(i / 2 * 10, i % 2 ? 0x80 : 0x90, 36 + i % 48, i % 2 ? 0 : 100);
  b.Meta(kEvents / 2 * 10, 0x2F, "");
  const std::string path = StylePath("tb_style_largest.tsty");
  b.Save(path);
  constexpr double kTickMs = 10;
  double worstMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Load_Style(path, 1, 0);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(ms / 1000);
    worstMs = std::max(worstMs, ms);
  }
  std::filesystem::remove(path);
  state.counters["events"] = StyleEventCount();
  state.counters["tick_ms"] = kTickMs;
  state.counters["worst_ms"] = worstMs;
  if (StyleEventCount() < kEvents - 1) state.SkipWithError("the largest style was not read whole");
  else if (worstMs > kTickMs)
    state.SkipWithError(("the largest style took longer than a tick to read (worst " + std::to_string(worstMs) + " ms)").c_str());
}
BENCHMARK(BM_LargestStyleRead)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tb::bench::RunBenchmarks(argc, argv); }
