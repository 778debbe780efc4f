// The video library on a 1080p H.264 clip: decoding, scaling and handing over every frame
// against the ffmpeg tool doing the same into "-f null" ("ffmpeg_ratio", processor time of each
// process); and the time from a load to the first picture against the Part's 300 ms plus twice
// the tool's time to its first frame ("first_picture_budget_ratio", at most 1); and the
// picture's offset from its sound at double speed with every core busy, on film footage small,
// at 720p and at 1080p ("worst_of_a_frame", against one frame, below 1).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QGuiApplication>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_main.h"
#include "bench/busy_cores.h"
#include "bench/tool_run.h"
#include "platform/audio/audio_stream.h"
#include "platform/audio/played_clock.h"
#include "platform/audioctl/audio_player.h"
#include "platform/timers/realtime_priority.h"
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

// The program's device output renders in real time where the system grants it (at 25, as
// the sound servers' threads do); the bench's null output renders from a thread of its own,
// which this source, silent, raises the same way at its first block, so that the sound's
// clock marks its blocks on time as the program's does.
class RealtimeOutput final : public tb::audio::MixSource {
 public:
  void Render(float*, int) noexcept override {
    if (!asked_) tb::timers::MakeThreadRealtime(25);
    asked_ = true;
  }

 private:
  bool asked_ = false;  // the output's thread only
};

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

// Film footage (fetched once from a Debian package by scripts/fetch-corpus) looped to
// `seconds`, scaled to `size` ("WxH") at 25 frames a second and coded as H.264 as a video
// song is, with a 440 Hz tone for its sound; empty when the footage could not be fetched.
std::string FootageClip(const std::string& size, int seconds) {
  namespace fs = std::filesystem;
  const fs::path clip = fs::temp_directory_path() / ("tb_video_bench_footage_" + size + "_" + std::to_string(seconds) + "s.mp4");
  if (fs::exists(clip)) return clip.string();
  FILE* fetch = ::popen(TB_SOURCE_DIR "/scripts/fetch-corpus --footage", "r");
  if (!fetch) return {};
  char line[4096] = {};
  const bool read = std::fgets(line, sizeof line, fetch) != nullptr;
  if (::pclose(fetch) != 0 || !read) return {};
  std::string cache(line);
  while (!cache.empty() && (cache.back() == '\n' || cache.back() == '\r')) cache.pop_back();
  const fs::path footage = fs::path(cache) / "Megamind.avi";
  if (!fs::exists(footage)) return {};
  std::string scale = size;
  scale[scale.find('x')] = ':';
  const fs::path part = clip.string() + ".part.mp4";
  const std::string command = "ffmpeg -nostdin -v error -y -stream_loop -1 -i '" + footage.string() +
                              "' -f lavfi -i sine=frequency=440:sample_rate=44100 -t " + std::to_string(seconds) +
                              " -map 0:v -map 1:a -vf scale=" + scale + ",fps=25 -c:v libx264 -preset veryfast -g 250"
                              " -pix_fmt yuv420p -ac 2 -c:a aac '" + part.string() + "'";
  if (std::system(command.c_str()) != 0) return {};
  fs::rename(part, clip);
  return clip.string();
}

// A song at the library's highest speed with every core busy, its picture of `size` (a
// window's "WxH") scaled at the default internal resolution, from film footage. Its sound plays on an audio
// player of ours on the real-time null output; the picture follows that player's heard clock,
// drawn by the decoding thread. Each picture handed to the window from the first one is
// measured against the sound heard at that moment; a picture a whole frame (40 ms of the clip)
// or more off its sound, measured to the fraction of a millisecond, fails the case. Every 5 s
// of the song the picture's lead is read on the same clock and handed back, as the display tick
// realigns it. The position read names the frame readied for the moment to come, so a picture
// on time leads its sound by up to one frame at a reading: what a reading lies outside that
// span is how late (the frame named already due) or early (more than a frame ahead) the picture
// is, and half a frame of it fails the case, which a picture a frame late reaches in half its
// frame's readings. The offsets before the first realignment are also shown apart
// ("start_worst_offset_ms"). The song is 3 minutes (90 s at this speed);
// TB_VIDEO_BENCH_MINUTES=30 plays the 30-minute song.
void BM_PictureAgainstItsSound(benchmark::State& state, const std::string& size) {
  if (!Bound(state)) return;
  constexpr double kSpeed = 2.0, kFrameMs = 40, kRealignMs = 5000;
  const char* minutes = std::getenv("TB_VIDEO_BENCH_MINUTES");
  const int songSeconds = 60 * (minutes && std::atoi(minutes) > 0 ? std::atoi(minutes) : 3);
  const std::string clip = FootageClip(size, songSeconds);
  if (clip.empty()) {
    state.SkipWithError("the film footage could not be fetched or coded");
    return;
  }
  std::vector<double> shown, start, realigns, leads;
  for (auto _ : state) {
    tb::audio::AudioStream output;
    output.OpenNull(512, true);
    RealtimeOutput realtime;
    output.AddSource(&realtime);
    tb::audioctl::AudioPlayer sound;
    if (!sound.Load(clip)) {
      state.SkipWithError("the clip's sound does not open");
      return;
    }
    output.AddSource(&sound);
    const auto heard = sound.Played();
    struct Clock {
      FFPlayerClock clock{};
      std::shared_ptr<const tb::audio::PlayedClock> heard;
    } clock;
    clock.heard = heard;
    clock.clock.host = &clock;
    clock.clock.positionMs = [](FFPlayerClock* c) { return static_cast<Clock*>(c->host)->heard->HeardMs(0); };
    struct Window {
      FFPlayerSink sink{};
      const tb::audio::PlayedClock* heard;
      std::mutex mutex;
      bool realigned = false;
      std::vector<double> start, offsets;  // before the first realignment, and after it
      int width = 0, height = 0;
    } window;
    std::sscanf(size.c_str(), "%dx%d", &window.width, &window.height);
    window.heard = heard.get();
    window.sink.magic = FFPLAYER_SINK_MAGIC;
    window.sink.host = &window;
    window.sink.clientSize = [](FFPlayerSink* s, int* w, int* h) {
      *w = static_cast<Window*>(s->host)->width;
      *h = static_cast<Window*>(s->host)->height;
    };
    window.sink.present = [](FFPlayerSink* s, const QImage* picture, int, int, int, int) {
      auto* w = static_cast<Window*>(s->host);
      const double soundMs = w->heard->HeardMs(0);
      if (!picture || soundMs < 0) return;
      const double offset = FFPlayer_GetPosition() * 1000 - soundMs;
      std::lock_guard lock(w->mutex);
      (w->realigned ? w->offsets : w->start).push_back(std::abs(offset));
    };
    tb::bench::Load load(0);
    FFPlayer_SetMaxFps(0);
    FFPlayer_Load(clip.c_str(), &window.sink, nullptr, 0);
    FFPlayer_SetSpeed(kSpeed);
    FFPlayer_SetClock(&clock.clock);
    FFPlayer_SetAutoDraw(1, 0, 0, 0);
    sound.SetTempoPercent(100 * (kSpeed - 1));
    sound.Play();
    FFPlayer_Play();
    const double lengthMs = double(sound.LengthMs());
    for (int n = 1; n * kRealignMs < lengthMs - 500; ++n) {
      // Read at moments spread over the frame, as the display tick's fall: read just after the
      // frame changes, a picture a frame late leads its sound as little as one on time.
      const double readAt = n * kRealignMs + std::fmod(n * 13.0, kFrameMs);
      while (heard->HeardMs(0) < readAt && sound.Status() == tb::audioctl::kPlaying) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      // Measured to the fraction: a picture a whole frame off must not pass by a rounding.
      const double videoMs = FFPlayer_GetPosition() * 1000, soundMs = heard->HeardMs(0);
      const double lead = videoMs - soundMs;
      leads.push_back(lead);
      realigns.push_back(std::max({0.0, -lead, lead - kFrameMs}));
      FFPlayer_ReAlign(int(std::lround(videoMs - soundMs)));
      std::lock_guard lock(window.mutex);
      window.realigned = true;
    }
    FFPlayer_Stop();
    FFPlayer_SetClock(nullptr);
    FFPlayer_SetHwnds(nullptr, nullptr);
    sound.Stop();
    output.RemoveSource(&sound);
    output.RemoveSource(&realtime);
    std::lock_guard lock(window.mutex);
    shown.insert(shown.end(), window.start.begin(), window.start.end());
    shown.insert(shown.end(), window.offsets.begin(), window.offsets.end());
    start.insert(start.end(), window.start.begin(), window.start.end());
  }
  // A whole frame off is a frame late (or early): past the bound.
  auto beyond = [&](const std::vector<double>& v) { return double(std::count_if(v.begin(), v.end(), [&](double o) { return o >= kFrameMs; })); };
  const double worst = shown.empty() ? 0 : *std::max_element(shown.begin(), shown.end());
  state.counters["song_s"] = songSeconds;
  state.counters["pictures"] = double(shown.size());
  state.counters["worst_offset_ms"] = worst;
  state.counters["p99_offset_ms"] = tb::bench::Percentile(shown, 0.99);
  state.counters["median_offset_ms"] = tb::bench::Percentile(shown, 0.5);
  state.counters["pictures_past_a_frame"] = beyond(shown);
  state.counters["realigns"] = double(realigns.size());
  const double realignPast = double(std::count_if(realigns.begin(), realigns.end(), [&](double o) { return o >= kFrameMs / 2; }));
  state.counters["realigns_past_half_a_frame"] = realignPast;
  state.counters["worst_realign_ms"] = realigns.empty() ? 0 : *std::max_element(realigns.begin(), realigns.end());
  state.counters["realign_lead_min_ms"] = leads.empty() ? 0 : *std::min_element(leads.begin(), leads.end());
  state.counters["realign_lead_max_ms"] = leads.empty() ? 0 : *std::max_element(leads.begin(), leads.end());
  state.counters["worst_of_a_frame"] = worst / kFrameMs;
  state.counters["start_worst_offset_ms"] = start.empty() ? 0 : *std::max_element(start.begin(), start.end());
  // Printed at the end also when the case fails.
  for (const char* name : {"worst_offset_ms", "p99_offset_ms", "median_offset_ms", "pictures", "pictures_past_a_frame",
                           "realigns", "realigns_past_half_a_frame", "worst_realign_ms", "realign_lead_min_ms", "realign_lead_max_ms", "worst_of_a_frame", "start_worst_offset_ms"})
    tb::bench::Figures()["picture against its sound " + size + " " + name] = state.counters[name];
  if (shown.empty()) state.SkipWithError("no picture was shown against its sound");
  if (worst >= kFrameMs) state.SkipWithError("the picture strayed a whole frame from its sound");
  if (realignPast > 0) state.SkipWithError("a realignment found the picture half a frame or more off its frame");
}
BENCHMARK_CAPTURE(BM_PictureAgainstItsSound, small, std::string("160x90"))->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_PictureAgainstItsSound, 720p, std::string("1280x720"))->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_PictureAgainstItsSound, 1080p, std::string("1920x1080"))->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const int rc = tb::bench::RunBenchmarks(argc, argv);
  for (const auto& [name, value] : tb::bench::Figures()) std::printf("%s: %.3f\n", name.c_str(), value);
  FFPlayer_Shutdown();
  return rc;
}
