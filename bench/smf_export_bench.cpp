// The export of a song of 100000 events against a python3-mido script that writes the same
// events (the whole process), and the booked-song analysis of that file against mido
// reading it, in the same run. "ratio" is ours over mido's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "bench/bench_main.h"
#include "midi/booked_song_analysis.h"
#include "midi/engine_interfaces.h"
#include "midi/smf_export.h"
#include "midi/song_model.h"
#include "settings/test_defaults.h"

namespace {

using namespace tb;
namespace fs = std::filesystem;

constexpr int kEvents = 100000;

// No remap tables: every program stays.
class PlainSounds : public ChannelSounds {
 public:
  std::pair<int, int> RemapProgram(int program, int bank, bool) override { return {program, bank}; }
  void SendUserSound(int, int) override {}
  void SendDefaultChannelSounds(int) override {}
};

fs::path Folder() {
  static const fs::path folder = fs::temp_directory_path() / "tb_smf_export_bench";
  fs::create_directories(folder);
  return folder;
}

// Notes on 15 channels with a lyric every 16 events and a marker every 1000.
void LoadSong() {
  SongModel& s = Song();
  std::lock_guard lock(EngineMutex());
  s.reset();
  s.Ppqn = 480;
  s.TempoBpm[0] = 120;
  s.TempoMicroseconds[0] = 500000;
  for (int i = 1; i <= kEvents; ++i) {
    SongEvent& e = s.SongEventList[static_cast<size_t>(i)];
    e.EventTime = i * 6;
    if (i == 1) {
      e.EventStatus = 0xFF;
      e.EventData1 = 0x51;
    } else if (i % 1000 == 0) {
      e.EventStatus = 0xFF;
      e.EventData1 = 0x06;
      e.sTesto = "Marker";
    } else if (i % 16 == 0) {
      e.EventStatus = 0xFF;
      e.EventData1 = 0x05;
      e.sTesto = "syllable";
    } else {
      e.EventStatus = static_cast<uint8_t>((i % 2 ? 0x80 : 0x90) + i % 15);
      e.EventData1 = static_cast<uint8_t>(36 + i % 60);
      e.EventData2 = i % 2 ? 0 : 100;
    }
  }
  s.EventCount = kEvents;
}

// The same events through mido, written to argv[1].
constexpr const char* kMidoWriter = R"PY(
import sys
from mido import MidiFile, MidiTrack, Message, MetaMessage
f = MidiFile(type=0, ticks_per_beat=480)
t = MidiTrack(); f.tracks.append(t)
for i in range(1, 100001):
    if i == 1:
        t.append(MetaMessage('set_tempo', tempo=500000, time=6))
    elif i % 1000 == 0:
        t.append(MetaMessage('marker', text='Marker', time=6))
    elif i % 16 == 0:
        t.append(MetaMessage('lyrics', text='syllable', time=6))
    elif i % 2:
        t.append(Message('note_off', channel=i % 15, note=36 + i % 60, velocity=0, time=6))
    else:
        t.append(Message('note_on', channel=i % 15, note=36 + i % 60, velocity=100, time=6))
f.save(sys.argv[1])
)PY";

constexpr const char* kMidoReader = R"PY(
import sys, mido
n = sum(1 for _ in mido.MidiFile(sys.argv[1]))
)PY";

std::string Script(const char* name, const char* text) {
  const std::string path = (Folder() / name).string();
  std::ofstream(path) << text;
  return path;
}

double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

bool Export(const std::string& path) {
  MidiExportOptions o = MidiExportOptions::AllChannels();
  o.lyricEvents = o.chordEvents = true;
  std::string error;
  return WriteSongCopyFile(TakeSongCopy(false), path, o, error);
}

void BM_ExportAgainstMido(benchmark::State& state) {
  testing::UseDefaultSettings();
  PlainSounds sounds;
  InterfaceSlot<ChannelSounds>::Scoped slot(ChannelSoundsSlot, &sounds);
  LoadSong();
  const std::string ours = (Folder() / "ours.mid").string(), theirs = (Folder() / "mido.mid").string();
  const std::string command = "/usr/bin/python3 '" + Script("write.py", kMidoWriter) + "' '" + theirs + "'";
  double oursMs = 0, midoMs = 0;
  for (auto _ : state) {
    const auto a = std::chrono::steady_clock::now();
    if (!Export(ours)) state.SkipWithError("the export failed");
    const auto b = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) state.SkipWithError("python3-mido failed");
    const auto c = std::chrono::steady_clock::now();
    oursMs += Ms(a, b);
    midoMs += Ms(b, c);
  }
  state.counters["ours_ms"] = oursMs / state.iterations();
  state.counters["mido_ms"] = midoMs / state.iterations();
  state.counters["ratio"] = oursMs / midoMs;
}

void BM_AnalysisAgainstMido(benchmark::State& state) {
  const std::string file = (Folder() / "ours.mid").string();
  const std::string command = "/usr/bin/python3 '" + Script("read.py", kMidoReader) + "' '" + file + "'";
  double oursMs = 0, midoMs = 0;
  int markers = 0;
  for (auto _ : state) {
    const auto a = std::chrono::steady_clock::now();
    markers = ScanMidiTracks(file, true).markerCount;
    const auto b = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) state.SkipWithError("python3-mido failed");
    const auto c = std::chrono::steady_clock::now();
    oursMs += Ms(a, b);
    midoMs += Ms(b, c);
  }
  if (markers != kEvents / 1000) state.SkipWithError("the analysis missed markers");
  state.counters["ours_ms"] = oursMs / state.iterations();
  state.counters["mido_ms"] = midoMs / state.iterations();
  state.counters["ratio"] = oursMs / midoMs;
}

BENCHMARK(BM_ExportAgainstMido)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AnalysisAgainstMido)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return tb::bench::RunBenchmarks(argc, argv); }
