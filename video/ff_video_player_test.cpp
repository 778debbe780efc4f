/*
 * Tests the FFmpeg engine against a fake player library that logs its calls and whose state and
 * position the tests control. Two plain tests cover the 64-bit halves and the filter text. The
 * others share a fixture that installs the fake library, a logging sound control, windows and
 * recorded dialogs, and closes the video before it takes the library away. The clips are real
 * files, because a file without a picture is refused even though the fake's load succeeds. Most
 * checks compare the logged calls, so a log is cleared just before the step under test.
 */
#include "video/ff_video_player.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <fstream>
#include <mutex>

#include "audio/audio_song_state.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "platform/video/ff_player_control.h"
#include "platform/video/tff_player_library.h"
#include "settings/program_settings.h"
#include "testing/call_log.h"
#include "testing/recording_dialog_box.h"
#include "testing/registrations.h"
#include "video/video_state.h"
#include "videolib/clips_test_support.h"

namespace tb::video {
namespace {

TEST(FfVideoInt64, CarriesMicrosecondsThroughTwoHalves) {
  // These include 2^32, whose low half is 0, 180000000000, whose low half is negative as a signed
  // number, and both ends of the range.
  const int64_t values[] = {0, 1, -1, 4'294'967'296LL, 180'000'000'000LL, INT64_MIN, INT64_MAX};
  for (const int64_t v : values) {
    // Both start at 7, a value that neither half of the first case has, so a half left unwritten
    // shows.
    int32_t low = 7, high = 7;
    SplitInt64(v, &low, &high);
    EXPECT_EQ(JoinInt64(low, high), v);
    EXPECT_EQ(uint32_t(low), uint32_t(uint64_t(v) & 0xffffffffu)) << v << ": the low half first";
  }
  int32_t low = 0, high = 0;
  SplitInt64(2'500'000, &low, &high);
  EXPECT_DOUBLE_EQ(Int64MicrosToSeconds(low, high), 2.5);
}

// The factor has at most seven significant digits and no trailing zeros: 1/3 becomes 0.3333333 and
// 1/0.5 becomes 2. The leading space is part of the text.
TEST(FfVideoRateFilter, IsTheInverseRatioAsASingle) {
  const struct {
    float ratio;
    const char* filter;
  } cases[] = {{1.25f, " setpts=0.8*PTS"}, {0.5f, " setpts=2*PTS"}, {3.0f, " setpts=0.3333333*PTS"}, {0.8f, " setpts=1.25*PTS"}};
  for (const auto& c : cases) EXPECT_EQ(FfVideoRateFilter(c.ratio), c.filter) << c.ratio;
}

// The sound's player: where it was moved and paused.
class Sound : public audioctl::AudioControl {
 public:
  Sound() : AudioControl(&stream_) {}
  void Seek(int16_t player, int32_t ms) override { log.Add("Seek", player, ms); }
  void Pause(int16_t player) override { log.Add("Pause", player); }
  testing::CallLog log;

 private:
  audio::AudioStream stream_;
};

// The main window's pictures as the engine sees them.
class Windows : public VideoWindows {
 public:
  FFPlayerSink* MainPicture() override { return &sink; }
  FFPlayerSink* MonitorPicture() override { return nullptr; }
  void ShowMainPicture(bool shown) override { this->shown = shown; }
  void ShowMonitorPicture() override {}
  void LayOutMonitor() override {}
  void LayOutMainPicture() override { ++layouts; }
  // What was drawn, as the window shows it.
  QImage Drawn() {
    std::lock_guard lock(mutex);
    return drawn;
  }
  // The sink carries this object as its host, through which the static Draw finds its way back.
  FFPlayerSink sink{FFPLAYER_SINK_MAGIC, this, &Size, &Draw};
  bool shown = true;
  int layouts = 0;
  std::mutex mutex;
  QImage drawn;
  static void Size(FFPlayerSink*, int* w, int* h) { *w = 200, *h = 100; }
  static void Draw(FFPlayerSink* s, const QImage* picture, int x, int y, int w, int h) {
    auto* self = static_cast<Windows*>(s->host);
    std::lock_guard lock(self->mutex);
    // Made at the first draw, in the same 200 by 100 that Size reports.
    if (self->drawn.isNull()) self->drawn = QImage(200, 100, QImage::Format_RGB32);
    // Painted black first, so the area round a smaller picture holds nothing of the frame before,
    // and a null picture leaves it all black.
    self->drawn.fill(Qt::black);
    if (picture) QPainter(&self->drawn).drawImage(QRect(x, y, w, h), *picture);
  }
};

std::string Clip() {
  return tffplayer::testing::Clips::Get().Make("ff_clip.mp4", "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac", "320x240",
                                               25, 1.0);
}

// What the fake functions answer and record. A test makes the initialisation fail through
// initResult and brings the clip to its end through state.
struct FakeLibrary {
  int initResult = 1;
  int state = FFPLAYER_IDLE;
  double position = 0;
  testing::CallLog log;
};
// Valid from SetUp to the end of TearDown. The exports use it without a check, so nothing may call
// them outside that span.
FakeLibrary* fake = nullptr;

// The lambdas capture nothing and reach the running test's library through the global pointer.
TffPlayerExports FakeExports() {
  TffPlayerExports e;
  e.FFPlayer_Init = [] { return fake->initResult; };
  e.FFPlayer_Shutdown = [] {};
  e.FFPlayer_Load = [](const char*, FFPlayerSink*, FFPlayerSink*, int) {
    fake->log.Add("Load");
    return 1;
  };
  e.FFPlayer_SetKeepRatio = [](int) {};
  e.FFPlayer_SetAutoDraw = [](int, int, int, int) {};
  // Logged in hundredths, so a speed of 1.25 reads Speed(125).
  e.FFPlayer_SetSpeed = [](double s) { fake->log.Add("Speed", int(s * 100)); };
  e.FFPlayer_Play = [] {
    fake->log.Add("Play");
    fake->state = FFPLAYER_PLAYING;
  };
  e.FFPlayer_Pause = [] { fake->state = FFPLAYER_PAUSED; };
  e.FFPlayer_Stop = [] { fake->state = FFPLAYER_IDLE; };
  e.FFPlayer_SetHwnds = [](FFPlayerSink*, FFPlayerSink*) {};
  e.FFPlayer_Seek = [](double s) {
    fake->log.Add("Seek", int(s * 1000));
    // The position jumps at once, so the engine's wait for the picture to land ends without
    // running to its limit.
    fake->position = s;
  };
  e.FFPlayer_GetState = [] { return fake->state; };
  e.FFPlayer_GetPosition = [] { return fake->position; };
  return e;
}

class FfVideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = &library_;
    SetTffPlayer(&exports_);
    SetViz3od(&sound_);
    registrations_.Add(VideoWindowsSlot, &windows_);
    VideoState().videoSoundPlayer = 1;
    // With context_ as the receiver, Qt drops the connection when the fixture goes, and later
    // events no longer reach its counter.
    QObject::connect(&midi::Events(), &midi::MidiEvents::TimeSliderScrollEnded, &context_, [this] { ++sliderEnds_; });
  }
  void TearDown() override {
    // Closed while the library, the sound and the pointer are still in place, since the close
    // calls into the fake.
    CloseFfVideo();
    SetViz3od(nullptr);
    SetTffPlayer(nullptr);
    fake = nullptr;
  }
  FakeLibrary library_;
  TffPlayerExports exports_ = FakeExports();
  Sound sound_;
  Windows windows_;
  testing::RecordingDialogBox dialogs_;
  testing::Registrations registrations_;
  QObject context_;
  int sliderEnds_ = 0;
};

// The engine sets the rate as a filter before the open, yet it reaches the library as a speed
// after the load: a tempo of 1.25 becomes the factor 0.8 and arrives as Speed(125). A tempo of 0
// is also written back as 1.
TEST_F(FfVideoTest, OpenSetsThePictureSpeedFromTheSongsTempo) {
  const struct {
    float tempo;
    std::vector<std::string> calls;
    float tempoAfter;
  } cases[] = {
      {1.0f, {"Load()", "Speed(100)"}, 1.0f},
      {0.0f, {"Load()", "Speed(100)"}, 1.0f},  // no tempo yet is unchanged
      {1.25f, {"Load()", "Speed(125)"}, 1.25f},
  };
  for (const auto& c : cases) {
    library_.log.calls.clear();
    AudioState().TempoRatio = c.tempo;
    OpenFfVideo(Clip(), &windows_.sink);
    EXPECT_TRUE(FfVideoState().FfVideoOpen);
    EXPECT_EQ(library_.log.calls, c.calls) << c.tempo;
    EXPECT_EQ(AudioState().TempoRatio, c.tempoAfter);
  }
  // One layout for each of the three opens.
  EXPECT_EQ(windows_.layouts, 3);
  EXPECT_TRUE(dialogs_.calls.empty());
  CloseFfVideo();
  EXPECT_FALSE(windows_.shown) << "a close hides the picture";
  EXPECT_EQ(IsFfVideoPaused(), -1) << "so the pause toggle resumes";
}

TEST_F(FfVideoTest, AFileOrLibraryThatCannotOpenIsToldAndLeavesNothingOpen) {
  const std::string notVideo = tffplayer::testing::Clips::Get().Path("song.mp4");
  { std::ofstream(notVideo) << "no video"; }
  OpenFfVideo(notVideo, &windows_.sink);
  ASSERT_EQ(dialogs_.calls.size(), 1u);
  // Position 0 makes rfind a test for the prefix; the rest of the message is left open.
  EXPECT_EQ(dialogs_.calls[0].text.rfind("ffvideo media error:no picture to show in ", 0), 0u) << dialogs_.calls[0].text;
  EXPECT_FALSE(FfVideoState().FfVideoOpen);

  // A library that is not ready is initialised at the open.
  VideoState().VideoPlayerReady = false;
  library_.initResult = 0;
  OpenFfVideo(Clip(), &windows_.sink);
  ASSERT_EQ(dialogs_.calls.size(), 2u);
  EXPECT_EQ(dialogs_.calls[1].text.rfind("ffvideo Library error:", 0), 0u) << dialogs_.calls[1].text;
  EXPECT_FALSE(FfVideoState().FfVideoOpen);
  // The log spans both opens: neither the file without a picture nor the failed initialisation got
  // as far as a load.
  EXPECT_EQ(library_.log.Count("Load()"), 0);
}

// The picture leads after a seek: the sound goes where it landed, and pauses with it.
TEST_F(FfVideoTest, ASeekMovesTheSoundToThePicture) {
  struct Case {
    const char* what;
    bool open, seekMode2, paused;
    std::vector<std::string> sound;
  } cases[] = {
      {"no video", false, false, false, {"Seek(1,0)"}},
      {"no video, second seek mode", false, true, false, {}},
      {"a video", true, false, false, {"Seek(1,2000)"}},
      {"a paused video", true, false, true, {"Seek(1,2000)", "Pause(1)"}},
      {"second seek mode", true, true, false, {}},
  };
  for (const Case& c : cases) {
    // Each case starts from a closed video, whatever the one before it left open.
    CloseFfVideo();
    if (c.open) OpenFfVideo(Clip(), &windows_.sink);
    if (c.paused) PauseFfVideo();
    // Cleared after the open and the pause, so the logs hold what the seek itself causes.
    library_.log.calls.clear();
    sound_.log.calls.clear();
    // The paused case sets this flag, and it would otherwise carry over into the next one.
    TransportFlags().Paused = false;
    Settings().ffmpgmode2 = c.seekMode2;
    const int before = sliderEnds_;
    // 2000 ms reach the library as 2.0 s. The fake lands there at once, so the sound is sent to
    // 2000 as well; with no video it is sent to 0.
    SeekFfVideo(2000);
    EXPECT_EQ(sliderEnds_, before + 1) << c.what;
    EXPECT_EQ(library_.log.Count("Seek(2000)"), c.open ? 1 : 0) << c.what;
    EXPECT_EQ(sound_.log.calls, c.sound) << c.what;
    EXPECT_EQ(TransportFlags().Paused.load(), c.paused) << c.what;
  }
}

TEST_F(FfVideoTest, TheEndRewindsALoopingVideoOnly) {
  for (const bool loop : {false, true}) {
    OpenFfVideo(Clip(), &windows_.sink);
    PlayFfVideo(loop);
    // The fake has no clock, so the end is set by hand; the control reports an idle library after
    // a play as ended.
    library_.state = FFPLAYER_IDLE;  // the end of the clip
    library_.log.calls.clear();
    ASSERT_EQ(IsFfVideoPaused(), FfPlayerControl::kEnded);
    // Called directly, so the test does not depend on the watcher's timer.
    OnFfStateEvent(FfPlayerControl::kEnded);
    // The first Play was cleared from the log, so a count of 1 is the restart after the rewind.
    EXPECT_EQ(library_.log.Count("Play()"), loop ? 1 : 0) << loop;
    EXPECT_EQ(IsFfVideoPaused(), loop ? FfPlayerControl::kPlaying : FfPlayerControl::kEnded);
    CloseFfVideo();
  }
}

}  // namespace
}  // namespace tb::video
