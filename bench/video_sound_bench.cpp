// The sound of a 3-minute video written as a WAV file by the extraction against the ffmpeg
// tool writing the same WAV ("ffmpeg_ratio", processor time of each, at most 1.2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/bench_main.h"
#include "bench/tool_run.h"
#include "platform/audioctl/video_object.h"

namespace {

// Made on the first call and kept in the temp folder for later runs. Only the path's existence is
// tested, so a changed command takes effect once the old file is deleted.
const std::string& Clip() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "tb_video_sound_bench.mp4").string();
    if (!std::filesystem::exists(p))
      std::system(("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=320x240:rate=25:duration=180 "
                   "-f lavfi -i sine=frequency=440:duration=180:sample_rate=44100 -ac 2 -c:v libx264 -preset "
                   "ultrafast -c:a aac -b:a 192k -shortest '" + p + "'").c_str());
    return p;
  }();
  return path;
}

void BM_ExtractSoundAgainstFfmpeg(benchmark::State& state) {
  const std::string folder = std::filesystem::temp_directory_path().string();
  const std::string toolTarget = folder + "/tb_video_sound_bench_tool.wav";
  double ours = 0, tool = 0;
  for (auto _ : state) {
    tb::audioctl::VideoObject video(folder);
    // This clock covers every thread of our process but no child process, so sound written on
    // another thread is counted and the tool's work is not.
    const double start = tb::bench::ProcessSeconds();
    video.Load(Clip());
    video.StartSoundWriting();
    while (video.WrittenPath().empty() && video.Failure().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ours += tb::bench::ProcessSeconds() - start;
    // The wait ends on a path or on a failure, so an empty path here means there is a failure text
    // to show.
    if (video.WrittenPath().empty()) {
      state.SkipWithError(video.Failure().c_str());
      return;
    }
    // Removed outside the timed span. The tool's file may stay between rounds, as -y overwrites
    // it.
    std::filesystem::remove(video.WrittenPath());
    tool += tb::bench::ToolRun("-y -i '" + Clip() + "' -vn -c:a pcm_s16le '" + toolTarget + "'").first;
  }
  std::filesystem::remove(toolTarget);
  state.counters["ours_cpu_s"] = ours / double(state.iterations());
  state.counters["ffmpeg_cpu_s"] = tool / double(state.iterations());
  // Both are sums over the same rounds, so the count cancels out: 6 s of ours against 5 s of the
  // tool gives 1.2.
  state.counters["ffmpeg_ratio"] = ours / tool;
}
BENCHMARK(BM_ExtractSoundAgainstFfmpeg)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return tb::bench::RunBenchmarks(argc, argv); }
