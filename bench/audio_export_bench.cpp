// The exports' own work against the tools that do the same:
// - a three-minute MIDI song of eight channels rendered offline through our synth against
//   "fluidsynth -F" of the same file and SoundFont ("fluidsynth_ratio", processor time, at
//   most 1.2);
// - the same length of stereo sound encoded as MP3 at 128 kbit/s by the converter against the
//   lame program ("lame_ratio", at most 1.2);
// - a player's export with its key two semitones up and its tempo 20 % faster against the
//   rubberband program on the same file ("rubberband_ratio", at most 1.5);
// - the same key and tempo rendered by an audio song's export on the offline editor (the
//   file read, stretched and saved) against the same program ("rubberband_ratio", at most
//   1.5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_main.h"
#include "bench/converter_run.h"
#include "bench/tool_run.h"
#include "platform/audioctl/audio_control.h"
#include "platform/soundedit/sound_editor.h"
#include "platform/synth/midi_file_render.h"

namespace {

namespace fs = std::filesystem;

const std::string& Folder() {
  static const std::string folder = [] {
    const fs::path f = fs::temp_directory_path() / "tb_audio_export_bench";
    fs::create_directories(f / "TMP");
    return f.string() + "/";
  }();
  return folder;
}

std::string VarLen(uint32_t v) {
  std::string out(1, char(v & 0x7F));
  while (v >>= 7) out.insert(out.begin(), char(0x80 | (v & 0x7F)));
  return out;
}

// 180 s at 120 BPM: eight channels of eighth notes, chords on two of them, drums on 10.
const std::string& Song() {
  static const std::string path = [] {
    std::string t;
    auto ev = [&t](uint32_t delta, std::string bytes) { t += VarLen(delta) + bytes; };
    ev(0, std::string("\xFF\x51\x03\x07\xA1\x20", 6));
    const int programs[] = {0, 33, 48, 24, 80, 56, 73, 0};
    const int channels[] = {0, 1, 2, 3, 4, 5, 6, 9};
    for (int i = 0; i < 8; ++i) ev(0, std::string(1, char(0xC0 | channels[i])) + char(programs[i]));
    for (int step = 0; step < 720; ++step) {
      for (int i = 0; i < 8; ++i) {
        const int note = channels[i] == 9 ? 36 + (step % 4) * 2 : 48 + (step * 5 + i * 7) % 24;
        ev(0, std::string(1, char(0x90 | channels[i])) + char(note) + "\x50");
        if (i == 2 || i == 5) ev(0, std::string(1, char(0x90 | channels[i])) + char(note + 4) + "\x48");
      }
      ev(240, std::string(1, char(0x80)) + char(48 + (step * 5) % 24) + '\0');
      for (int i = 1; i < 8; ++i) {
        const int note = channels[i] == 9 ? 36 + (step % 4) * 2 : 48 + (step * 5 + i * 7) % 24;
        ev(0, std::string(1, char(0x80 | channels[i])) + char(note) + '\0');
        if (i == 2 || i == 5) ev(0, std::string(1, char(0x80 | channels[i])) + char(note + 4) + '\0');
      }
    }
    ev(0, std::string("\xFF\x2F\x00", 3));
    const uint32_t n = uint32_t(t.size());
    const std::string p = Folder() + "song.mid";
    std::ofstream(p, std::ios::binary) << std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xE0", 14) << "MTrk" << char(n >> 24)
                                       << char(n >> 16) << char(n >> 8) << char(n) << t;
    return p;
  }();
  return path;
}

const std::string& Wave() {
  static const std::string path = [] {
    const std::string p = Folder() + "TMP/source.wav";
    if (!fs::exists(p))
      std::system(("ffmpeg -nostdin -v error -y -f lavfi -i 'sine=frequency=440:duration=180:sample_rate=44100' "
                   "-af 'aeval=val(0)*0.5|val(0)*0.4' -ac 2 '" + p + "'").c_str());
    return p;
  }();
  return path;
}

void BM_MidiRenderAgainstFluidsynth(benchmark::State& state) {
  const std::string ref = Folder() + "fluid.wav";
  double ours = 0, tool = 0;
  std::vector<float> block(512 * 2);
  for (auto _ : state) {
    const double start = tb::bench::ProcessSeconds();
    tb::synth::MidiFileRender render;
    if (!render.Open(Song(), {tb::synth::kDefaultSoundFont})) {
      state.SkipWithError("no render");
      return;
    }
    while (render.Render(block.data(), 512) > 0) benchmark::DoNotOptimize(block.data());
    ours += tb::bench::ProcessSeconds() - start;
    tool += tb::bench::CommandRun("fluidsynth -ni -q -F '" + ref + "' -T wav -r 44100 " +
                                  std::string(tb::synth::kDefaultSoundFont) + " '" + Song() + "' >/dev/null 2>&1")
                .first;
  }
  fs::remove(ref);
  state.counters["ours_cpu_s"] = ours / double(state.iterations());
  state.counters["fluidsynth_cpu_s"] = tool / double(state.iterations());
  state.counters["fluidsynth_ratio"] = ours / tool;
}
BENCHMARK(BM_MidiRenderAgainstFluidsynth)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Mp3EncodingAgainstLame(benchmark::State& state) {
  const std::string target = Folder() + "TMP/ours.mp3", toolTarget = Folder() + "TMP/lame.mp3";
  const int32_t quality = tb::bench::Quality128();
  double ours = 0, tool = 0;
  for (auto _ : state) {
    std::string failure;
    const double seconds = tb::bench::ConverterCpuSeconds(Wave(), target, quality, Folder(), &failure);
    if (seconds < 0) {
      state.SkipWithError(failure.c_str());
      return;
    }
    ours += seconds;
    tool += tb::bench::CommandRun("lame --quiet -b 128 '" + Wave() + "' '" + toolTarget + "'").first;
  }
  fs::remove(target);
  fs::remove(toolTarget);
  state.counters["ours_cpu_s"] = ours / double(state.iterations());
  state.counters["lame_cpu_s"] = tool / double(state.iterations());
  state.counters["lame_ratio"] = ours / tool;
}
BENCHMARK(BM_Mp3EncodingAgainstLame)->Unit(benchmark::kMillisecond)->Iterations(3);

// A render of ours into target with the key two semitones up and the tempo 20 % faster
// (false: it failed) against the rubberband program on the same file.
void AgainstRubberband(benchmark::State& state, const std::string& target, const std::function<bool()>& render) {
  const std::string toolTarget = Folder() + "TMP/rubberband.wav";
  double ours = 0, tool = 0;
  for (auto _ : state) {
    const double start = tb::bench::ProcessSeconds();
    if (!render()) {
      state.SkipWithError("no export");
      return;
    }
    ours += tb::bench::ProcessSeconds() - start;
    tool += tb::bench::CommandRun("rubberband -q -p 2 -T 1.2 '" + Wave() + "' '" + toolTarget + "' >/dev/null 2>&1").first;
  }
  fs::remove(target);
  fs::remove(toolTarget);
  state.counters["ours_cpu_s"] = ours / double(state.iterations());
  state.counters["rubberband_cpu_s"] = tool / double(state.iterations());
  state.counters["rubberband_ratio"] = ours / tool;
}

void BM_KeyAndTempoExportAgainstRubberband(benchmark::State& state) {
  const std::string target = Folder() + "TMP/export.wav";
  tb::audioctl::AudioControl ctl;
  ctl.ForceNullOutput(true);
  ctl.Initialise(21, 0, 0, 0, -1, 0);
  AgainstRubberband(state, target, [&] {
    if (ctl.Load(0, Wave()) != 0) return false;
    ctl.Player(0)->SetPitchSemitones(2);
    ctl.Player(0)->SetTempoPercent(20);
    if (ctl.ExportToWav(0, target, 0, -1) != 0) return false;
    while (ctl.ExportBusy()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return true;
  });
}
BENCHMARK(BM_KeyAndTempoExportAgainstRubberband)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SongExportKeyAndTempoAgainstRubberband(benchmark::State& state) {
  const std::string target = Folder() + "TMP/song_export.wav";
  tb::soundedit::SoundEditor editor(Folder() + "TMP", nullptr);
  AgainstRubberband(state, target, [&] {
    using tb::soundedit::kDone;
    return editor.Load(Wave()) == kDone && editor.ChangeTempo(0, -1, 20, 2) == kDone &&
           editor.SaveWav(44100, 2, 0, -1, target) == kDone;
  });
}
BENCHMARK(BM_SongExportKeyAndTempoAgainstRubberband)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return tb::bench::RunBenchmarks(argc, argv); }
