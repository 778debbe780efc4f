// Timing of MIDI playback on the clock thread, with every other core kept busy. A dense
// song of three minutes with 60 tempo changes plays for 30 s:
// - through the null port backend: each message's send time against its musical time, and
//   the router's own lateness figures (send time against the due moment it carries);
// - through our FluidSynth renderer, pulled by an audio thread of 256-frame blocks as a sound
//   server would: the onsets found in the rendered sound against the notes' musical times.
// Run it as root, as an ordinary user with RTKit and without (scripts/bench-midi-timing).
#include <benchmark/benchmark.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bench/busy_cores.h"
#include "bench/renderer_output.h"
#include "midi/engine_interfaces.h"
#include "midi/output_router.h"
#include "midi/playback_clock.h"
#include "midi/song_model.h"
#include "platform/midi/midi_out.h"
#include "platform/synth/fluid_renderer.h"
#include "platform/timers/realtime_priority.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"

namespace {

using namespace tb;
using bench::Load;
using bench::Percentile;

constexpr int kPlaySeconds = 30;
constexpr int kSongTicks = 360 * 480;  // three minutes at 120 BPM on average
constexpr int kTempoEvery = kSongTicks / 60;
constexpr double kTempos[] = {90, 150, 110, 170, 130, 100, 160, 120};

struct BenchSong {
  int events = 0;
  std::vector<double> idealMs;  // slot -> musical time
  std::vector<bool> isNote;     // slot -> a note on that sounds
};

// Every `step` ticks a message on each of `channels` channels (note on and off in turn),
// a tempo change every kTempoEvery ticks.
BenchSong BuildSong(int step, int channels, uint8_t note0, bool drums) {
  SongModel& m = tb::Song();
  m.reset();
  Channels().reset();
  m.Ppqn = 480;
  m.StepMs = Settings().RisTimer;
  const int tempoCount = kSongTicks / kTempoEvery;
  for (int i = 0; i < tempoCount; ++i) m.TempoBpm[i] = kTempos[(i + 1) % 8];
  m.UnitsPerMs = kTempos[0] * m.Ppqn / 60000;
  BenchSong song;
  song.idealMs.push_back(0);
  song.isNote.push_back(false);
  int slot = 0;
  double ms = 0, bpm = kTempos[0];
  int lastTick = 0, tempo = 0;
  auto put = [&](int tick, uint8_t status, uint8_t d1, uint8_t d2, bool note) {
    ms += (tick - lastTick) * 60000.0 / (bpm * m.Ppqn);
    lastTick = tick;
    SongEvent& e = m.SongEventList[++slot];
    e.EventTime = tick;
    e.EventStatus = status;
    e.EventData1 = d1;
    e.EventData2 = d2;
    song.idealMs.push_back(ms);
    song.isNote.push_back(note);
  };
  for (int t = step; t < kSongTicks && slot < kEventSlots - 4 * channels; t += step) {
    if (t / kTempoEvery > tempo && tempo < tempoCount) {
      const int at = ++tempo * kTempoEvery;
      put(at, 0xFF, 0x51, 0, false);
      bpm = m.TempoBpm[tempo - 1];
    }
    for (int ch = 0; ch < channels; ++ch) {
      const bool on = (t / step) % 2 == 1;
      const uint8_t status = static_cast<uint8_t>((on ? 0x90 : 0x80) + (drums ? 9 : ch));
      const uint8_t key = static_cast<uint8_t>(drums ? note0 : note0 + (t / (2 * step) + ch * 3) % 48);
      put(t + (drums ? 0 : ch / 4), status, key, on ? 100 : 0, on);
    }
  }
  put(kSongTicks + 480, 0xFF, 0x2F, 0, false);
  m.EventCount = song.events = slot;
  return song;
}

// The song stands alone: no audio song, no video.
class PlainSongFacts : public CurrentSongFacts {
 public:
  bool LinkedVideo() override { return false; }
  bool MidiSecondTrack() override { return false; }
};

void PlayFor(int seconds) {
  static PlainSongFacts facts;
  CurrentSongFactsSlot.Set(&facts);
  StartPlaybackTimer();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (PlaybackTimerRunning() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  StopPlaybackTimer();
  CurrentSongFactsSlot.Set(nullptr);
}

void UseClockThread(int period) {
  tb::testing::UseDefaultSettings();
  Settings().RisTimer = period;
  Settings().MTTASKMidiEngine = 4;
  Settings().allowMMout = true;
  Settings().resetGSPrimaDellaSong = false;
}

void BM_MidiPlaybackTiming(benchmark::State& state) {
  const int period = static_cast<int>(state.range(0));
  UseClockThread(period);
  Settings().SoundFonts = false;
  DeriveRoutingSettings();
  auto backend = std::make_unique<NullMidiBackend>(1);
  NullMidiBackend* log = backend.get();
  SetMidiPortBackend(std::move(backend));
  OpenMidiOutputs();
  for (auto _ : state) {
    state.PauseTiming();
    const BenchSong song = BuildSong(16, 16, 40, false);
    log->Clear();
    log->Reserve(song.events + 64);  // the null log's growth is no part of the timing
    ResetRouterLateness();
    {
      Load load;
      state.ResumeTiming();
      PlayFor(kPlaySeconds);
      state.PauseTiming();
    }
    const auto messages = log->Messages();
    // Slot s sent the s-th message (tempo events send none): the song's time 0 lies where
    // the clock's grid starts, which the message least late against its musical time finds.
    std::vector<double> idealOfMessage;
    for (int s = 1; s <= tb::Song().PlayIndex && s <= song.events; ++s) {
      if (!IsMeta(tb::Song().SongEventList[s], 0x51)) idealOfMessage.push_back(song.idealMs[s]);
    }
    const size_t n = std::min(messages.size(), idealOfMessage.size());
    double t0 = 1e300;
    for (size_t i = 0; i < n; ++i) t0 = std::min(t0, messages[i].ns / 1e6 - idealOfMessage[i]);
    std::vector<double> musical;
    for (size_t i = 0; i < n; ++i) musical.push_back(messages[i].ns / 1e6 - t0 - idealOfMessage[i]);
    if (std::getenv("TB_BENCH_DETAIL")) {
      // Where in the clock period each late message fell, and whether it went out in one
      // pass with the message before it (a wake-up that came late) or alone.
      for (size_t i = 0, shown = 0; i < n && shown < 40; ++i) {
        if (musical[i] > 1) {
          const double phase = std::fmod(idealOfMessage[i], period);
          const double gap = i > 0 ? (messages[i].ns - messages[i - 1].ns) / 1e6 : 0;
          std::fprintf(stderr, "message %zu at %.3f ms (%.3f into its period): %.3f ms late, %.3f ms after the one before\n",
                       i, idealOfMessage[i], phase, musical[i], gap);
          ++shown;
        }
      }
    }
    const MidiLateness router = RouterLateness();
    state.counters["messages"] = static_cast<double>(n);
    state.counters["p99_vs_musical_ms"] = Percentile(musical, 0.99);
    state.counters["max_vs_musical_ms"] = Percentile(musical, 1.0);
    state.counters["router_p50_ms"] = router.p50Ms;
    state.counters["router_p99_ms"] = router.p99Ms;
    state.counters["router_max_ms"] = router.maxMs;
    state.SetLabel(ClockThreadPriorityText());
    state.ResumeTiming();
  }
  CloseMidiOutputs();
  SetMidiPortBackend(nullptr);
}

// A woodblock on the drum channel at every eighth: each onset stands alone in the sound.
void BM_SynthOnsetTiming(benchmark::State& state) {
  const int period = static_cast<int>(state.range(0));
  constexpr int kBlock = 256;
  constexpr int kRate = audio::kEngineRate;
  UseClockThread(period);
  synth::FluidRenderer renderer;
  if (!bench::StartSynthRenderer(state, renderer)) return;
  bench::RendererOutput output(renderer);
  SetSynthOutput(&output);
  for (auto _ : state) {
    state.PauseTiming();
    const BenchSong song = BuildSong(120, 1, 76, true);
    std::vector<float> sound(size_t(kPlaySeconds + 2) * kRate * 2);
    std::atomic<bool> stop{false};
    std::atomic<size_t> rendered{0};
    // The sound server's thread: real-time where it may be, as PulseAudio's and JACK's are.
    std::thread audio([&] {
      timers::MakeThreadRealtime(30);
      timespec next{};
      clock_gettime(CLOCK_MONOTONIC, &next);
      size_t at = 0;
      while (!stop.load() && at + kBlock * 2 <= sound.size()) {
        renderer.Render(&sound[at], kBlock);
        at += kBlock * 2;
        rendered = at;
        next.tv_nsec += 1000000000LL * kBlock / kRate;
        while (next.tv_nsec >= 1000000000) {
          next.tv_nsec -= 1000000000;
          ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
      }
    });
    {
      Load load;
      state.ResumeTiming();
      PlayFor(kPlaySeconds);
      state.PauseTiming();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the last notes sound
    stop = true;
    audio.join();
    // Onsets: the sound rises past a threshold after 40 ms below it.
    const size_t frames = rendered.load() / 2;
    float peak = 0;
    for (size_t i = 0; i < frames * 2; ++i) peak = std::max(peak, std::fabs(sound[i]));
    const float threshold = peak * 0.05f;
    std::vector<double> onsetMs;
    size_t quiet = 0;
    for (size_t i = 0; i < frames; ++i) {
      const float v = std::max(std::fabs(sound[2 * i]), std::fabs(sound[2 * i + 1]));
      if (v > threshold) {
        if (quiet > size_t(kRate) * 40 / 1000) onsetMs.push_back(i * 1000.0 / kRate);
        quiet = 0;
      } else {
        ++quiet;
      }
    }
    std::vector<double> noteMs;
    for (int s = 1; s <= tb::Song().PlayIndex && s <= song.events; ++s) {
      if (song.isNote[s]) noteMs.push_back(song.idealMs[s]);
    }
    // Each note against the onset nearest to it, so that a note a stall merged into another
    // or lost costs its own lateness, not a shift of every pairing after it. The notes lie at
    // least 170 ms apart: an onset within 80 ms of a note is its own.
    std::vector<double> offset, matched;
    for (double t : noteMs) {
      const auto after = std::lower_bound(onsetMs.begin(), onsetMs.end(), t);
      double best = 1e300;
      if (after != onsetMs.end()) best = *after - t;
      if (after != onsetMs.begin() && std::fabs(*(after - 1) - t) < std::fabs(best)) best = *(after - 1) - t;
      if (std::fabs(best) > 80) continue;
      offset.push_back(best);
      matched.push_back(t);
    }
    // The song's start, the buffer and the sound's own attack are one constant: what
    // varies around it is the timing.
    const double median = Percentile(offset, 0.5);
    if (std::getenv("TB_BENCH_DETAIL")) {
      for (size_t i = 0; i < offset.size(); ++i)
        std::fprintf(stderr, "note at %.3f ms: onset %+.3f ms\n", matched[i], offset[i] - median);
    }
    std::vector<double> deviation;
    for (double o : offset) deviation.push_back(std::fabs(o - median));
    state.counters["notes"] = static_cast<double>(noteMs.size());
    state.counters["onsets"] = static_cast<double>(onsetMs.size());
    state.counters["notes_without_onset"] = static_cast<double>(noteMs.size() - offset.size());
    state.counters["onset_p99_ms"] = Percentile(deviation, 0.99);
    state.counters["onset_max_ms"] = Percentile(deviation, 1.0);
    // Notes the clock thread handed over after the audio block that should have played them
    // had begun, more than the synth's hand-over allowance after their moment: they sound late.
    state.counters["late_for_their_block"] = static_cast<double>(renderer.LateMidi());
    state.SetLabel(ClockThreadPriorityText());
    state.ResumeTiming();
  }
  SetSynthOutput(nullptr);
  renderer.Stop();
}

BENCHMARK(BM_MidiPlaybackTiming)->Arg(1)->Arg(5)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_SynthOnsetTiming)->Arg(1)->Arg(5)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
