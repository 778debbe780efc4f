#include "videolib/ffplayer.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <QTest>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>

#include "testing/temp_folder.h"
#include "testing/timers_due.h"
#include "videolib/clips_test_support.h"
#include "videolib/ffmpeg_binding.h"
#include "videolib/ffplayer_api.h"
#include "videolib/video_renderer.h"

namespace tffplayer {
namespace {

using testing::Clips;
using testing::TestSink;

constexpr int kWait = 30000;

class Player : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(InitPlayer(""), 1); }
  void TearDown() override { FFPlayer_Shutdown(); }
  static std::string H264() { return Clips::Get().Make("h264.mp4", "-c:v libx264 -pix_fmt yuv420p -g 12 -c:a aac"); }
};

bool SameImage(const QImage& a, const QImage& b) {
  return a.size() == b.size() && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

TEST(FramePlacement, BufferSizeFollowsTheInternalResolution) {
  struct Case {
    int videoW, videoH, res, windowW, windowH;
    QSize want;
  } cases[] = {
      {1920, 1080, 1024, 0, 0, {1024, 576}}, {640, 480, 1024, 0, 0, {640, 480}},  {480, 640, 1024, 0, 0, {270, 360}},
      {1920, 1080, -1, 800, 600, {800, 450}}, {1920, 1080, -1, 0, 0, {1920, 1080}}, {1920, 1080, 0, 800, 600, {1920, 1080}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RenderSize(c.videoW, c.videoH, c.res, c.windowW, c.windowH), c.want) << c.videoW << "x" << c.videoH << " res " << c.res;
}

TEST(FramePlacement, KeepRatioLetterboxesElseFills) {
  EXPECT_EQ(PictureRect(1600, 900, 1024, 576, true), QRect(0, 0, 1600, 900));
  EXPECT_EQ(PictureRect(800, 800, 1024, 576, true), QRect(0, 175, 800, 450));
  EXPECT_EQ(PictureRect(800, 800, 1024, 576, false), QRect(0, 0, 800, 800));
}

TEST(PlayerBinding, WithoutFFmpegOrWithAFunctionMissingNothingRuns) {
  tb::testing::TempFolder folder;
  // A library of FFmpeg's name that holds none of its functions.
  std::filesystem::copy_file(TFF_EMPTY_LIBRARY, folder.Path("libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR)));
  EXPECT_EQ(InitPlayer(folder.path()), 0);
  TestSink sink(320, 240);
  EXPECT_EQ(FFPlayer_Load("/nowhere.mp4", sink.Window(), nullptr, 1), 0);
  EXPECT_EQ(FFPlayer_GetState(), 0);
  EXPECT_EQ(FFPlayer_GetSpeed(), 1.0);
  EXPECT_EQ(FFPlayer_GetPosition(), 0.0);
  EXPECT_EQ(FFPlayer_GetCaptureBitmap(), nullptr);
  FFPlayer_Play();
  FFPlayer_SetAutoDraw(1, 0, 0, 0);
  EXPECT_EQ(RedrawTimerPeriod(), 0);
  // The libraries of the system bind, and a second init keeps what the first made.
  EXPECT_EQ(InitPlayer(""), 1);
  FFPlayer_SetSpeed(0.5);
  EXPECT_EQ(InitPlayer(""), 1);
  EXPECT_EQ(FFPlayer_GetSpeed(), 0.5);
  FFPlayer_Shutdown();
  FFPlayer_Shutdown();
  EXPECT_EQ(FFPlayer_GetSpeed(), 1.0);
}

TEST_F(Player, RedrawPeriodFollowsTheFrameRate) {
  TestSink sink(320, 240);
  FFPlayer_SetAutoDraw(1, 0, 0, 0);
  EXPECT_EQ(RedrawTimerPeriod(), 16);
  for (auto [fps, period] : {std::pair{5, 100}, {1000, 16}, {-3, 100}, {40, 25}, {24, 41}}) {
    FFPlayer_SetMaxFps(fps);
    EXPECT_EQ(RedrawTimerPeriod(), period) << fps;
  }
  FFPlayer_SetAutoDraw(0, 0, 0, 0);
  EXPECT_EQ(RedrawTimerPeriod(), 41) << "a running timer keeps running";
  FFPlayer_SetMaxFps(0);
  EXPECT_EQ(RedrawTimerPeriod(), 0);
  FFPlayer_SetMaxFps(30);
  FFPlayer_SetAutoDraw(1, 0, 0, 0);
  EXPECT_EQ(InitPlayer(""), 1);
  FFPlayer_SetMaxFps(30);
  EXPECT_EQ(RedrawTimerPeriod(), 33);
}

TEST_F(Player, FramesAreFFmpegsAtItsTimes) {
  for (const char* name : {"h264.mp4", "mpeg2.mpg", "mpeg4.avi", "clip.flv", "wmv2.wmv"}) {
    const std::string options = std::string(name) == "h264.mp4"    ? "-c:v libx264 -pix_fmt yuv420p -g 12 -c:a aac"
                                : std::string(name) == "mpeg2.mpg" ? "-c:v mpeg2video -c:a mp2"
                                : std::string(name) == "mpeg4.avi" ? "-c:v mpeg4 -c:a mp3"
                                : std::string(name) == "clip.flv"  ? "-c:v flv -c:a mp3 -ar 44100"
                                                                   : "-c:v wmv2 -c:a wmav2";
    const std::string clip = Clips::Get().Make(name, options);
    const auto want = testing::ReferenceFrames(clip, 320, 240);
    const auto times = testing::FrameTimes(clip);
    ASSERT_GE(want.size(), 40u) << name;
    ASSERT_EQ(want.size(), times.size()) << name;
    TestSink sink(320, 240);
    FFPlayer_SetInternalResolution(0);
    FFPlayer_SetMaxFps(0);  // every frame drawn by the decoding thread
    ASSERT_EQ(FFPlayer_Load(clip.c_str(), sink.Window(), nullptr, 1), 1);
    FFPlayer_SetAutoDraw(1, 0, 0, 0);
    ASSERT_TRUE(QTest::qWaitFor([] { return FFPlayer_GetState() == FFPLAYER_IDLE; }, kWait)) << name;
    const auto shown = sink.TakeShown();
    ASSERT_GE(shown.size(), want.size() / 4) << name << ": frames more than 50 ms late are left out, not most";
    for (const auto& s : shown) {
      auto at = std::find_if(times.begin(), times.end(), [&](double t) { return std::abs(t - s.position) < 0.001; });
      ASSERT_NE(at, times.end()) << name << " drew a frame at " << s.position;
      EXPECT_EQ(s.rect, QRect(0, 0, 320, 240));
      EXPECT_TRUE(SameImage(s.picture, want[size_t(at - times.begin())])) << name << " frame at " << s.position;
    }
  }
}

// Each frame's picture is scaled before it is due, for the window's size then: a window resized
// meanwhile still gets every picture at the size of the place it is drawn in, by the decoding
// thread's draws and by the timer's.
TEST_F(Player, AWindowResizedWhileFramesWaitGetsPicturesOfItsNewSize) {
  const std::string clip = H264();
  for (const int fps : {0, 60}) {
    TestSink sink(320, 240);
    FFPlayer_SetInternalResolution(0);
    FFPlayer_SetMaxFps(fps);
    FFPlayer_SetLoop(1);
    ASSERT_EQ(FFPlayer_Load(clip.c_str(), sink.Window(), nullptr, 1), 1);
    FFPlayer_SetAutoDraw(1, 0, 0, 0);
    for (const QSize size : {QSize(640, 240), QSize(160, 120), QSize(250, 250), QSize(320, 240)}) {
      sink.Resize(size.width(), size.height());
      const size_t from = sink.Count();
      ASSERT_TRUE(QTest::qWaitFor([&] { return sink.Count() > from + 3; }, kWait)) << fps;
      const QRect place = PictureRect(size.width(), size.height(), 320, 240, true);
      EXPECT_EQ(sink.Last().rect, place) << fps;
    }
    FFPlayer_Stop();
    for (const auto& s : sink.TakeShown()) {
      if (!s.picture.isNull()) {
        EXPECT_EQ(s.picture.size(), s.rect.size()) << fps << " at " << s.position;
      }
    }
    FFPlayer_SetLoop(0);
    ASSERT_TRUE(QTest::qWaitFor([] { return FFPlayer_GetState() == FFPLAYER_IDLE; }, kWait));
  }
}

TEST_F(Player, StatesFromLoadToTheEnd) {
  // Long enough that a test thread held back for seconds by a loaded machine still pauses it
  // playing; its end is reached by a seek.
  const std::string clip = Clips::Get().Make("long.mp4", "-c:v libx264 -pix_fmt yuv420p -g 12 -c:a aac", "160x120", 25, 20.0);
  TestSink sink(160, 120);
  ASSERT_EQ(FFPlayer_Load(clip.c_str(), sink.Window(), nullptr, 0), 1);
  EXPECT_EQ(FFPlayer_GetState(), FFPLAYER_IDLE);
  EXPECT_EQ(FFPlayer_GetPosition(), 0.0);
  FFPlayer_SetAutoDraw(1, 0, 0, 0);
  FFPlayer_Play();
  EXPECT_EQ(FFPlayer_GetState(), FFPLAYER_PLAYING);
  ASSERT_TRUE(QTest::qWaitFor([] { return FFPlayer_GetPosition() > 0.2; }, kWait));
  EXPECT_NEAR(FFPlayer_GetDuration(), 20.0, 0.1);
  FFPlayer_Pause();
  EXPECT_EQ(FFPlayer_GetState(), FFPLAYER_PAUSED);
  const double paused = FFPlayer_GetPosition();
  // Five frames of the clip: a player that played on would have shown some of them by now.
  ASSERT_TRUE(tb::testing::TimersDueWithinFired(5 * 40));
  EXPECT_LE(FFPlayer_GetPosition() - paused, 0.05);
  FFPlayer_Resume();
  EXPECT_EQ(FFPlayer_GetState(), FFPLAYER_PLAYING);
  FFPlayer_Stop();
  EXPECT_EQ(FFPlayer_GetState(), FFPLAYER_STOPPED);
  EXPECT_TRUE(sink.Last().picture.isNull()) << "a stop paints the window black";
  ASSERT_TRUE(QTest::qWaitFor([] { return FFPlayer_GetState() == FFPLAYER_IDLE; }, kWait));
  // Played to its end without looping: idle, and the windows keep their last picture.
  FFPlayer_Play();
  FFPlayer_Seek(19.0);
  ASSERT_TRUE(QTest::qWaitFor([] { return FFPlayer_GetState() == FFPLAYER_IDLE; }, kWait));
  EXPECT_GT(FFPlayer_GetPosition(), 19.8);
  const size_t drawn = sink.Count();
  FFPlayer_DrawFrame(sink.Window(), nullptr, 0, 0);
  EXPECT_EQ(sink.Count(), drawn) << "no frame buffer once the file is closed";
}

TEST_F(Player, LoopingPlaysOnAndLoadLeavesTheOldFileFirst) {
  const std::string clip = Clips::Get().Make("short.mp4", "-c:v libx264 -pix_fmt yuv420p -c:a aac", "160x120", 25, 0.5);
  TestSink sink(160, 120);
  FFPlayer_SetLoop(1);
  ASSERT_EQ(FFPlayer_Load(clip.c_str(), sink.Window(), nullptr, 1), 1);
  FFPlayer_SetLoop(1);
  FFPlayer_SetMaxFps(0);
  FFPlayer_SetAutoDraw(1, 0, 0, 0);
  double last = 0;
  int wraps = 0;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    const double now = FFPlayer_GetPosition();
    if (now + 0.2 < last) ++wraps;
    last = now;
    return wraps >= 2;
  }, kWait));
  EXPECT_EQ(FFPlayer_GetState(), FFPLAYER_PLAYING);
  // A slow clip in the middle of a long wait: the load returns once that file is left.
  FFPlayer_SetSpeed(0.25);
  FFPlayer_ReAlign(8000);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(FFPlayer_Load(H264().c_str(), sink.Window(), nullptr, 1), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the frame wait ends at the load";
  FFPlayer_SetLoop(0);
  ASSERT_TRUE(QTest::qWaitFor([] { return FFPlayer_GetPosition() > 1.0; }, kWait));
  EXPECT_EQ(FFPlayer_GetDuration() > 1.9, true) << "the new file plays, not the old one";
}

TEST_F(Player, SeekWhilePausedShowsOneFrameThere) {
  // Every frame a key frame: a seek lands on any frame, and the decoder starts there.
  const std::string clip = Clips::Get().Make("intra.avi", "-c:v mpeg4 -g 1 -c:a mp3");
  TestSink sink(320, 240);
  FFPlayer_SetMaxFps(0);
  ASSERT_EQ(FFPlayer_Load(clip.c_str(), sink.Window(), nullptr, 1), 1);
  FFPlayer_SetAutoDraw(1, 0, 0, 0);
  ASSERT_TRUE(QTest::qWaitFor([] { return FFPlayer_GetPosition() > 0.1; }, kWait));
  FFPlayer_Pause();
  FFPlayer_Seek(1.5);
  // A frame in flight at the pause may land first: the seek's frame is the one at its target.
  ASSERT_TRUE(QTest::qWaitFor([&] { return sink.Count() > 0 && std::abs(sink.Last().position - 1.5) < 0.05; }, kWait));
  EXPECT_EQ(FFPlayer_GetState(), FFPLAYER_PAUSED);
  FFPlayer_Resume();
  ASSERT_TRUE(QTest::qWaitFor([] { return FFPlayer_GetPosition() > 1.7; }, kWait));
}

// The frames decoded ahead of a seek, and the one waiting for its time, belong to the place
// left: none of them is shown once the seek is asked for.
TEST_F(Player, ASeekShowsNothingOfThePlaceLeft) {
  const std::string clip = Clips::Get().Make("intra.avi", "-c:v mpeg4 -g 1 -c:a mp3");
  TestSink sink(320, 240);
  FFPlayer_SetMaxFps(0);
  ASSERT_EQ(FFPlayer_Load(clip.c_str(), sink.Window(), nullptr, 1), 1);
  FFPlayer_SetAutoDraw(1, 0, 0, 0);
  ASSERT_TRUE(QTest::qWaitFor([] { return FFPlayer_GetPosition() > 0.2; }, kWait));
  FFPlayer_Seek(1.5);
  const size_t before = sink.Count();
  ASSERT_TRUE(QTest::qWaitFor([] { return FFPlayer_GetPosition() > 1.7; }, kWait));
  const size_t total = sink.Count();
  const auto shown = sink.TakeShown();
  ASSERT_GT(total, before);
  ASSERT_GE(shown.size(), total - before);
  for (size_t i = shown.size() - (total - before); i < shown.size(); ++i)
    EXPECT_GE(shown[i].position, 1.5 - 0.05) << "a frame of the place left";
}

// Frames are never shown before they are due: slower speeds and positive realignments stretch
// the time from the first frame to the last.
TEST_F(Player, SpeedAndRealignPaceTheFrames) {
  const std::string clip = Clips::Get().Make("second.mp4", "-c:v libx264 -pix_fmt yuv420p -c:a aac", "160x120", 25, 1.0);
  struct Case {
    double speed;
    int realign;
    double atLeastSeconds;
  } cases[] = {{0.5, 0, 1.9}, {1.0, 600, 1.5}};
  for (const Case& c : cases) {
    TestSink sink(160, 120);
    FFPlayer_SetMaxFps(0);
    ASSERT_EQ(FFPlayer_Load(clip.c_str(), sink.Window(), nullptr, 1), 1);
    FFPlayer_SetAutoDraw(1, 0, 0, 0);
    FFPlayer_SetSpeed(c.speed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.Count() > 0; }, kWait));
    const auto first = std::chrono::steady_clock::now();
    FFPlayer_ReAlign(c.realign);
    ASSERT_TRUE(QTest::qWaitFor([] { return FFPlayer_GetState() == FFPLAYER_IDLE; }, kWait));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count();
    EXPECT_GE(took, c.atLeastSeconds) << "speed " << c.speed << " realign " << c.realign;
  }
  FFPlayer_SetSpeed(0.1);
  EXPECT_EQ(FFPlayer_GetSpeed(), 0.25);
  FFPlayer_SetSpeed(5);
  EXPECT_EQ(FFPlayer_GetSpeed(), 2.0);
}

TEST_F(Player, AFileWithoutAPictureItCanShowFallsBackToIdle) {
  tb::testing::TempFolder folder;
  const std::string wav = folder.Path("tone.wav");
  testing::Run("ffmpeg -nostdin -v error -f lavfi -i sine=duration=1 '" + wav + "'");
  // An AVI cut after its headers: a video stream whose pixel format nobody learnt, which the
  // scaler would abort the process on.
  const std::string avi = folder.Path("headers.avi");
  testing::Run("ffmpeg -nostdin -v error -f lavfi -i testsrc=size=16x16:rate=1 -t 1 -c:v mjpeg '" + avi + "'");
  {
    std::string bytes;
    std::ifstream in(avi, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    const size_t movi = bytes.find("movi");
    ASSERT_NE(movi, std::string::npos);
    std::ofstream(avi, std::ios::binary | std::ios::trunc) << bytes.substr(0, movi + 4);
  }
  TestSink sink(320, 240);
  for (const std::string& path : {wav, folder.Path("missing.mp4"), avi}) {
    // The open runs on the decoder's thread: by now it may have failed already.
    ASSERT_EQ(FFPlayer_Load(path.c_str(), sink.Window(), nullptr, 1), 1);
    ASSERT_TRUE(QTest::qWaitFor([] { return FFPlayer_GetState() == FFPLAYER_IDLE; }, kWait)) << path;
    EXPECT_EQ(FFPlayer_GetDuration(), 0.0);
  }
  EXPECT_EQ(sink.Count(), 0u);
}

TEST_F(Player, TimerDrawsBothWindowsAndCapturesWhatOneShows) {
  const std::string clip = H264();
  TestSink big(640, 240), small(160, 120);
  FFPlayer_SetInternalResolution(0);
  ASSERT_EQ(FFPlayer_Load(clip.c_str(), big.Window(), small.Window(), 1), 1);
  FFPlayer_SetAutoDraw(1, 1, 0, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return big.Count() > 2 && small.Count() > 2; }, kWait));
  EXPECT_EQ(big.Last().rect, QRect(160, 0, 320, 240)) << "letterboxed in the wide window";
  EXPECT_EQ(small.Last().rect, QRect(0, 0, 160, 120));
  FFPlayer_Pause();
  FFPlayer_CaptureNextFrame();
  FFPlayer_DrawFrame(big.Window(), nullptr, 0, 0);
  const QImage* capture = FFPlayer_GetCaptureBitmap();
  ASSERT_NE(capture, nullptr);
  ASSERT_EQ(capture->size(), QSize(640, 240));
  EXPECT_TRUE(SameImage(capture->copy(160, 0, 320, 240), big.Last().picture));
  EXPECT_EQ(capture->pixel(10, 10), qRgb(0, 0, 0));
  FFPlayer_DrawFrame(small.Window(), nullptr, 0, 0);
  EXPECT_EQ(FFPlayer_GetCaptureBitmap(), capture) << "the capture lives until the next request";
}

// The sound's clock as a test runs it: standing, or running at a speed from a position.
class TestClock {
 public:
  TestClock() {
    clock_.host = this;
    clock_.positionMs = [](FFPlayerClock* c) {
      auto* self = static_cast<TestClock*>(c->host);
      ++self->asked_;
      return self->Ms();
    };
  }
  // How often the player has read the clock.
  int Asked() const { return asked_.load(); }
  double Ms() {
    std::lock_guard lock(mutex_);
    if (speed_ == 0) return fromMs_;
    return fromMs_ + speed_ * std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since_).count();
  }
  void Run(double fromMs, double speed) {
    std::lock_guard lock(mutex_);
    fromMs_ = fromMs;
    speed_ = speed;
    since_ = std::chrono::steady_clock::now();
  }
  FFPlayerClock* Get() { return &clock_; }
  // A test that ends early leaves the player asking no clock that is gone.
  ~TestClock() { FFPlayer_SetClock(nullptr); }

 private:
  FFPlayerClock clock_{};
  std::mutex mutex_;
  double fromMs_ = -1, speed_ = 0;
  std::chrono::steady_clock::time_point since_;
  std::atomic<int> asked_{0};
};

// The real-time priority of the calling thread, 0 at normal priority.
int RealtimePriority() {
  int policy = 0;
  sched_param param{};
  pthread_getschedparam(pthread_self(), &policy, &param);
  return policy == SCHED_FIFO || policy == SCHED_RR ? param.sched_priority : 0;
}

// A window that notes each frame's time, the clock when it was handed over and the priority
// of the thread that handed it.
class ClockSink {
 public:
  struct Shown {
    double frameMs, clockMs;
    int realtimePriority;
  };
  ClockSink(TestClock& clock) : clock_(clock) {
    sink_.magic = FFPLAYER_SINK_MAGIC;
    sink_.host = this;
    sink_.clientSize = [](FFPlayerSink*, int* w, int* h) {
      *w = 160;
      *h = 120;
    };
    sink_.present = [](FFPlayerSink* s, const QImage*, int, int, int, int) {
      auto* self = static_cast<ClockSink*>(s->host);
      const Shown shown{FFPlayer_GetPosition() * 1000.0, self->clock_.Ms(), RealtimePriority()};
      std::lock_guard lock(self->mutex_);
      self->shown_.push_back(shown);
    };
  }
  ~ClockSink() { FFPlayer_SetHwnds(nullptr, nullptr); }
  FFPlayerSink* Window() { return &sink_; }
  std::vector<Shown> Take() {
    std::lock_guard lock(mutex_);
    return std::move(shown_);
  }

 private:
  TestClock& clock_;
  FFPlayerSink sink_{};
  std::mutex mutex_;
  std::vector<Shown> shown_;
};

double MedianLateness(const std::vector<ClockSink::Shown>& shown, double leadMs) {
  std::vector<double> late;
  for (const auto& s : shown) late.push_back(s.clockMs + leadMs - s.frameMs);
  std::sort(late.begin(), late.end());
  return late.empty() ? 1e9 : late[late.size() / 2];
}

std::string FourSeconds() {
  return Clips::Get().Make("four.mp4", "-c:v libx264 -pix_fmt yuv420p -g 200 -c:a aac", "160x120", 25, 4.0);
}

// The four-second clip loaded to be drawn into `sink`, its pictures following `clock`.
void LoadFollowing(TestClock& clock, ClockSink& sink) {
  FFPlayer_SetMaxFps(0);
  ASSERT_EQ(FFPlayer_Load(FourSeconds().c_str(), sink.Window(), nullptr, 0), 1);
  FFPlayer_SetClock(clock.Get());
  FFPlayer_SetAutoDraw(1, 0, 0, 0);
}

// The same, played on `clock` running from 0 at normal speed, until half a second of it has
// shown.
void PlayOnTheClock(TestClock& clock, ClockSink& sink) {
  ASSERT_NO_FATAL_FAILURE(LoadFollowing(clock, sink));
  clock.Run(0, 1);
  FFPlayer_Play();
  ASSERT_TRUE(QTest::qWaitFor([] { return FFPlayer_GetPosition() > 0.5; }, kWait));
}

// Where the system lets the process schedule in real time, the frames due on the sound's
// clock are shown by a real-time thread, below the sound output's (25) and the MIDI clock's
// (20): busy cores then do not make them late.
TEST_F(Player, FramesAreShownInRealTimeWhereTheSystemGrantsIt) {
  const bool granted = std::async(std::launch::async, [] {
    sched_param param{};
    param.sched_priority = 1;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
  }).get();
  if (!granted) GTEST_SKIP() << "the system grants this process no real-time scheduling";
  TestClock clock;
  ClockSink sink(clock);
  ASSERT_NO_FATAL_FAILURE(PlayOnTheClock(clock, sink));
  const auto shown = sink.Take();
  ASSERT_FALSE(shown.empty());
  for (const auto& s : shown) {
    EXPECT_GT(s.realtimePriority, 0) << "frame at " << s.frameMs;
    EXPECT_LT(s.realtimePriority, 20) << "frame at " << s.frameMs;
  }
  FFPlayer_SetClock(nullptr);
}

// At double speed against the sound's clock: no frame shows before the clock reaches it, they
// show about when it does, a realignment sets the lead the host measured on the same clock,
// and a clock that jumps ahead has the frames between dropped.
TEST_F(Player, FramesFollowTheSoundsClock) {
  constexpr double kFrameMs = 40, kSpeed = 2;
  // Rounding of the frame wait: a frame within 2 ms of its time is shown at once.
  constexpr double kEarlyMs = 2 * kSpeed + 1;
  const std::string clip = FourSeconds();
  TestClock clock;
  ClockSink sink(clock);
  FFPlayer_SetMaxFps(0);
  ASSERT_EQ(FFPlayer_Load(clip.c_str(), sink.Window(), nullptr, 0), 1);
  FFPlayer_SetSpeed(kSpeed);
  FFPlayer_SetClock(clock.Get());
  FFPlayer_SetAutoDraw(1, 0, 0, 0);
  clock.Run(0, kSpeed);
  FFPlayer_Play();
  auto noneEarly = [&](const std::vector<ClockSink::Shown>& shown, double leadMs) {
    for (const auto& s : shown) EXPECT_LE(s.frameMs, s.clockMs + leadMs + kEarlyMs) << "clock at " << s.clockMs;
  };

  ASSERT_TRUE(QTest::qWaitFor([] { return FFPlayer_GetPosition() > 1.0; }, kWait));
  auto shown = sink.Take();
  // A loaded machine drops the frames it decodes late: a few shown are enough to judge when.
  ASSERT_GE(shown.size(), 3u);
  noneEarly(shown, 0);
  EXPECT_LT(MedianLateness(shown, 0), kFrameMs);

  // The host asks for a lead of 200 ms ("Delayed").
  const double videoMs = std::floor(FFPlayer_GetPosition() * 1000);
  FFPlayer_ReAlign(int(videoMs - std::floor(clock.Ms()) - 200));
  ASSERT_TRUE(QTest::qWaitFor([] { return FFPlayer_GetPosition() > 2.0; }, kWait));
  shown = sink.Take();
  ASSERT_GE(shown.size(), 3u);
  shown.erase(shown.begin());  // the frame that was due when the lead changed
  noneEarly(shown, 200);
  EXPECT_LT(MedianLateness(shown, 200), kFrameMs);

  // 800 ms of the sound skipped: the 20 frames between are not shown, bar the odd one that
  // keeps the picture moving.
  const double from = clock.Ms();
  clock.Run(from + 800, kSpeed);
  ASSERT_TRUE(QTest::qWaitFor([&] { return FFPlayer_GetPosition() * 1000 > from + 1000 + 200; }, kWait));
  shown = sink.Take();
  const auto between = std::count_if(shown.begin(), shown.end(), [&](const ClockSink::Shown& s) {
    return s.frameMs > from + 200 + kFrameMs && s.frameMs < from + 800 + 200 - kFrameMs;
  });
  EXPECT_LE(between, 4);
  noneEarly(shown, 200);

  // A clock that stands holds the picture at its frame.
  const double stand = clock.Ms();
  clock.Run(stand, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return FFPlayer_GetPosition() * 1000 > stand + 200; }, kWait));
  sink.Take();
  const double held = FFPlayer_GetPosition();
  clock.Run(stand, kSpeed);
  ASSERT_TRUE(QTest::qWaitFor([] { return FFPlayer_GetState() == FFPLAYER_IDLE; }, kWait));
  shown = sink.Take();
  ASSERT_FALSE(shown.empty());
  noneEarly(shown, 200);
  EXPECT_GE(shown.front().frameMs, held * 1000 - 1) << "the frame held is shown once the clock moves on";
  FFPlayer_SetClock(nullptr);
}

// The sound is heard only a while after the play was asked, as an output's buffers make it
// start: the first picture shows at once and stands, and the frames after it follow the sound
// from its start, none ahead of it.
TEST_F(Player, ThePictureWaitsForItsSoundToStart) {
  TestClock clock;
  ClockSink sink(clock);
  ASSERT_NO_FATAL_FAILURE(LoadFollowing(clock, sink));
  FFPlayer_Play();
  std::vector<ClockSink::Shown> first;
  ASSERT_TRUE(QTest::qWaitFor([&] { return !(first = sink.Take()).empty(); }, kWait));
  // The sound starts late, once the picture has looked for it a good many times: well
  // within what the picture waits for.
  const int asked = clock.Asked();
  ASSERT_TRUE(QTest::qWaitFor([&] { return clock.Asked() >= asked + 50; }, kWait));
  clock.Run(0, 1);
  ASSERT_TRUE(QTest::qWaitFor([] { return FFPlayer_GetPosition() > 1.0; }, kWait));
  auto shown = sink.Take();
  shown.insert(shown.begin(), first.begin(), first.end());
  ASSERT_GE(shown.size(), 10u);
  EXPECT_EQ(shown.front().frameMs, 0);
  EXPECT_LT(shown.front().clockMs, 0) << "the first picture waits for nothing";
  shown.erase(shown.begin());
  for (const auto& s : shown) {
    EXPECT_GE(s.clockMs, 0) << "frame at " << s.frameMs << " shown before its sound was heard";
    EXPECT_LE(s.frameMs, s.clockMs + 3) << "clock at " << s.clockMs;
  }
  EXPECT_LT(MedianLateness(shown, 0), 40);
  FFPlayer_SetClock(nullptr);
}

// A sound that is never heard leaves the picture to its own clock after a while.
TEST_F(Player, APictureWhoseSoundIsNeverHeardPlaysOn) {
  TestClock clock;
  ClockSink sink(clock);
  ASSERT_NO_FATAL_FAILURE(LoadFollowing(clock, sink));
  FFPlayer_Play();
  ASSERT_TRUE(QTest::qWaitFor([] { return FFPlayer_GetState() == FFPLAYER_IDLE; }, kWait));
  const auto shown = sink.Take();
  ASSERT_GE(shown.size(), 50u);
  EXPECT_GT(shown.back().frameMs, 3900);
  FFPlayer_SetClock(nullptr);
}

// A jump: the host seeks the picture ahead, and its sound gets there a moment later. The frame
// found waits for the sound, and shows as soon as the sound's clock reaches it, not when the
// clock it read before the jump would have.
TEST_F(Player, ASoughtFrameShowsOnceItsSoundGetsThere) {
  const std::string clip = Clips::Get().Make("intra.mp4", "-c:v libx264 -pix_fmt yuv420p -g 1 -c:a aac", "160x120", 25, 4.0);
  TestClock clock;
  ClockSink sink(clock);
  FFPlayer_SetMaxFps(0);
  ASSERT_EQ(FFPlayer_Load(clip.c_str(), sink.Window(), nullptr, 0), 1);
  FFPlayer_SetClock(clock.Get());
  FFPlayer_SetAutoDraw(1, 0, 0, 0);
  clock.Run(0, 1);
  FFPlayer_Play();
  ASSERT_TRUE(QTest::qWaitFor([] { return FFPlayer_GetPosition() > 0.5; }, kWait));
  const double stand = clock.Ms();
  clock.Run(stand, 0);
  // Between two frames: the position is the frame found's once that frame waits for its sound.
  FFPlayer_Seek(2.51);
  ASSERT_TRUE(QTest::qWaitFor([] {
    const double at = FFPlayer_GetPosition();
    return at > 2.4 && at < 2.6 && std::abs(at - 2.51) > 1e-3;
  }, kWait)) << "at " << FFPlayer_GetPosition();
  sink.Take();
  const auto moved = std::chrono::steady_clock::now();
  clock.Run(2500, 1);
  ASSERT_TRUE(QTest::qWaitFor([&] {
    const auto shown = sink.Take();
    return std::any_of(shown.begin(), shown.end(), [](const ClockSink::Shown& s) { return s.frameMs >= 2400; });
  }, kWait));
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - moved);
  EXPECT_LT(waited.count(), 300) << "the frame waited for the clock as it stood before the jump, "
                                 << 2500 - stand << " ms behind";
  FFPlayer_SetClock(nullptr);
}

// The host reads the position and the sound, and a frame falls due before its ReAlign: the
// lead is still the one it asked for, measured from what it read, not a frame more.
TEST_F(Player, ARealignmentMeasuresFromThePositionTheHostRead) {
  TestClock clock;
  ClockSink sink(clock);
  ASSERT_NO_FATAL_FAILURE(PlayOnTheClock(clock, sink));
  // The clock stands; with no lead the frame after the one shown waits for it.
  const double stand = clock.Ms();
  clock.Run(stand, 0);
  FFPlayer_ReAlign(int(std::floor(FFPlayer_GetPosition() * 1000) - std::floor(stand)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return FFPlayer_GetPosition() * 1000 > stand + 2; }, kWait));
  const double waiting = FFPlayer_GetPosition() * 1000;
  // Read just before that frame is due, asking for a lead of 180 ms.
  clock.Run(waiting - 5, 0);
  const double videoMs = std::floor(FFPlayer_GetPosition() * 1000);
  ASSERT_EQ(videoMs, std::floor(waiting));
  const int ms = int(videoMs - std::floor(clock.Ms()) - 180);
  // The frame falls due and the next one is taken before the realignment; another thread
  // watches for it, as this one reads nothing between its reading and its ReAlign.
  std::atomic<bool> taken{false};
  std::thread watch([&] {
    for (auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWait);
         !taken && std::chrono::steady_clock::now() < until;)
      taken = FFPlayer_GetPosition() * 1000 > waiting + 1;
  });
  clock.Run(waiting, 0);
  watch.join();
  ASSERT_TRUE(taken);
  sink.Take();
  FFPlayer_ReAlign(ms);
  clock.Run(waiting, 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return FFPlayer_GetPosition() * 1000 > waiting + 600; }, kWait));
  const auto shown = sink.Take();
  ASSERT_GE(shown.size(), 5u);
  for (const auto& s : shown) EXPECT_LE(s.frameMs, s.clockMs + 180 + 3) << "clock at " << s.clockMs;
  EXPECT_LT(MedianLateness(shown, 180), 40);
  FFPlayer_SetClock(nullptr);
}

}  // namespace
}  // namespace tffplayer
