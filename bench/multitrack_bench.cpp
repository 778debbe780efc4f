// A four-track multitrack song playing at tempo 0.9 and pitch +2 while every other core is
// busy: the CPU time the whole program spends (decoding, time-stretch, mixing, on every
// thread) per second of audio it plays, rendered offline through the players. A quarter of
// one core is the budget: the run fails past it.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "bench/busy_cores.h"
#include "audio/audio_song_state.h"
#include "audio/multitrack.h"
#include "audio/player_levels.h"
#include "platform/audio/audio_stream.h"
#include "platform/audioctl/audio_control.h"
#include "settings/default_settings.h"
#include "settings/program_settings.h"

namespace {

namespace fs = std::filesystem;

// Length of each stem as recorded; at tempo 0.9 it plays for longer.
constexpr int kSeconds = 30;
constexpr double kBudget = 0.25;

const fs::path& Dir() {
  // Made once per process, with the process id in the name so that two runs don't share a folder.
  // The stems sit one level down, which leaves the parent free for the render and for the clean-up
  // in main.
  static fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("tb_multitrack_bench_" + std::to_string(::getpid())) / "stems";
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

double CpuSeconds() {
  // This clock adds up all threads of the process, so decoding and mixing on other threads count
  // too.
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Four stems of a song: a main track and three others beside it in one folder.
std::string MakeStems() {
  // One expression serves both channels. The main track climbs 55 Hz a second (385 Hz at t = 3),
  // the bass 11 Hz every two seconds; the noise is centred on zero.
  const char* stems[4][2] = {{"main.mp3", "0.3*sin(2*PI*(220+55*floor(t))*t)"},
                             {"bass.mp3", "0.3*sin(2*PI*(55+11*floor(t/2))*t)"},
                             {"keys.mp3", "0.2*sin(2*PI*440*t)*sin(2*PI*3*t)"},
                             {"noise.mp3", "0.05*(random(0)-0.5)"}};
  for (const auto& [name, expr] : stems) {
    // Standard input comes from /dev/null so that ffmpeg can't wait on or take keys from the
    // terminal. The first stem that fails gives an empty path, which the caller checks.
    const std::string cmd = "ffmpeg -loglevel error -y -f lavfi -i \"aevalsrc=" + std::string(expr) + "|" + expr +
                            ":s=44100:d=" + std::to_string(kSeconds) + "\" -b:a 192k '" +
                            (Dir() / name).string() + "' >/dev/null 2>&1 </dev/null";
    if (std::system(cmd.c_str()) != 0) return {};
  }
  return (Dir() / "main.mp3").string();
}

void MultitrackTempoPitch(benchmark::State& state) {
  tb::Settings().reset();
  tb::SetDefaultOptions(0);
  // Set after the reset and the defaults, so neither can overwrite these two.
  tb::Settings().cpuarch = 1;
  tb::Settings().AUDIOTUNE = 0;
  const std::string main = MakeStems();
  if (main.empty()) {
    state.SkipWithError("cannot make the stems");
    return;
  }
  // Declared before the control that holds its address, so it is destroyed after it.
  tb::audio::AudioStream stream;
  tb::audioctl::AudioControl ctl(&stream);
  ctl.ForceNullOutput(true);
  ctl.Initialise(21, 0, 0, 0, -1, 0);
  tb::SetViz3od(&ctl);
  // The render goes beside the stems' folder, never among the tracks.
  fs::create_directories(Dir().parent_path() / "render");
  const std::string out = (Dir().parent_path() / "render" / "mix.wav").string();
  std::vector<double> perSecond;
  // Keeps the other cores busy from here to the end of the function, over all rounds.
  tb::bench::Load load;
  for (auto _ : state) {
    tb::AudioSongState& a = tb::AudioState();
    a.MultitrackLoaded = true;
    a.CurrentMainPlayer = 0;
    tb::LoadMultitrack(main, false);
    ctl.Load(0, main);
    a.TempoRatio = 0.9f;
    tb::SetAudioTempo(0.9f);
    tb::SetAudioKey(2);
    tb::ApplyAudioTranspose();
    const tb::MultitrackPlayerMapState& map = tb::MultitrackPlayerMap();
    // Slower playing lasts longer: 30 * 1000 / 0.9 gives 33333 ms after truncation.
    const int64_t ms = int64_t(kSeconds * 1000 / 0.9);
    // The load's own processor time is taken off at both ends. If the process goes from 10 to 100
    // s and the load from 2 to 85 s, the players used 15 - 8 = 7 s, or 0.21 s per second of audio.
    const double cpu0 = CpuSeconds() - load.CpuSeconds();
    ctl.RenderToFile(out, ms, [&] {
      for (int t = 0; t < map.TrackCount; ++t) ctl.Play(map.Players[size_t(t)]);
    });
    const double cpu = CpuSeconds() - load.CpuSeconds() - cpu0;
    // The time reported is processor time, not how long the render took.
    state.SetIterationTime(cpu);
    perSecond.push_back(cpu / (double(ms) / 1000.0));
    state.counters["tracks"] = map.TrackCount;
    // Closes this round's players, as the next round loads the song again.
    for (int t = 0; t < map.TrackCount; ++t) ctl.ClosePlayer(map.Players[size_t(t)]);
  }
  // The global pointer refers to a local object, so it is cleared before that object is closed and
  // goes out of scope.
  tb::SetViz3od(nullptr);
  ctl.CloseAll();
  if (perSecond.empty()) return;
  double sum = 0;
  for (double r : perSecond) sum += r;
  const double mean = sum / double(perSecond.size());
  // Sorted for the minimum, median and maximum, so the rounds are printed in rising order, not in
  // the order they ran.
  std::sort(perSecond.begin(), perSecond.end());
  state.counters["cpu_s_per_s"] = mean;
  state.counters["min"] = perSecond.front();
  state.counters["median"] = perSecond[perSecond.size() / 2];
  state.counters["max"] = perSecond.back();
  std::printf("CPU seconds per second of audio, 4 tracks at tempo 0.9, pitch +2, other cores busy: %.3f "
              "(rounds %.3f %.3f %.3f, budget %.2f)\n",
              mean, perSecond.front(), perSecond[perSecond.size() / 2], perSecond.back(), kBudget);
  // The mean is held to the budget: a single round may pass 0.25 if the others make up for it.
  if (mean > kBudget) state.SkipWithError(("4 tracks took " + std::to_string(mean) + " s of CPU a second").c_str());
}

// Three rounds match the three values printed above, and an odd count has a true middle one.
BENCHMARK(MultitrackTempoPitch)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int rc = tb::bench::RunBenchmarks(argc, argv);
  // With an error code remove_all reports a failure instead of throwing, so the clean-up can't
  // change the benchmarks' exit status.
  std::error_code ec;
  fs::remove_all(Dir().parent_path(), ec);
  return rc;
}
