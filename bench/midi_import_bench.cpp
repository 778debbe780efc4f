// Our import of a 1 MB Standard MIDI File against midicsv reading the same file, in the
// same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>

#include <cstdio>

#include "bench/bench_main.h"
#include "midi/smf_import.h"
#include "midi/song_model.h"
#include "platform/midifile/midi_file.h"

namespace {

using namespace tb;

// 16 tracks of notes and a lyric track: about 1 MB and 185000 events.
std::string MakeFile() {
  const std::string path = (std::filesystem::temp_directory_path() / "tb_midi_import_bench.mid").string();
  MidiFileControl w;
  w.Command(3);
  w.TicksPerQuarter = 480;
  // Tracks 0 to 15 use their number as the channel in the status byte's low half; 16 would not fit
  // there and is the lyric track. In all 16 * 9400 + 35000 = 185400 events.
  for (int track = 0; track < 17; ++track) {
    w.NewTrack();
    const bool lyrics = track == 16;
    const int count = lyrics ? 35000 : 9400;
    for (int i = 0; i < count; ++i) {
      w.MsgDelta = lyrics ? 13 : 6;
      if (lyrics) {
        w.MsgStatus = 0xFF;
        w.MsgData1 = 0x05;
        // Every eighth lyric ends in a carriage return. Both texts are 8 bytes long, so the events
        // keep one size.
        w.MsgBytes = i % 8 == 7 ? "karaoke\r" : "syllable";
      } else {
        w.MsgStatus = (i % 2 ? 0x80 : 0x90) + track;
        // Keys stay within 36 to 95: for i = 10 on track 3, 73 % 60 = 13 gives key 49.
        w.MsgData1 = 36 + (i * 7 + track) % 60;
        w.MsgData2 = i % 2 ? 0 : 100;
        w.MsgBytes.clear();
      }
      w.Command(6);
    }
  }
  w.FileName = path;
  w.Command(11);
  return path;
}

const std::string& File() {
  // Built on the first call and kept for the process, so every benchmark here reads the same
  // bytes.
  static const std::string path = MakeFile();
  return path;
}

void BM_ImportOurs(benchmark::State& state) {
  MidiFileControl control;
  // Held over the whole loop and the counters after it, so the song is read under the same lock it
  // was imported under.
  std::lock_guard lock(EngineMutex());
  for (auto _ : state) {
    ReadSongFile(control, File());
    benchmark::DoNotOptimize(Song().EventCount);
  }
  state.counters["events"] = Song().EventCount;
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(File()));
}

void BM_ImportMidicsv(benchmark::State& state) {
  // Calling File() here has the file written before the loop starts.
  const std::string command = "midicsv '" + File() + "' > /dev/null";
  for (auto _ : state) {
    // std::system waits for the shell to end. A midicsv that isn't installed also gives a non-zero
    // status.
    if (std::system(command.c_str()) != 0) state.SkipWithError("midicsv failed");
  }
}

// Both, one after the other in each round: ours over midicsv's time.
void BM_ImportRatio(benchmark::State& state) {
  MidiFileControl control;
  const std::string command = "midicsv '" + File() + "' > /dev/null";
  double ours = 0, theirs = 0;
  std::lock_guard lock(EngineMutex());
  for (auto _ : state) {
    auto a = std::chrono::steady_clock::now();
    ReadSongFile(control, File());
    // One reading ends our span and starts midicsv's, which includes starting the shell and the
    // process.
    auto b = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) state.SkipWithError("midicsv failed");
    auto c = std::chrono::steady_clock::now();
    ours += std::chrono::duration<double, std::milli>(b - a).count();
    theirs += std::chrono::duration<double, std::milli>(c - b).count();
  }
  state.counters["ours_ms"] = ours / state.iterations();
  state.counters["midicsv_ms"] = theirs / state.iterations();
  // A ratio of the summed times, not a mean of the rounds' ratios, so one odd short round weighs
  // little. Below 1 our import is the faster.
  state.counters["ratio"] = ours / theirs;
}

BENCHMARK(BM_ImportOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportMidicsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportRatio)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  // The status is kept so that the figures can be printed before it becomes the exit code.
  const int rc = tb::bench::RunBenchmarks(argc, argv);
  for (const auto& [name, value] : tb::bench::Figures()) std::printf("%s: %.3f\n", name.c_str(), value);
  return rc;
}
