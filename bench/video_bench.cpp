// The video library on a 1080p H.264 clip: decoding, scaling and handing over every frame
// against the ffmpeg tool doing the same into "-f null" ("ffmpeg_ratio", processor time of each
// process); and the time from a load to the first picture against the Part's 300 ms plus twice
// the tool's time to its first frame ("first_picture_budget_ratio", at most 1); and the drift
// of the picture from its sound over a 30-minute song, realigned every 5 s of the song as the
// display tick does ("drift_frames", at most 1).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QGuiApplication>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_main.h"
#include "bench/tool_run.h"
#include "videolib/ffplayer.h"
#include "videolib/ffplayer_api.h"

namespace {

constexpr const char* kDecodeOptions = "-skip_loop_filter nokey -idct simple";

const std::string& Clip() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "tb_video_bench_1080p.mp4").string();
    if (!std::filesystem::exists(p))
      std::system(("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=25:duration=20 "
                   "-c:v libx264 -preset veryfast -pix_fmt yuv420p '" + p + "'").c_str());
    return p;
  }();
  return path;
}

// A window of the default internal resolution's size that only counts what it is handed.
struct CountingSink {
  CountingSink() {
    sink.magic = FFPLAYER_SINK_MAGIC;
    sink.host = this;
    sink.clientSize = [](FFPlayerSink*, int* w, int* h) {
      *w = 1024;
      *h = 576;
    };
    sink.present = [](FFPlayerSink* s, const QImage*, int, int, int, int) { ++static_cast<CountingSink*>(s->host)->frames; };
  }
  FFPlayerSink sink{};
  std::atomic<int> frames{0};
};

bool Bound(benchmark::State& state) {
  if (tffplayer::InitPlayer("") == 1) return true;
  state.SkipWithError("FFmpeg cannot be bound");
  return false;
}

// Every frame drawn on the decoding thread.
void PlayInto(CountingSink& window) {
  FFPlayer_SetMaxFps(0);
  FFPlayer_Load(Clip().c_str(), &window.sink, nullptr, 1);
  FFPlayer_SetAutoDraw(1, 0, 0, 0);
}

void WaitIdle() {
  while (FFPlayer_GetState() != FFPLAYER_IDLE) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void BM_Decode1080pAgainstFfmpeg(benchmark::State& state) {
  if (!Bound(state)) return;
  double ours = 0, tool = 0;
  for (auto _ : state) {
    CountingSink window;
    const double start = tb::bench::ProcessSeconds();
    PlayInto(window);
    FFPlayer_ReAlign(-1000000000);  // as fast as it decodes
    WaitIdle();
    ours += tb::bench::ProcessSeconds() - start;
    FFPlayer_SetHwnds(nullptr, nullptr);
    tool += tb::bench::ToolRun(std::string(kDecodeOptions) + " -i '" + Clip() +
                    "' -an -sws_flags neighbor -vf scale=1024:576 -pix_fmt bgr24 -f null -").first;
  }
  state.counters["ours_cpu_s"] = ours / double(state.iterations());
  state.counters["ffmpeg_cpu_s"] = tool / double(state.iterations());
  state.counters["ffmpeg_ratio"] = ours / tool;
}
BENCHMARK(BM_Decode1080pAgainstFfmpeg)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadToFirstPicture(benchmark::State& state) {
  if (!Bound(state)) return;
  double ours = 0, tool = 0;
  for (auto _ : state) {
    CountingSink window;
    const auto start = std::chrono::steady_clock::now();
    PlayInto(window);
    while (window.frames == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    FFPlayer_Stop();
    FFPlayer_SetHwnds(nullptr, nullptr);
    tool += tb::bench::ToolRun(std::string(kDecodeOptions) + " -i '" + Clip() + "' -an -frames:v 1 -f null -").second;
  }
  const double n = double(state.iterations());
  state.counters["ours_ms"] = 1000 * ours / n;
  state.counters["ffmpeg_first_frame_ms"] = 1000 * tool / n;
  state.counters["first_picture_budget_ratio"] = (ours / n) / (0.3 + 2 * tool / n);
}
BENCHMARK(BM_LoadToFirstPicture)->Unit(benchmark::kMillisecond)->Iterations(5);

// A 30-minute song at the library's highest speed: the sound's position is the wall clock at
// that speed since the first picture. Every 5 s of the song the picture's offset from it is
// read and handed back to the library, as the display tick realigns it.
void BM_DriftOver30Minutes(benchmark::State& state) {
  if (!Bound(state)) return;
  constexpr double kSongSeconds = 30 * 60, kSpeed = 2.0, kFrameMs = 40, kRealignSeconds = 5;
  static const std::string clip = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "tb_video_bench_30min.mp4").string();
    if (!std::filesystem::exists(p))
      std::system(("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=160x120:rate=25:duration=" +
                   std::to_string(int(kSongSeconds)) + " -c:v libx264 -preset ultrafast -pix_fmt yuv420p '" + p + "'").c_str());
    return p;
  }();
  double worst = 0, last = 0;
  std::vector<double> offsets;
  for (auto _ : state) {
    CountingSink window;
    FFPlayer_SetMaxFps(0);
    FFPlayer_Load(clip.c_str(), &window.sink, nullptr, 0);
    FFPlayer_SetSpeed(kSpeed);
    FFPlayer_SetAutoDraw(1, 0, 0, 0);
    FFPlayer_Play();
    while (window.frames == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto start = std::chrono::steady_clock::now();
    for (int n = 1; double(n) * kRealignSeconds < kSongSeconds - 1; ++n) {
      std::this_thread::sleep_until(start + std::chrono::duration<double>(n * kRealignSeconds / kSpeed));
      const double soundMs = 1000 * kSpeed * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const double offset = std::floor(FFPlayer_GetPosition() * 1000) - soundMs;
      worst = std::max(worst, std::abs(offset));
      offsets.push_back(std::abs(offset));
      last = offset;
      // The library shifts its clock in its own milliseconds: at this speed a song millisecond
      // is half of one.
      FFPlayer_ReAlign(int(std::lround(offset / kSpeed)));
    }
    FFPlayer_Stop();
    FFPlayer_SetHwnds(nullptr, nullptr);
  }
  std::sort(offsets.begin(), offsets.end());
  state.counters["median_offset_ms"] = offsets.empty() ? 0 : offsets[offsets.size() / 2];
  state.counters["p99_offset_ms"] = offsets.empty() ? 0 : offsets[offsets.size() * 99 / 100];
  state.counters["beyond_a_frame"] = double(offsets.end() - std::upper_bound(offsets.begin(), offsets.end(), kFrameMs));
  state.counters["realigns"] = double(offsets.size());
  state.counters["worst_offset_ms"] = worst;
  state.counters["last_offset_ms"] = last;
  state.counters["drift_frames"] = worst / kFrameMs;
}
BENCHMARK(BM_DriftOver30Minutes)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const int rc = tb::bench::RunBenchmarks(argc, argv);
  FFPlayer_Shutdown();
  return rc;
}
