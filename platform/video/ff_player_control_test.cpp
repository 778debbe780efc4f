/*
 * Drives the control against a table of fake library functions, which log what was asked and hold
 * a state and position the tests set by hand. The fixture puts that table in place of the real
 * library before each test and takes it away afterwards. Pictures are pushed through the sink the
 * control passed to the load, as the library would do it, and are then looked for in the fake
 * window and in the control's kept frame. Files are still measured by the real decoder, so the
 * opens need a real clip.
 */
#include "platform/video/ff_player_control.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/video/tff_player_library.h"
#include "testing/temp_folder.h"
#include "videolib/clips_test_support.h"

namespace tb::video {
namespace {

// The library as a table: a state the test sets and what the control asked of it.
struct FakeLibrary {
  std::vector<std::string> calls;
  FFPlayerSink* hwnd1 = nullptr;
  int state = FFPLAYER_IDLE;
  double position = 0;
  // Entries SetUp does not fill stay null, so a control that began to use another export needs it
  // added there.
  TffPlayerExports table;
};
// The table holds plain function pointers, so its lambdas can capture nothing and reach the
// current test's library through this pointer.
FakeLibrary* fake = nullptr;

// A window of a fixed size that keeps where it was drawn.
struct Window {
  FFPlayerSink sink{FFPLAYER_SINK_MAGIC, this, &Size, &Draw};
  int presents = 0;
  // The frame test's pixel positions rest on this size of 100 x 50.
  static void Size(FFPlayerSink*, int* w, int* h) { *w = 100, *h = 50; }
  static void Draw(FFPlayerSink* s, const QImage*, int, int, int, int) { static_cast<Window*>(s->host)->presents++; }
};

class FfPlayerControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = &lib_;
    TffPlayerExports& t = lib_.table;
    t.FFPlayer_Init = [] { return 1; };
    // Keeps the sink it was given, through which a test can later ask for the size and draw.
    t.FFPlayer_Load = [](const char*, FFPlayerSink* a, FFPlayerSink*, int autoplay) {
      fake->hwnd1 = a;
      fake->calls.push_back("Load " + std::to_string(autoplay));
      return 1;
    };
    t.FFPlayer_SetKeepRatio = [](int) {};
    t.FFPlayer_SetAutoDraw = [](int, int, int, int) {};
    // Logged in hundredths, cut to a whole number: 1.25 becomes "Speed 125".
    t.FFPlayer_SetSpeed = [](double s) { fake->calls.push_back("Speed " + std::to_string(int(s * 100))); };
    t.FFPlayer_Play = [] {
      fake->calls.push_back("Play");
      fake->state = FFPLAYER_PLAYING;
    };
    t.FFPlayer_Pause = [] { fake->state = FFPLAYER_PAUSED; };
    t.FFPlayer_Stop = [] {
      fake->calls.push_back("Stop");
      fake->state = FFPLAYER_IDLE;
    };
    t.FFPlayer_SetHwnds = [](FFPlayerSink* a, FFPlayerSink*) { fake->hwnd1 = a; };
    // Logged in milliseconds: 1.5 seconds becomes "Seek 1500".
    t.FFPlayer_Seek = [](double s) { fake->calls.push_back("Seek " + std::to_string(int(s * 1000))); };
    t.FFPlayer_GetState = [] { return fake->state; };
    t.FFPlayer_GetPosition = [] { return fake->position; };
    SetTffPlayer(&lib_.table);
    control_.SetStateEvent([this](int32_t s) { events_.push_back(s); });
  }
  void TearDown() override {
    // The order matters: closing an open video calls Stop and SetHwnds, which need both the table
    // and the fake pointer still in place.
    control_.Close();
    SetTffPlayer(nullptr);
    fake = nullptr;
  }
  static std::string Clip() { return tffplayer::testing::Clips::Get().Make("ff160x120.mp4", "-c:v libx264 -pix_fmt yuv420p", "160x120", 25, 1.0); }

  FakeLibrary lib_;
  Window window_;
  FfPlayerControl control_;
  std::vector<int32_t> events_;
  tb::testing::TempFolder testing_folder_{"ff_control"};
};

TEST(SpeedOfVideoFilter, ReadsTheSetptsFactorOrRefusesTheText) {
  // The last case starts well but does not end in "*PTS", so a chain of filters is refused as a
  // whole.
  const struct {
    const char* filter;
    double speed;
  } cases[] = {
      {"", 1.0},           {"  ", 1.0},         {" setpts=0.8*PTS", 1.25}, {"setpts=2*PTS ", 0.5},
      {"setpts=0*PTS", 0}, {"setpts=-1*PTS", 0}, {"setpts=x*PTS", 0},      {"setpts=*PTS", 0},
      {"scale=2:2", 0},    {"setpts=2*PTS,scale=2:2", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(SpeedOfVideoFilter(c.filter), c.speed) << '"' << c.filter << '"';
}

TEST_F(FfPlayerControlTest, OpensWithTheFiltersSpeedAndRefusesWhatItCannotShow) {
  control_.SetVideoFilter(" setpts=0.8*PTS");
  ASSERT_TRUE(control_.Open(Clip(), &window_.sink)) << control_.ErrorText();
  EXPECT_EQ(lib_.calls, (std::vector<std::string>{"Load 0", "Speed 125"})) << "the speed after the load, which resets it";
  // Open but never played counts as stopped, not ended, though the fake library is idle in both
  // cases.
  EXPECT_EQ(control_.PlayState(), FfPlayerControl::kStopped);

  const std::string notVideo = testing_folder_.Path("song.mp4");
  std::ofstream(notVideo) << "not a video";
  control_.SetVideoFilter("");
  EXPECT_FALSE(control_.Open(notVideo, &window_.sink));
  EXPECT_NE(control_.ErrorText().find(notVideo), std::string::npos) << control_.ErrorText();
  // The refused open had already closed the clip opened above.
  EXPECT_EQ(control_.PlayState(), FfPlayerControl::kNoVideo);
  control_.SetVideoFilter("hflip");
  EXPECT_FALSE(control_.Open(Clip(), &window_.sink));
  EXPECT_EQ(control_.ErrorText(), "unsupported video filter 'hflip'");
  // Nothing open: play and pause reach no library.
  lib_.calls.clear();
  control_.Play();
  // An open video would have logged a seek here; a closed one returns before asking for the state.
  control_.Seek(1000);
  EXPECT_TRUE(lib_.calls.empty());
}

TEST_F(FfPlayerControlTest, StatesFollowThePlayerAndTheEndedClipPlaysAgainOnASeek) {
  ASSERT_TRUE(control_.Open(Clip(), &window_.sink));
  // This first reading already gives an event, since the control starts out having reported
  // kNoVideo and now finds kStopped.
  control_.WatchState();
  control_.Play();
  control_.WatchState();
  control_.WatchState();  // no change, no event
  control_.Pause();
  control_.WatchState();
  EXPECT_TRUE(control_.Paused());
  control_.Play();
  control_.WatchState();
  fake->state = FFPLAYER_IDLE;  // the library idles at the clip's end by itself
  control_.WatchState();
  // Six readings give five events, as the repeated one while playing is silent.
  EXPECT_EQ(events_, (std::vector<int32_t>{FfPlayerControl::kStopped, FfPlayerControl::kPlaying, FfPlayerControl::kPaused,
                                           FfPlayerControl::kPlaying, FfPlayerControl::kEnded}));
  lib_.calls.clear();
  control_.Seek(0);
  EXPECT_EQ(lib_.calls, (std::vector<std::string>{"Play"})) << "from its start";
  // The seek before set the fake playing again, so the end has to be staged a second time.
  fake->state = FFPLAYER_IDLE;
  control_.Seek(1'500'000);
  EXPECT_EQ(lib_.calls, (std::vector<std::string>{"Play", "Play", "Seek 1500"}));
  fake->position = 2.5;
  EXPECT_EQ(control_.PositionMicros(), 2'500'000);
  control_.Close();
  control_.WatchState();
  EXPECT_EQ(events_.back(), FfPlayerControl::kNoVideo);
  EXPECT_EQ(lib_.hwnd1, nullptr) << "the library lets the window go";
  EXPECT_EQ(control_.PositionMicros(), 0);
}

// Each picture goes to the window and, with black around it, into the frame the control hands.
TEST_F(FfPlayerControlTest, HandsEachFrameAsTheWholeWindow) {
  int notices = 0;
  control_.SetFrameNotice([&] { ++notices; });
  EXPECT_TRUE(control_.CurrentFrame().isNull());
  ASSERT_TRUE(control_.Open(Clip(), &window_.sink));
  // This is the control's own sink, not the window's; drawing through it runs the control's
  // Present.
  FFPlayerSink* sink = lib_.hwnd1;
  ASSERT_NE(sink, nullptr);
  int w = 0, h = 0;
  sink->clientSize(sink, &w, &h);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 50);
  // At x = 30 and 40 wide, the picture covers columns 30 to 69 of 100, so the samples at 10 and 90
  // fall in the black bars and the one at 50 in the picture.
  QImage picture(40, 50, QImage::Format_RGB32);
  picture.fill(Qt::red);
  sink->present(sink, &picture, 30, 0, 40, 50);
  EXPECT_EQ(window_.presents, 1);
  EXPECT_EQ(notices, 1);
  const QImage frame = control_.CurrentFrame();
  ASSERT_EQ(frame.size(), QSize(100, 50));
  EXPECT_EQ(frame.pixelColor(10, 25), QColor(Qt::black));
  EXPECT_EQ(frame.pixelColor(50, 25), QColor(Qt::red));
  EXPECT_EQ(frame.pixelColor(90, 25), QColor(Qt::black));
  // Without a picture the window is still called, which makes the second present, and the kept
  // frame stays all black.
  sink->present(sink, nullptr, 0, 0, 0, 0);
  EXPECT_EQ(control_.CurrentFrame().pixelColor(50, 25), QColor(Qt::black)) << "a black picture";
  control_.Close();
  // The count stays at 2 because Close cleared the window, at which Present returns before drawing
  // or keeping anything.
  sink->present(sink, &picture, 30, 0, 40, 50);
  EXPECT_EQ(window_.presents, 2) << "a closed control draws nowhere";
  EXPECT_TRUE(control_.CurrentFrame().isNull());
}

}  // namespace
}  // namespace tb::video
