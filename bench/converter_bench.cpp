// A 3-minute stereo MP3 source turned into MP3 at 128 kbit/s by the converter's run against
// the ffmpeg tool's libmp3lame at the same rate ("ffmpeg_ratio", processor time of each, at
// most 1.2).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_main.h"
#include "bench/converter_run.h"

namespace {

namespace fs = std::filesystem;

const std::string& Folder() {
  static const std::string folder = [] {
    const fs::path f = fs::temp_directory_path() / "tb_converter_bench";
    fs::create_directories(f / "TMP");
    return f.string() + "/";
  }();
  return folder;
}

const std::string& Source() {
  static const std::string path = [] {
    const std::string p = Folder() + "TMP/source.mp3";
    if (!fs::exists(p))
      std::system(("ffmpeg -nostdin -v error -y -f lavfi -i sine=frequency=440:duration=180:sample_rate=44100 -ac 2 "
                   "-c:a libmp3lame -b:a 192k '" + p + "'").c_str());
    return p;
  }();
  return path;
}

void BM_ConvertToMp3AgainstFfmpeg(benchmark::State& state) {
  const std::string target = Folder() + "TMP/ours.mp3", toolTarget = Folder() + "TMP/tool.mp3";
  const int32_t quality = tb::bench::Quality128();
  state.SetLabel(tb::converter::Mp3Options(quality));
  double ours = 0, tool = 0;
  for (auto _ : state) {
    std::string failure;
    const double seconds = tb::bench::ConverterCpuSeconds(Source(), target, quality, Folder(), &failure);
    if (seconds < 0) {
      state.SkipWithError(failure.c_str());
      return;
    }
    ours += seconds;
    tool += tb::bench::ToolRun("-y -i '" + Source() + "' -c:a libmp3lame -b:a 128k '" + toolTarget + "'").first;
  }
  fs::remove(target);
  fs::remove(toolTarget);
  state.counters["ours_cpu_s"] = ours / double(state.iterations());
  state.counters["ffmpeg_cpu_s"] = tool / double(state.iterations());
  state.counters["ffmpeg_ratio"] = ours / tool;
}
BENCHMARK(BM_ConvertToMp3AgainstFfmpeg)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return tb::bench::RunBenchmarks(argc, argv); }
