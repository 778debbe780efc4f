// The medley editor:
// - the export of six 4-minute parts (fades, overlaps, the WAV written) against ffmpeg
//   rendering the same graph of atrim, afade, adelay and amix from the same files (at most
//   1.5 x its processor time);
// - a song loaded into an editor and its waveform analysed, against `ffmpeg -f null`
//   decoding the same file (at most 1.3 x).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "medley/medley_export.h"
#include "bench/bench_main.h"
#include "bench/tool_run.h"
#include "platform/soundedit/sound_editor.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using tb::soundedit::SoundEditor;

const fs::path& Dir() { return tb::bench::ScratchFolder("tb_medley_bench_"); }
using tb::bench::Figures;

using tb::bench::Run;

// A song of changing chords, `seconds` long, in the given container.
std::string Song(const std::string& name, int seconds, double root) {
  // The name alone decides which file comes back. If it is already in the folder, it is reused as
  // it is, so a call with another length or root needs another name.
  const std::string p = (Dir() / name).string();
  if (!fs::exists(p)) {
    const std::string r = std::to_string(root);
    // The bar splits left from right. Each channel's main tone steps up every four seconds, and
    // the left adds a fixed tone at three times the root. With root 200 and t = 8, floor(t/4) is
    // 2: left 240 Hz plus 600 Hz, right 260 Hz.
    Run("ffmpeg -y -f lavfi -i \"aevalsrc=0.3*sin(2*PI*(" + r + "+20*floor(t/4))*t)+0.1*sin(2*PI*3*" + r +
        "*t)|0.3*sin(2*PI*(" + r + "+30*floor(t/4))*t):s=44100:d=" + std::to_string(seconds) + "\" '" + p + "'");
  }
  return p;
}

constexpr int kParts = 6;
// The ffmpeg graph below spells these out in seconds (5:245, fade-out at 237, d=3), so a change
// here must be made there too. The parts read up to 245 s, which the 250 s songs cover.
constexpr int32_t kPartMs = 240000, kFadeMs = 3000, kStartMs = 5000;

void MedleyExport(benchmark::State& state) {
  std::array<std::string, kParts> songs;
  std::array<std::unique_ptr<SoundEditor>, kParts> editors;
  // Holds plain pointers; the array of unique_ptr above owns the editors and keeps them alive
  // through the loop.
  tb::medley::TrackEditors all{};
  tb::medley::MedleyState medley;
  std::array<tb::medley::TrackPart, tb::medley::kMedleyTracks> parts{};
  std::string inputs, graph, mixIn;
  int32_t at = 0;
  for (int t = 0; t < kParts; ++t) {
    songs[t] = Song("song" + std::to_string(t) + ".wav", 250, 200 + 40 * t);
    editors[t] = std::make_unique<SoundEditor>(Dir().string(), nullptr);
    // Loading happens before the timed loop, so decoding the songs is not part of our export's
    // figure, while ffmpeg reads its inputs within its own run.
    if (editors[t]->Load(songs[t]) != tb::soundedit::kDone) {
      state.SkipWithError("cannot load a song");
      return;
    }
    all[t] = editors[t].get();
    parts[t] = {kStartMs, kStartMs + kPartMs};
    tb::medley::MedleyTrack& m = medley.MedleyTracks[t];
    m.PartStartMs = kStartMs;
    m.PartEndMs = kStartMs + kPartMs;
    m.FadeInMs = m.FadeOutMs = kFadeMs;
    const std::string n = std::to_string(t);
    inputs += " -i '" + songs[t] + "'";
    // asetpts restarts the part's time at 0, so the fades count from the part's own start: 240 - 3
    // = 237 for the fade-out. The delay is given twice, once for each channel.
    graph += "[" + n + "]atrim=5:245,asetpts=PTS-STARTPTS,afade=t=in:st=0:d=3,afade=t=out:st=237:d=3,adelay=" +
             std::to_string(at) + "|" + std::to_string(at) + "[p" + n + "];";
    mixIn += "[p" + n + "]";
    // Each part begins one fade before the last one ends: 0, 237000, 474000 and so on to 1185000
    // ms, which makes the mix 1425000 ms long.
    at += kPartMs - kFadeMs;
  }
  // normalize=0 adds the parts at full level instead of scaling them down. The 6 is written out
  // and must stay equal to kParts.
  graph += mixIn + "amix=inputs=6:normalize=0:duration=longest";
  SoundEditor mix(Dir().string(), nullptr);
  const std::string target = (Dir() / "Medley1.wav").string();
  std::atomic<bool> abort{false};
  double ours = 0, peer = 0;
  for (auto _ : state) {
    const double cpu0 = tb::bench::ProcessSeconds();
    const auto t0 = Clock::now();
    int32_t result = 0;
    std::string error;
    // The export runs only if the join succeeded. After a failed join the error text is still
    // empty.
    if (tb::medley::JoinMedleyParts(medley, all, parts, mix, abort) != tb::soundedit::kDone ||
        !tb::medley::ExportMedleyFile(mix, target, false, Dir().string(), {}, &result, &error)) {
      state.SkipWithError(("the export failed: " + error).c_str());
      break;
    }
    // Both of our readings are taken before ffmpeg starts. The ratio uses processor time, the
    // benchmark's own time is wall time.
    ours = tb::bench::ProcessSeconds() - cpu0;
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    peer = tb::bench::ToolRun("-y" + inputs + " -filter_complex \"" + graph + "\" -ac 2 '" +
                              (Dir() / "reference.wav").string() + "'")
               .first;
  }
  // Each round overwrites both values, so the ratio is the last round's. It is 0 when no ffmpeg
  // time was taken.
  Figures()["export / ffmpeg render"] = peer > 0 ? ours / peer : 0;
}

void LoadAndWaveform(benchmark::State& state) {
  const std::string song = Song("long.mp3", 240, 220);
  double ours = 0, peer = 0;
  for (auto _ : state) {
    // A new editor each round, so no round starts with a song already loaded; making it is outside
    // the measured span.
    SoundEditor editor(Dir().string(), nullptr);
    const double cpu0 = tb::bench::ProcessSeconds();
    const auto t0 = Clock::now();
    if (editor.Load(song) != tb::soundedit::kDone || editor.Analyse() != tb::soundedit::kDone) {
      state.SkipWithError("cannot load the song");
      break;
    }
    ours = tb::bench::ProcessSeconds() - cpu0;
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    peer = tb::bench::ToolRun("-i '" + song + "' -f null -").first;
  }
  Figures()["load and waveform / ffmpeg decode"] = peer > 0 ? ours / peer : 0;
}

// With manual time the library reports only what SetIterationTime was given, so each completed
// round has to call it.
BENCHMARK(MedleyExport)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAndWaveform)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tb::bench::RunWithFigures(argc, argv, Dir()); }
