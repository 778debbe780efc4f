// Timing of MIDI playback on the clock thread, with every other core kept busy. A dense
// song of three minutes with 60 tempo changes plays for 30 s:
// - through the null port backend: each message's send time against its musical time, and
//   the router's own lateness figures (send time against the due moment it carries);
// - through our FluidSynth renderer, pulled by an audio thread of 256-frame blocks as a sound
//   server would: the onsets found in the rendered sound against the notes' musical times.
// - through the machine's ALSA sequencer (snd-seq-dummy's "Midi Through" will do): the router's
//   lateness, each message's leaving moment on the queue against its moment and the queue's
//   lead, beside cyclictest's wake-up lateness at the clock's period under the same load
//   ("cyclictest_ratio" of the p99s, at most 1.5); and as a port of the bench's own hears
//   them, against their musical times ("arrival_p99_ms", its listener's wake-up included).
// Run it as root, as an ordinary user with RTKit and without (scripts/bench-midi-timing).
#include <alsa/asoundlib.h>
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_main.h"
#include "bench/bench_midi_song.h"
#include "bench/busy_cores.h"
#include "bench/renderer_output.h"
#include "bench/synth_onsets.h"
#include "bench/tool_run.h"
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
#include "sound/styles/style_player.h"

namespace {

using namespace tb;
using bench::BenchSong;
using bench::BuildSong;
using bench::Load;
using bench::Percentile;

constexpr int kPlaySeconds = 30;

void PlayFor(int seconds) {
  bench::SongRun run;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (PlaybackTimerRunning() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void UseClockThread(int period) {
  tb::testing::UseDefaultSettings();
  Settings().RisTimer = period;
  Settings().MTTASKMidiEngine = 4;
  Settings().allowMMout = true;
  Settings().resetGSPrimaDellaSong = false;
  RegisterStyleBarLines();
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
  UseClockThread(period);
  synth::FluidRenderer renderer;
  if (!bench::StartSynthRenderer(state, renderer)) return;
  bench::RendererOutput output(renderer);
  SetSynthOutput(&output);
  for (auto _ : state) {
    state.PauseTiming();
    const BenchSong song = BuildSong(120, 1, 76, true);
    bench::BlockPuller puller(renderer, kPlaySeconds + 2);
    {
      Load load;
      state.ResumeTiming();
      PlayFor(kPlaySeconds);
      state.PauseTiming();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the last notes sound
    puller.Stop();
    const std::vector<double> onsetMs = bench::FindOnsetsMs(puller.Sound(), puller.Frames());
    std::vector<double> noteMs;
    for (int s = 1; s <= tb::Song().PlayIndex && s <= song.events; ++s) {
      if (song.isNote[s]) noteMs.push_back(song.idealMs[s]);
    }
    // The notes lie at least 170 ms apart: an onset within 80 ms of a note is its own.
    const bench::OnsetMatch match = bench::MatchOnsets(noteMs, onsetMs, 80);
    if (std::getenv("TB_BENCH_DETAIL")) {
      const double median = Percentile(match.offsetMs, 0.5);
      for (size_t i = 0; i < match.offsetMs.size(); ++i)
        std::fprintf(stderr, "note at %.3f ms: onset %+.3f ms\n", noteMs[match.moment[i]], match.offsetMs[i] - median);
    }
    const std::vector<double> deviation = bench::DeviationsFromMedian(match.offsetMs);
    state.counters["notes"] = static_cast<double>(noteMs.size());
    state.counters["onsets"] = static_cast<double>(onsetMs.size());
    state.counters["notes_without_onset"] = static_cast<double>(noteMs.size() - match.offsetMs.size());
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


// cyclictest's p99 wake-up lateness in ms on one thread at the period, for the seconds given,
// at a real-time priority (realtime) or as a normal thread; a negative value when it could not
// run (an ordinary user may not take a real-time priority by itself: RTKit's grant is ours only).
double CyclictestP99Ms(int periodMs, int seconds, bool realtime) {
  const std::string command = std::string("cyclictest -q -t1 -h 20000") + (realtime ? " -p 20" : "") + " -i " +
                              std::to_string(periodMs * 1000) + " -D " + std::to_string(seconds) + " 2>/dev/null";
  FILE* out = ::popen(command.c_str(), "r");
  if (!out) return -1;
  std::vector<std::pair<long, long>> histogram;  // µs, count
  char line[256];
  while (std::fgets(line, sizeof line, out)) {
    long us = 0, count = 0;
    if (line[0] != '#' && std::sscanf(line, "%ld %ld", &us, &count) == 2) histogram.emplace_back(us, count);
  }
  if (::pclose(out) != 0) return -1;
  long total = 0;
  for (const auto& [us, count] : histogram) total += count;
  if (total == 0) return -1;
  long seen = 0;
  for (const auto& [us, count] : histogram) {
    seen += count;
    if (seen >= static_cast<long>(std::ceil(0.99 * double(total)))) return us / 1000.0;
  }
  return histogram.back().first / 1000.0;
}

// A client of the bench's own on the sequencer: the destination the song is played to, each
// event stamped when it arrives, on a thread as high as this process may raise one.
class PortListener {
 public:
  PortListener() {
    if (snd_seq_open(&seq_, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) {
      seq_ = nullptr;
      return;
    }
    snd_seq_set_client_name(seq_, "Tamboro bench in");
    snd_seq_create_simple_port(seq_, "in", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                               SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    thread_ = std::thread([this] {
      sched_param p{};
      p.sched_priority = 20;
      pthread_setschedparam(pthread_self(), SCHED_FIFO, &p);  // refused: a normal thread
      pollfd fd{};
      snd_seq_poll_descriptors(seq_, &fd, 1, POLLIN);
      while (!stop_.load()) {
        snd_seq_event_t* ev = nullptr;
        while (snd_seq_event_input(seq_, &ev) >= 0 && ev) {
          const int64_t now = MidiClockNs();
          if (ev->type != SND_SEQ_EVENT_PORT_SUBSCRIBED && ev->type != SND_SEQ_EVENT_PORT_UNSUBSCRIBED) arrivals_.push_back(now);
        }
        poll(&fd, 1, 20);
      }
    });
  }
  ~PortListener() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (seq_) snd_seq_close(seq_);
  }
  bool Open() const { return seq_ != nullptr; }
  std::string NamePrefix() const { return "Tamboro bench in:in " + std::to_string(snd_seq_client_id(seq_)) + ":"; }
  // The arrivals so far, after the thread has taken what came.
  std::vector<int64_t> Arrivals() {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stop_ = true;
    thread_.join();
    return arrivals_;
  }

 private:
  snd_seq_t* seq_ = nullptr;
  std::atomic<bool> stop_{false};
  std::vector<int64_t> arrivals_;
  std::thread thread_;
};

void BM_SequencerPortTiming(benchmark::State& state) {
  const int period = static_cast<int>(state.range(0));
  UseClockThread(period);
  Settings().SoundFonts = false;
  DeriveRoutingSettings();
  std::vector<double> router, cyclic, arrival;
  bool cyclicRealtime = true;
  for (auto _ : state) {
    state.PauseTiming();
    PortListener listener;
    if (!listener.Open()) {
      state.SkipWithError("this machine has no ALSA sequencer (/dev/snd/seq)");
      return;
    }
    auto backend = MakeAlsaBackend();
    int device = -1;
    for (int i = 0; i < backend->DeviceCount(); ++i) {
      if (backend->DeviceName(i).rfind(listener.NamePrefix(), 0) == 0) device = i;
    }
    if (device < 0 || device >= kMaxMidiOutPorts) {
      state.SkipWithError("the bench's own port is not among the first 16 devices");
      return;
    }
    SetMidiPortBackend(std::move(backend));
    Settings().MidiDevice0ForFirstDefaultWindow = static_cast<int16_t>(device);
    DeriveRoutingSettings();
    OpenMidiOutputs();
    const BenchSong song = BuildSong(16, 16, 40, false);
    for (int c = 1; c <= 16; ++c) Channels().ChannelState[c].OutputPort = static_cast<uint8_t>(device);
    ResetRouterLateness();
    {
      Load load;
      state.ResumeTiming();
      PlayFor(kPlaySeconds);
      state.PauseTiming();
      router.push_back(RouterLateness().p99Ms);
      // Arrivals against the messages' musical times, the song's time 0 where the least late
      // one puts it (as through the null port above).
      const std::vector<int64_t> came = listener.Arrivals();
      std::vector<double> ideal;
      for (int s = 1; s <= tb::Song().PlayIndex && s <= song.events; ++s) {
        if (!IsMeta(tb::Song().SongEventList[s], 0x51)) ideal.push_back(song.idealMs[s]);
      }
      const size_t n = std::min(came.size(), ideal.size());
      double t0 = 1e300;
      for (size_t i = 0; i < n; ++i) t0 = std::min(t0, came[i] / 1e6 - ideal[i]);
      std::vector<double> late;
      for (size_t i = 0; i < n; ++i) late.push_back(came[i] / 1e6 - t0 - ideal[i]);
      arrival.push_back(Percentile(late, 0.99));
      // At the priority the clock thread had, where cyclictest may take it.
      const bool realtime = std::string(ClockThreadPriorityText()).rfind("real-time", 0) == 0;
      double p99 = realtime ? CyclictestP99Ms(period, kPlaySeconds, true) : -1;
      cyclicRealtime = cyclicRealtime && p99 >= 0;
      if (p99 < 0) p99 = CyclictestP99Ms(period, kPlaySeconds, false);
      cyclic.push_back(p99);
    }
    CloseMidiOutputs();
    SetMidiPortBackend(nullptr);
    state.ResumeTiming();
  }
  if (*std::min_element(cyclic.begin(), cyclic.end()) < 0) {
    state.SkipWithError("cyclictest could not run (rt-tests)");
    return;
  }
  const std::string run = "sequencer port, clock period " + std::to_string(period) + " ms,";
  tb::bench::MinMedianMax(state, run, "router_p99_ms", router);
  tb::bench::MinMedianMax(state, run, "cyclictest_p99_ms", cyclic);
  tb::bench::MinMedianMax(state, run, "arrival_p99_ms", arrival);
  std::sort(router.begin(), router.end());
  std::sort(cyclic.begin(), cyclic.end());
  // cyclictest counts in whole µs, the router in 20 µs steps: the anchor is never finer than a step.
  const double ratio = router[router.size() / 2] / std::max(cyclic[cyclic.size() / 2], 0.02);
  state.counters["cyclictest_ratio"] = ratio;
  tb::bench::Figures()[run + " cyclictest_ratio"] = ratio;
  state.counters["cyclictest_realtime"] = cyclicRealtime ? 1 : 0;
  state.SetLabel(ClockThreadPriorityText());
  if (ratio > 1.5) state.SkipWithError("router lateness past 1.5 times cyclictest's");
}

BENCHMARK(BM_MidiPlaybackTiming)->Arg(1)->Arg(5)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_SynthOnsetTiming)->Arg(1)->Arg(5)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_SequencerPortTiming)->Arg(1)->Arg(5)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
