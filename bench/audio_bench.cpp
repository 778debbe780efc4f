// The audio engine against the peer tools, in one run:
// - 60 s of an MP3 at tempo 0.9 and pitch +2 through a player, and through the rubberband
//   tool with the same engine (R2, real-time mode);
// - a 3-minute General MIDI song through our live synth (16 buses) and through fluidsynth -F
//   with the same SoundFont and rate, in processor time, failing past the tool's own;
//   and the two renders' levels, failing when ours is more than 1 dB off the tool's or clips;
// - the style's drum player opened as a style's start opens it, against it holding its banks.
// The ratios ours / peer are printed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_main.h"
#include "bench/tool_run.h"
#include "platform/audio/audio_stream.h"
#include "platform/audio/wav_file.h"
#include "platform/audioctl/audio_control.h"
#include "platform/synth/fluid_renderer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path& Dir() {
  static fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("tb_audio_bench_" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

std::map<std::string, std::vector<double>>& Times() {
  static std::map<std::string, std::vector<double>> times;
  return times;
}

using tb::bench::Run;

// A minute of music-like sound: a chord that changes every second over a little noise.
const std::string& Mp3() {
  static std::string path = [] {
    const std::string p = (Dir() / "song.mp3").string();
    Run("ffmpeg -y -f lavfi -i \"aevalsrc=0.2*sin(2*PI*(220+55*floor(t))*t)+0.15*sin(2*PI*(330+55*floor(t))*t)"
        "+0.05*(random(0)-0.5)|0.2*sin(2*PI*(277+55*floor(t))*t)+0.1*sin(2*PI*440*t):s=44100:d=60\" "
        "-b:a 192k '" + p + "'");
    return p;
  }();
  return path;
}

void PlayerTempoPitch(benchmark::State& state) {
  tb::audio::AudioStream stream;
  tb::audioctl::AudioControl ctl(&stream);
  ctl.ForceNullOutput(true);
  ctl.Initialise(21, 0, 0, 0, -1, 0);
  const std::string out = (Dir() / "ours.wav").string();
  // The MP3 is made before the clock runs: the tool's side reads a finished file too.
  const std::string& mp3 = Mp3();
  if (!fs::exists(mp3)) {
    state.SkipWithError("ffmpeg could not make the test MP3");
    return;
  }
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (ctl.Load(0, mp3) != 0) {
      state.SkipWithError("cannot load the MP3");
      break;
    }
    ctl.SetTempo(0, -10);
    ctl.SetPitch(0, 2);
    const int64_t ms = int64_t(ctl.Length(0) / 0.9);
    ctl.RenderToFile(out, ms, [&] { ctl.Play(0); });
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    Times()["player"].push_back(s);
  }
  ctl.CloseAll();
}

void RubberbandTool(benchmark::State& state) {
  const std::string out = (Dir() / "peer.wav").string();
  // The tool reads the MP3 itself where its sound-file library can; else a WAV made first.
  std::string in = Mp3();
  if (!Run("rubberband -2 -R -T0.9 -p2 '" + in + "' '" + out + "'")) {
    in = (Dir() / "song.wav").string();
    Run("ffmpeg -y -i '" + Mp3() + "' '" + in + "'");
  }
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (!Run("rubberband -2 -R -T0.9 -p2 '" + in + "' '" + out + "'")) {
      state.SkipWithError("rubberband failed");
      break;
    }
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    Times()["rubberband"].push_back(s);
  }
}

// The song: 120 bpm, 3 minutes: drums on channel 10, bass, pads, piano chords, strings and
// a melody, with program changes, controllers and pitch bends.
struct Event {
  uint32_t tick;
  std::vector<uint8_t> bytes;
};
constexpr int kPpq = 480;
constexpr int kSongTicks = 180 * 2 * kPpq;  // 360 beats

std::vector<Event> MakeSong() {
  std::vector<Event> ev;
  auto add = [&](uint32_t t, std::initializer_list<uint8_t> b) { ev.push_back({t, b}); };
  const int programs[8] = {33, 0, 48, 89, 25, 73, 61, 4};
  for (uint8_t ch = 0; ch < 8; ++ch) {
    add(0, {uint8_t(0xC0 | ch), uint8_t(programs[ch])});
    add(0, {uint8_t(0xB0 | ch), 7, 100});
    add(0, {uint8_t(0xB0 | ch), 10, uint8_t(16 + ch * 12)});
  }
  const int roots[4] = {45, 41, 43, 40};
  for (int bar = 0; bar < 90; ++bar) {
    const uint32_t t = bar * 4 * kPpq;
    const int root = roots[bar % 4];
    for (int beat = 0; beat < 8; ++beat) {  // eighth-note drums and bass
      const uint32_t b = t + beat * kPpq / 2;
      add(b, {0x99, uint8_t(beat % 4 == 0 ? 36 : beat % 4 == 2 ? 38 : 42), 100});
      add(b + 100, {0x89, uint8_t(beat % 4 == 0 ? 36 : beat % 4 == 2 ? 38 : 42), 0});
      add(b, {0x90, uint8_t(root - 12 + (beat % 2) * 12), 96});
      add(b + kPpq / 2 - 20, {0x80, uint8_t(root - 12 + (beat % 2) * 12), 0});
    }
    for (uint8_t ch : {1, 2, 3, 4}) {  // chords held for the bar
      for (int n : {0, 4, 7, 12}) {
        add(t, {uint8_t(0x90 | ch), uint8_t(root + 12 + n), 70});
        add(t + 4 * kPpq - 30, {uint8_t(0x80 | ch), uint8_t(root + 12 + n), 0});
      }
    }
    for (int s = 0; s < 16; ++s) {  // the melody in sixteenths, with a bend now and then
      const uint8_t note = uint8_t(root + 24 + (s * 5) % 12);
      add(t + s * kPpq / 4, {0x95, note, 90});
      add(t + s * kPpq / 4 + kPpq / 4 - 10, {0x85, note, 0});
      if (s % 8 == 0) add(t + s * kPpq / 4, {0xE5, 0, uint8_t(64 + s)});
      add(t + s * kPpq / 4, {0xB6, 11, uint8_t(60 + s * 4)});
    }
    add(t, {0x96, uint8_t(root + 24), 80});
    add(t + 2 * kPpq, {0x86, uint8_t(root + 24), 0});
  }
  std::stable_sort(ev.begin(), ev.end(), [](const Event& a, const Event& b) { return a.tick < b.tick; });
  return ev;
}

const std::vector<Event>& Song() {
  static std::vector<Event> song = MakeSong();
  return song;
}

const std::string& SongFile() {
  static std::string path = [] {
    std::vector<uint8_t> track;
    auto varlen = [&](uint32_t v) {
      uint8_t buf[4];
      int n = 0;
      buf[n++] = v & 0x7F;
      while (v >>= 7) buf[n++] = uint8_t(0x80 | (v & 0x7F));
      while (n) track.push_back(buf[--n]);
    };
    varlen(0);
    track.insert(track.end(), {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});  // 120 bpm
    uint32_t last = 0;
    for (const auto& e : Song()) {
      varlen(e.tick - last);
      last = e.tick;
      track.insert(track.end(), e.bytes.begin(), e.bytes.end());
    }
    varlen(kSongTicks - last);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});
    const std::string p = (Dir() / "song.mid").string();
    std::ofstream f(p, std::ios::binary);
    const uint32_t len = uint32_t(track.size());
    const uint8_t header[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, kPpq >> 8, kPpq & 0xFF,
                              'M', 'T', 'r', 'k', uint8_t(len >> 24), uint8_t(len >> 16), uint8_t(len >> 8),
                              uint8_t(len)};
    f.write(reinterpret_cast<const char*>(header), sizeof header);
    f.write(reinterpret_cast<const char*>(track.data()), track.size());
    return p;
  }();
  return path;
}

// The engine sends every channel volume scaled by its base volume ("BaseMidiVol", 75 of 100
// by default) at the mixer's default faders: the live synth hears the song's volumes so.
std::vector<uint8_t> AsTheEngineSends(std::vector<uint8_t> bytes) {
  constexpr int kBaseVolumePercent = 75;
  if (bytes.size() == 3 && (bytes[0] & 0xF0) == 0xB0 && bytes[1] == 7) bytes[2] = uint8_t(bytes[2] * kBaseVolumePercent / 100);
  return bytes;
}

// A render's loudness over its first frames (the two renders' tails differ in length), its
// peak, and its runs of three samples at full scale, where a 16-bit file clipped.
struct Level {
  double rmsDb = -200, peakDb = -200;
  int fullScaleRuns = 0;
};
Level LevelOf(const std::string& wav, size_t frames) {
  tb::audio::WavData d;
  Level l;
  if (!tb::audio::ReadWavFile(wav, &d) || d.channels != 2) return l;
  const size_t n = std::min(d.samples.size(), frames * 2);
  double sum = 0, peak = 0;
  int run[2] = {0, 0};
  for (size_t i = 0; i < n; ++i) {
    const double v = std::fabs(double(d.samples[i]));
    sum += v * v;
    peak = std::max(peak, v);
    int& r = run[i % 2];
    r = v >= 32767.0 / 32768 ? r + 1 : 0;
    if (r == 3) ++l.fullScaleRuns;
  }
  l.rmsDb = 10 * std::log10(sum / double(std::max<size_t>(n, 1)) + 1e-30);
  l.peakDb = 20 * std::log10(peak + 1e-15);
  return l;
}

// The song through the live synth, as the sound server's callback pulls it, and through
// fluidsynth -F with the same SoundFont and rate, in turns: the processor time of each, the
// run failing past fluidsynth's (ours runs FluidSynth inside: what it adds must cost nothing
// beyond what the tool's own file reading costs); then the level of each render, the run failing
// when ours lies more than 1 dB from fluidsynth's or clips.
void LiveSynthAgainstFluidsynth(benchmark::State& state) {
  constexpr int kCallbackFrames = 256;
  constexpr double kGoal = 1.0;
  const std::string out = (Dir() / "synth_ours.wav").string(), peer = (Dir() / "synth_peer.wav").string();
  const std::string cmd = "fluidsynth -ni -q -r 44100 -F '" + peer + "' " + tb::synth::kDefaultSoundFont + " '" +
                          SongFile() + "' >/dev/null 2>&1";
  std::vector<double> ratios;
  double ours = 0, tool = 0;
  for (auto _ : state) {
    const double t0 = tb::bench::ProcessSeconds();
    tb::audio::AudioStream stream;
    tb::synth::FluidRenderer synth;
    if (!synth.Start({}, 256)) {
      state.SkipWithError("no SoundFont");
      return;
    }
    stream.AddSource(&synth);
    stream.OpenFile(out);
    const double framesPerTick = 44100.0 * 0.5 / kPpq;
    uint64_t done = 0;
    auto renderUntil = [&](uint64_t frame) {
      for (; done < frame; done = std::min(frame, done + kCallbackFrames))
        stream.RenderFrames(std::min<uint64_t>(frame - done, kCallbackFrames));
    };
    for (const auto& e : Song()) {
      renderUntil(uint64_t(e.tick * framesPerTick));
      const std::vector<uint8_t> sent = AsTheEngineSends(e.bytes);
      synth.SendMidi(sent.data(), sent.size());
    }
    renderUntil(uint64_t(kSongTicks * framesPerTick));
    stream.CloseFile();
    stream.RemoveSource(&synth);
    const double mine = tb::bench::ProcessSeconds() - t0;
    const auto [theirs, wall] = tb::bench::CommandRun(cmd);
    if (theirs <= 0 || !fs::exists(peer)) {
      state.SkipWithError("fluidsynth failed");
      return;
    }
    state.SetIterationTime(mine);
    ours += mine;
    tool += theirs;
    ratios.push_back(mine / theirs);
  }
  std::sort(ratios.begin(), ratios.end());
  const double ratio = ours / tool;
  state.counters["ours_cpu_s"] = ours / double(state.iterations());
  state.counters["fluidsynth_cpu_s"] = tool / double(state.iterations());
  state.counters["fluidsynth_ratio"] = ratio;
  state.counters["ratio_min"] = ratios.front();
  state.counters["ratio_median"] = ratios[ratios.size() / 2];
  state.counters["ratio_max"] = ratios.back();
  std::printf("live synth / fluidsynth -F: %.2f (rounds %.2f %.2f %.2f, goal at most %.1f)\n", ratio, ratios.front(),
              ratios[ratios.size() / 2], ratios.back(), kGoal);
  constexpr double kLevelGoalDb = 1;
  const size_t songFrames = size_t(kSongTicks * 44100.0 * 0.5 / kPpq);
  const Level mine = LevelOf(out, songFrames), theirs = LevelOf(peer, songFrames);
  state.counters["ours_rms_db"] = mine.rmsDb;
  state.counters["fluidsynth_rms_db"] = theirs.rmsDb;
  state.counters["ours_peak_db"] = mine.peakDb;
  state.counters["fluidsynth_peak_db"] = theirs.peakDb;
  state.counters["ours_full_scale_runs"] = mine.fullScaleRuns;
  std::printf("live synth level: %.2f dB RMS, peak %.2f dBFS, %d full-scale runs; fluidsynth -F: %.2f dB RMS, peak "
              "%.2f dBFS (goal within %.0f dB, no full-scale run)\n",
              mine.rmsDb, mine.peakDb, mine.fullScaleRuns, theirs.rmsDb, theirs.peakDb, kLevelGoalDb);
  if (ratio > kGoal) {
    state.SkipWithError(("the live synth costs " + std::to_string(ratio) + " times fluidsynth -F").c_str());
  } else if (std::fabs(mine.rmsDb - theirs.rmsDb) > kLevelGoalDb || mine.fullScaleRuns > 0) {
    state.SkipWithError(("the live synth plays at " + std::to_string(mine.rmsDb) + " dB with " +
                         std::to_string(mine.fullScaleRuns) + " full-scale runs, fluidsynth -F at " +
                         std::to_string(theirs.rmsDb) + " dB").c_str());
  }
}

// The style's drum player opened as a style's start opens it, its banks loading since the
// style was loaded (`gap` ms before), against the same player opened again once it holds its
// banks, as it did when they loaded with the synth's start: what the style's first note waits
// for. A beat after the style loaded the wait may be at most 1 ms longer.
void StyleDrumPlayerOpen(benchmark::State& state) {
  const int gapMs = int(state.range(0));
  tb::audio::AudioStream stream;
  tb::audioctl::AudioControl ctl(&stream);
  ctl.ForceNullOutput(true);
  ctl.Initialise(21, 0, 0, 0, -1, 0);
  tb::audioctl::SoundFontSynth& sf = ctl.SoundFonts();
  const int32_t bank = sf.LoadSoundFont(tb::synth::kDefaultSoundFont);
  sf.AttachBank(13, bank, -1, 0);
  const auto ms = [](Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); };
  std::vector<double> first, again;
  for (auto _ : state) {
    sf.ApplyBanks(13);  // the synth's start
    sf.Prepare(13);     // the style loaded
    std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
    auto t0 = Clock::now();
    const bool opened = sf.Open(13, 44100, 16, 0, 16) == 0;
    first.push_back(ms(t0));
    sf.ClosePlayer(13);
    t0 = Clock::now();
    const bool reopened = opened && sf.Open(13, 44100, 16, 0, 16) == 0;
    again.push_back(ms(t0));
    sf.ClosePlayer(13);
    if (!reopened) {
      state.SkipWithError("the drum player did not open");
      return;
    }
    state.SetIterationTime(first.back() / 1e3);
  }
  std::sort(first.begin(), first.end());
  std::sort(again.begin(), again.end());
  const double ours = first[first.size() / 2], anchor = again[again.size() / 2];
  state.counters["open_ms_min"] = first.front();
  state.counters["open_ms_median"] = ours;
  state.counters["open_ms_max"] = first.back();
  state.counters["holding_open_ms_median"] = anchor;
  std::printf("drum player open %d ms after its style: %.3f / %.3f / %.3f ms, holding its banks %.3f ms\n", gapMs,
              first.front(), ours, first.back(), anchor);
  if (gapMs >= 500 && ours > anchor + 1) state.SkipWithError("the style's start waits for the drum player's banks");
}

BENCHMARK(PlayerTempoPitch)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(StyleDrumPlayerOpen)->Arg(0)->Arg(500)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(RubberbandTool)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(LiveSynthAgainstFluidsynth)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

double Mean(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return v.empty() ? 0 : s / double(v.size());
}

}  // namespace

int main(int argc, char** argv) {
  const int rc = tb::bench::RunBenchmarks(argc, argv);
  auto& t = Times();
  if (!t["player"].empty() && !t["rubberband"].empty())
    std::printf("player / rubberband: %.2f\n", Mean(t["player"]) / Mean(t["rubberband"]));
  std::error_code ec;
  fs::remove_all(Dir(), ec);
  return rc;
}
