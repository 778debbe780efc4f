// Timing of the style player as the second tick of the clock thread, with every other core busy,
// alone and with a song playing on the first tick (nine channels, no drums):
// - a one-bar style of sixteenths at 130 BPM plays for 20 s through the null port backend:
//   the router's lateness (send time against the due moment each note carries) and each
//   note's send time against its musical time within its pass;
// - a one-bar style of eighths on a woodblock plays through our FluidSynth renderer, pulled by
//   an audio thread of 256-frame blocks: the onsets in the sound against the notes' musical
//   times (the song's own notes go to a synth that is not heard);
// - a keyboard's notes through the piano's part to the synth, on a thread as the MIDI input's:
//   from the input to the onset;
// - the largest style the player holds (199,999 events) is read within one 10 ms tick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_song_state.h"
#include "bench/bench_main.h"
#include "bench/bench_midi_song.h"
#include "bench/busy_cores.h"
#include "bench/renderer_output.h"
#include "bench/synth_onsets.h"
#include "core/ui_state.h"
#include "midi/midi_input.h"
#include "midi/output_router.h"
#include "midi/playback_clock.h"
#include "midi/smf_file_builder.h"
#include "platform/audioctl/rendering_sound_fonts.h"
#include "platform/midi/midi_out.h"
#include "platform/midi/synth_output.h"
#include "platform/synth/fluid_renderer.h"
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
constexpr uint8_t kWoodblock = 76;  // on the drum channel: a short sound, each onset alone

std::string StylePath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

void UseStyleClock() {
  tb::testing::UseDefaultSettings();
  Settings().MTTASKMidiEngine = 4;
  Settings().allowMMout = true;
  Settings().resetGSPrimaDellaSong = false;
  Settings().SoundFonts = false;
  DeriveRoutingSettings();
  StylePlayer().reset();
  LoadStyleTable();
  RegisterStyleBarLines();
}

// Arg 1: the benchmark's song plays beside the style, on nine channels without the drums'.
std::unique_ptr<bench::SongRun> SongBeside(const benchmark::State& state) {
  if (state.range(0) == 0) return nullptr;
  bench::BuildSong(16, 9, 40, false);
  return std::make_unique<bench::SongRun>();
}

// The style loaded plays for kPlaySeconds with every other core busy (and the song, with
// arg 1); only that is timed.
void PlayStyle(benchmark::State& state) {
  Load load;
  const auto song = SongBeside(state);
  state.ResumeTiming();
  START_();
  std::this_thread::sleep_for(std::chrono::seconds(kPlaySeconds));
  STOP_();
  state.PauseTiming();
}

// A one-bar style on the standard section, one key a slot.
std::string SaveOneBarStyle(const char* name, int notes, int keyStep, uint8_t firstKey) {
  tb::testing::FileBuilder b(480);
  b.Track().Meta(0, 0x58, {4, 2, 24, 8});
  const int every = 1920 / notes;
  for (int k = 0; k < notes; ++k) {
    const auto key = static_cast<uint8_t>(firstKey + k * keyStep);
    b.Add(k * every, 0x90, key, 100).Add(k * every + every / 2, 0x80, key, 0);
  }
  b.Meta(1919, 0x2F, "");
  const std::string path = StylePath(name);
  b.Save(path);
  return path;
}

// The pass's length: a pass ends on the tick that passes its last event (tick 1919) and the
// next starts on the tick after.
double PassMs(int bpm) {
  const int period = StylePlayer().TimerPeriod;
  const double step = period * bpm * 480 / 60000.0;
  return (std::floor(1919 / step) + 1) * period;
}

// The song's messages go to a synth nobody hears.
class UnheardSynth : public SynthOutput {
 public:
  void SendData(int, uint8_t, uint8_t, uint8_t) override { ++received; }
  void SendDataAt(int, uint8_t, uint8_t, uint8_t, int64_t) override { ++received; }
  void DropPending() override {}
  void StopEngine(int) override {}
  void InitEngine(const SynthEngineParams&) override {}
  void SetRevSend(int, int) override {}
  void SetFineTuning(int32_t) override {}
  int received = 0;
};

void BM_StyleNoteTiming(benchmark::State& state) {
  UseStyleClock();
  auto backend = std::make_unique<NullMidiBackend>(1);
  NullMidiBackend* log = backend.get();
  SetMidiPortBackend(std::move(backend));
  OpenMidiOutputs();
  // Each sixteenth has a key of its own, so that every message names its place in the bar.
  const std::string path = SaveOneBarStyle("tb_style_timing.tsty", kSlots, 1, kFirstKey);
  const double slotMs = 60000.0 / kBpm / 4;
  for (auto _ : state) {
    state.PauseTiming();
    Load_Style(path, 1, 0, 0, kBpm);
    log->Clear();
    log->Reserve(size_t(kPlaySeconds) * 200 + size_t(kEventSlots));
    ResetRouterLateness();
    PlayStyle(state);
    // Within a pass the notes keep their musical distance from the pass's first note; each
    // pass starts at the first tick after the one before ends.
    std::vector<double> musical;
    int64_t passStartNs = 0;
    int lastSlot = kSlots;
    for (const RecordedMidi& m : log->Messages()) {
      if (m.bytes.size() != 3 || m.bytes[0] != 0x99 || m.bytes[2] == 0) continue;  // the style's, not the song's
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
BENCHMARK(BM_StyleNoteTiming)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The style's clock with the synth renderer started, with no reverb or chorus, whose tails
// would hide the onsets; false, the benchmark skipped, without a SoundFont.
bool StartQuietRenderer(benchmark::State& state, synth::FluidRenderer& renderer) {
  UseStyleClock();
  if (!bench::StartSynthRenderer(state, renderer)) return false;
  renderer.SetReverb(0, 0.5, 0.5, 1);
  renderer.SetChorus(0);
  return true;
}

// The figures of one matching of onsets, the run failing past its goal.
void ReportOnsets(benchmark::State& state, size_t wanted, const std::vector<double>& onsetMs,
                  const bench::OnsetMatch& match, const std::vector<double>& figure, const char* name, double goalMs) {
  state.counters["notes"] = static_cast<double>(wanted);
  state.counters["onsets"] = static_cast<double>(onsetMs.size());
  state.counters["notes_without_onset"] = static_cast<double>(wanted - match.offsetMs.size());
  state.counters[std::string(name) + "_p50_ms"] = Percentile(figure, 0.5);
  state.counters[std::string(name) + "_p99_ms"] = Percentile(figure, 0.99);
  state.counters[std::string(name) + "_max_ms"] = Percentile(figure, 1.0);
  state.counters["goal_ms"] = goalMs;
  const std::string figures = std::string(name) + " p50 " + std::to_string(Percentile(figure, 0.5)) + " ms, p99 " +
                              std::to_string(Percentile(figure, 0.99)) + " ms, max " +
                              std::to_string(Percentile(figure, 1.0)) + " ms, goal under " + std::to_string(goalMs) + " ms";
  if (match.offsetMs.size() < wanted * 9 / 10)
    state.SkipWithError(("only " + std::to_string(match.offsetMs.size()) + " of " + std::to_string(wanted) +
                         " notes were heard; " + figures).c_str());
  else if (Percentile(figure, 0.99) >= goalMs)
    state.SkipWithError(figures.c_str());
}

// A woodblock at every eighth of the style: each onset stands alone in the sound.
void BM_StyleSynthOnsetTiming(benchmark::State& state) {
  constexpr int kEighths = 8;
  synth::FluidRenderer renderer;
  if (!StartQuietRenderer(state, renderer)) return;
  audioctl::RenderingControl control(renderer);
  SetViz3od(&control);
  UnheardSynth unheard;
  SetSynthOutput(&unheard);
  const std::string path = SaveOneBarStyle("tb_style_onsets.tsty", kEighths, 0, kWoodblock);
  for (auto _ : state) {
    state.PauseTiming();
    Load_Style(path, 1, 0, 0, kBpm);
    bench::BlockPuller puller(renderer, kPlaySeconds + 2);
    PlayStyle(state);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the last notes sound
    puller.Stop();
    const std::vector<double> onsetMs = bench::FindOnsetsMs(puller.Sound(), puller.Frames());
    // Musical time: pass p's eighth k lies p passes and k eighths after the first note.
    std::vector<double> noteMs;
    const double passMs = PassMs(kBpm), eighthMs = 60000.0 / kBpm / 2;
    const double firstMs = onsetMs.empty() ? 0 : onsetMs.front();
    for (int p = 0; p * passMs < kPlaySeconds * 1000 - passMs; ++p)
      for (int k = 0; k < kEighths; ++k) noteMs.push_back(firstMs + p * passMs + k * eighthMs);
    // The eighths lie 230 ms apart: an onset within 80 ms of a note is its own.
    const bench::OnsetMatch match = bench::MatchOnsets(noteMs, onsetMs, 80);
    state.counters["late_for_their_block"] = static_cast<double>(renderer.LateMidi());
    state.counters["block_placement_ms"] = bench::kSynthPlacementMs;  // the anchor the goal stands on
    state.counters["song_messages"] = unheard.received;
    // A run that fails shows no counters: the failure carries the figures.
    state.ResumeTiming();
    // What varies is where each note falls among the synth's blocks, and a little more.
    ReportOnsets(state, noteMs.size(), onsetMs, match, bench::DeviationsFromPlacement(noteMs, match), "onset",
                 bench::kSynthPlacementMs + 0.15);
  }
  std::filesystem::remove(path);
  SetSynthOutput(nullptr);
  SetViz3od(nullptr);
  renderer.Stop();
}
BENCHMARK(BM_StyleSynthOnsetTiming)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A keyboard's woodblock through the piano's first part at uneven moments: from each note's
// arrival to its onset, as the block that takes it is heard when the device plays it at its
// place in the stream, less the woodblock's own attack.
void BM_LiveInputToSynthOnset(benchmark::State& state) {
  synth::FluidRenderer renderer;
  if (!StartQuietRenderer(state, renderer)) return;
  bench::RendererOutput output(renderer);
  SetSynthOutput(&output);
  PianoPartSettings part;
  part.PartOff = false;
  part.OutputChannel = 10;
  Ui().PianoParts[0] = part;
  Ui().PianoPanelShown = true;
  const double attackMs = bench::AttackMs(renderer, 0x99, kWoodblock);
  for (auto _ : state) {
    state.PauseTiming();
    bench::BlockPuller puller(renderer, kPlaySeconds + 2);
    std::vector<double> inputMs;
    {
      Load load;
      state.ResumeTiming();
      // The notes arrive on a thread of their own, handed on as the MIDI input's thread does.
      std::thread input([&inputMs] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kPlaySeconds);
        for (int i = 0; std::chrono::steady_clock::now() < end; ++i) {
          const uint8_t on[3] = {0x90, kWoodblock, 100}, off[3] = {0x80, kWoodblock, 0};
          RaiseMidiInputThreadPriority();
          inputMs.push_back(synth::MonotonicNs() / 1e6);
          MidiInShortMessageProc(on, 3, 0);
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          MidiInShortMessageProc(off, 3, 0);
          std::this_thread::sleep_for(std::chrono::milliseconds(150 + (i * 37) % 61));
        }
      });
      input.join();
      state.PauseTiming();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    puller.Stop();
    // Each onset in the stream, and when the block that holds it was rendered.
    const std::vector<double> streamMs = bench::FindOnsetsMs(puller.Sound(), puller.Frames());
    std::vector<double> onsetMs;
    for (const double t : streamMs) onsetMs.push_back(puller.FrameMonotonicMs(t) - attackMs);
    // A note sounds in the next block the audio thread renders: the first onset after it.
    const bench::OnsetMatch match = bench::MatchOnsets(inputMs, onsetMs, 80);
    // Judged as a device plays the blocks; as rendered, the sound thread's oversleeping (the
    // machine's: cyclictest meets as much at its priority under this load) is shown beside it.
    std::vector<double> onSchedule;
    for (size_t i = 0; i < match.offsetMs.size(); ++i) {
      const double note = inputMs[match.moment[i]];
      const size_t onset = size_t(std::lower_bound(onsetMs.begin(), onsetMs.end(), note + match.offsetMs[i] - 1e-6) - onsetMs.begin());
      onSchedule.push_back(bench::OnsetOnScheduleMs(puller.StartMonotonicMs(), streamMs[onset], attackMs, note) - note);
    }
    state.counters["buffer_ms"] = bench::BlockPuller::kBlockMs;
    state.counters["sound_thread_latest_wake_ms"] = puller.LatestWakeMs();
    state.counters["as_rendered_p99_ms"] = Percentile(match.offsetMs, 0.99);
    std::printf("keyboard to onset: the sound thread woke for its blocks at most %.2f ms late; as rendered p99 %.2f ms\n",
                puller.LatestWakeMs(), Percentile(match.offsetMs, 0.99));
    state.counters["attack_ms"] = attackMs;
    state.ResumeTiming();
    ReportOnsets(state, inputMs.size(), onsetMs, match, onSchedule, "input_to_onset", bench::BlockPuller::kBlockMs + 1);
  }
  Ui().PianoPanelShown = false;
  Ui().PianoParts[0] = PianoPartSettings{};
  SetSynthOutput(nullptr);
  renderer.Stop();
}
BENCHMARK(BM_LiveInputToSynthOnset)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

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
