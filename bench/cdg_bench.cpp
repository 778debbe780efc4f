// A 4-minute CD+G song: our player decoding it on every 40 ms display tick and drawing each
// new frame into a picture, against FFmpeg's CD+G decoder turning the same file into its frames, in the same
// run. "ffmpeg_ratio" is our time over FFmpeg's, both the thread's processor time, so that other
// work on a loaded machine counts on neither side.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <QImage>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_main.h"
#include "karaoke/cdg_player.h"
#include "karaoke/cdg_test_support.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"

namespace {

constexpr int kSongSeconds = 240;
constexpr int kTickMs = 40;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

const std::string& SongFile() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "tb_cdg_bench.cdg").string();
    const std::string bytes = tb::karaoke::testing::BusyCdg(kSongSeconds).Text();
    std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return p;
  }();
  return path;
}

double OursSeconds() {
  const double start = ThreadSeconds();
  tb::karaoke::CdgPlayer& cdg = tb::karaoke::CdgFile();
  cdg.OpenCdgFile(SongFile());
  int64_t sum = 0;
  uint64_t drawn = 0;
  for (int32_t t = 0; t <= kSongSeconds * 1000; t += kTickMs) {
    cdg.RenderCdgToTime(t);
    // As the main window does: a picture only for a new frame.
    if (cdg.FrameNumber() == drawn) continue;
    drawn = cdg.FrameNumber();
    const QImage frame(cdg.ShownFrame().data(), cdg.ShownWidth(), cdg.ShownHeight(), cdg.ShownWidth() * 4,
                       QImage::Format_RGB32);
    sum += frame.copy().pixel(150, 120);
  }
  cdg.CloseCdgFile();
  benchmark::DoNotOptimize(sum);
  return ThreadSeconds() - start;
}

double FfmpegSeconds() {
  const double start = ThreadSeconds();
  std::ifstream in(SongFile(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_CDGRAPHICS);
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  avcodec_open2(ctx, codec, nullptr);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  int64_t frames = 0;
  for (size_t at = 0; at + 24 <= bytes.size(); at += 24) {
    av_new_packet(packet, 24);
    std::copy_n(bytes.data() + at, 24, packet->data);
    avcodec_send_packet(ctx, packet);
    av_packet_unref(packet);
    while (avcodec_receive_frame(ctx, frame) == 0) {
      ++frames;
      av_frame_unref(frame);
    }
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&ctx);
  benchmark::DoNotOptimize(frames);
  return ThreadSeconds() - start;
}

void BM_CdgSongAgainstFfmpeg(benchmark::State& state) {
  tb::testing::UseDefaultSettings();
  double ours = 0, ffmpeg = 0;
  for (auto _ : state) {
    ours += OursSeconds();
    ffmpeg += FfmpegSeconds();
  }
  state.counters["ours_s"] = ours / double(state.iterations());
  state.counters["ffmpeg_s"] = ffmpeg / double(state.iterations());
  state.counters["ffmpeg_ratio"] = ours / ffmpeg;
}
BENCHMARK(BM_CdgSongAgainstFfmpeg)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return tb::bench::RunBenchmarks(argc, argv); }
