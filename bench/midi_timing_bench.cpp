// Timing of MIDI playback on the clock thread: a dense song plays for 30 s through the
// null backend while every other core is kept busy; each message's send time is compared
// with its ideal time, the event's own musical time, and with the deadline of the tick an
// exact grid-only clock would send it in (negative: it went out ahead of that tick).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "midi/output_router.h"
#include "midi/playback_clock.h"
#include "midi/song_model.h"
#include "platform/midi/midi_out.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"

namespace {

using namespace tb;

constexpr int kSongSeconds = 30;

// 16 channels, a note on or off every 12 ticks on each (about 2600 messages a second).
int BuildDenseSong() {
  SongModel& m = Song();
  m.reset();
  Channels().reset();
  m.Ppqn = 480;
  m.UnitsPerMs = 120.0 * 480 / 60000;  // 120 BPM
  m.StepMs = Settings().RisTimer;
  const int lastTick = static_cast<int>(kSongSeconds * 1000 * m.UnitsPerMs);
  int slot = 0;
  for (int t = 12; t < lastTick && slot < kEventSlots - 2; t += 12) {
    for (int ch = 0; ch < 16; ++ch) {
      SongEvent& e = m.SongEventList[++slot];
      const bool on = (t / 12) % 2 == 1;
      e.EventTime = t + ch / 4;  // spread a little inside the tick
      e.EventStatus = static_cast<uint8_t>((on ? 0x90 : 0x80) + ch);
      e.EventData1 = static_cast<uint8_t>(40 + (t / 24 + ch * 3) % 48);
      e.EventData2 = on ? 90 : 0;
    }
  }
  SongEvent& end = m.SongEventList[++slot];
  end.EventTime = lastTick + 480;
  end.EventStatus = 0xFF;
  end.EventData1 = 0x2F;
  m.EventCount = slot;
  return slot;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1)))];
}

void BM_MidiPlaybackTiming(benchmark::State& state) {
  const int period = static_cast<int>(state.range(0));
  tb::testing::UseDefaultSettings();
  Settings().RisTimer = period;
  Settings().MTTASKMidiEngine = 4;
  Settings().SoundFonts = false;
  Settings().allowMMout = true;
  Settings().resetGSPrimaDellaSong = false;
  auto backend = std::make_unique<NullMidiBackend>(1);
  NullMidiBackend* log = backend.get();
  SetMidiPortBackend(std::move(backend));
  OpenMidiOutputs();
  for (auto _ : state) {
    state.PauseTiming();
    const int events = BuildDenseSong();
    log->Clear();
    log->Reserve(events + 64);  // the null log's growth is no part of the timing
    // The tick each event is due in, by the tick's own arithmetic.
    std::vector<int64_t> dueTick(events + 1);
    {
      const SongModel& m = Song();
      double pos = 0;
      int64_t k = 0;
      for (int s = 1; s <= events; ++s) {
        while (!(m.SongEventList[s].EventTime < pos)) {
          pos += m.StepMs * m.UnitsPerMs;
          ++k;
        }
        dueTick[s] = k;
      }
    }
    std::atomic<bool> stop{false};
    std::vector<std::thread> load;
    const unsigned others = std::max(1u, std::thread::hardware_concurrency()) - 1;
    for (unsigned i = 0; i < others; ++i) {
      load.emplace_back([&stop] {
        volatile double x = 1;
        while (!stop.load(std::memory_order_relaxed)) x = std::sqrt(x + 1.0);
      });
    }
    state.ResumeTiming();
    const int64_t start = MidiClockNs();
    StartPlaybackTimer();
    while (PlaybackTimerRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    StopPlaybackTimer();
    state.PauseTiming();
    stop = true;
    for (auto& t : load) t.join();

    const auto messages = log->Messages();
    const double unitsPerMs = Song().UnitsPerMs;
    // The song's time 0 lies where the clock's grid starts, at its first callback; the
    // message least late against its musical time finds it.
    const int played = std::min<int>(Song().PlayIndex, static_cast<int>(messages.size()));
    int64_t t0 = messages.empty() ? start : messages[0].ns;
    for (int s = 1; s <= played; ++s) {
      const auto idealNs = std::llround(Song().SongEventList[s].EventTime / unitsPerMs * 1e6);
      t0 = std::min<int64_t>(t0, messages[s - 1].ns - idealNs);
    }
    std::vector<double> musical, scheduling;
    for (int s = 1; s <= played; ++s) {
      const double sent = (messages[s - 1].ns - t0) / 1e6;
      musical.push_back(sent - Song().SongEventList[s].EventTime / unitsPerMs);
      scheduling.push_back(sent - dueTick[s] * static_cast<double>(period));
    }
    if (std::getenv("TB_BENCH_DETAIL")) {
      std::vector<std::pair<double, int>> worst;
      for (size_t i = 0; i < musical.size(); ++i) worst.push_back({musical[i], static_cast<int>(i)});
      std::sort(worst.rbegin(), worst.rend());
      for (size_t i = 0; i < musical.size(); i += musical.size() / 20) {
        std::fprintf(stderr, "at message %zu late %.3f ms\n", i, musical[i]);
      }
      for (int i = 0; i < 10 && i < static_cast<int>(worst.size()); ++i) {
        std::fprintf(stderr, "late %.3f ms at message %d\n", worst[i].first, worst[i].second);
      }
    }
    state.counters["messages"] = played;
    state.counters["p50_vs_ideal_ms"] = Percentile(musical, 0.50);
    state.counters["p99_vs_ideal_ms"] = Percentile(musical, 0.99);
    state.counters["max_vs_ideal_ms"] = Percentile(musical, 1.0);
    state.counters["p50_vs_tick_ms"] = Percentile(scheduling, 0.50);
    state.counters["p99_vs_tick_ms"] = Percentile(scheduling, 0.99);
    state.counters["max_vs_tick_ms"] = Percentile(scheduling, 1.0);
    // The figures the issue asks for, as ratios to its 1 ms bound.
    state.counters["ratio_p99_tick_to_1ms"] = Percentile(scheduling, 0.99) / 1.0;
    state.counters["ratio_p99_ideal_to_1ms"] = Percentile(musical, 0.99) / 1.0;
    state.ResumeTiming();
  }
  CloseMidiOutputs();
  SetMidiPortBackend(nullptr);
}

BENCHMARK(BM_MidiPlaybackTiming)->Arg(1)->Arg(5)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
