/*
 * Tests the video graphs against a fake library table while the clips themselves are real files,
 * since opening reads their frame size. The fixture installs the table, whose functions record
 * calls in the global fake and keep the sinks they were given. Tests then play the library's part:
 * they set fake->state to steer the player and call the sinks to ask for sizes or draw. Many tests
 * clear fake->calls after opening, because loading and releasing are recorded as well.
 */
#include "platform/video/direct_show_video.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/video/tff_player_library.h"
#include "videolib/clips_test_support.h"

namespace tb::video {
namespace {

// The library as a table that records what the graphs ask of it.
struct FakeLibrary {
  std::vector<std::string> calls;
  FFPlayerSink* hwnd1 = nullptr;
  FFPlayerSink* hwnd2 = nullptr;
  int state = FFPLAYER_IDLE;
  TffPlayerExports table;
};
// The table holds plain function pointers, so its lambdas can't capture the fixture and reach the
// current library through this pointer. It is valid only between SetUp and TearDown.
FakeLibrary* fake = nullptr;

// A picture of a fixed inner size that keeps where it was last drawn.
struct Picture {
  FFPlayerSink sink{FFPLAYER_SINK_MAGIC, this, &Size, &Draw};
  int width, height;
  // The -1 values mean nothing has been drawn yet; no placement tested here comes out negative.
  int x = -1, y = -1, drawnWidth = -1, drawnHeight = -1;
  Picture(int w, int h) : width(w), height(h) {}
  static void Size(FFPlayerSink* s, int* w, int* h) {
    *w = static_cast<Picture*>(s->host)->width;
    *h = static_cast<Picture*>(s->host)->height;
  }
  // Only the rectangle is kept; the image itself is ignored.
  static void Draw(FFPlayerSink* s, const QImage*, int x, int y, int w, int h) {
    auto* p = static_cast<Picture*>(s->host);
    p->x = x, p->y = y, p->drawnWidth = w, p->drawnHeight = h;
  }
};

class DirectShowVideo : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = &lib_;
    TffPlayerExports& t = lib_.table;
    t.FFPlayer_Load = [](const char*, FFPlayerSink* a, FFPlayerSink* b, int) {
      fake->hwnd1 = a, fake->hwnd2 = b;
      fake->calls.push_back("Load");
      // 1 is the answer OpenDirectShowVideo takes as a successful load; any other would release
      // everything.
      return 1;
    };
    t.FFPlayer_SetKeepRatio = [](int) {};
    t.FFPlayer_SetAutoDraw = [](int, int, int, int) {};
    t.FFPlayer_Play = [] { fake->calls.push_back("Play"); };
    t.FFPlayer_Stop = [] { fake->calls.push_back("Stop"); };
    t.FFPlayer_Resume = [] { fake->calls.push_back("Resume"); };
    t.FFPlayer_SetHwnds = [](FFPlayerSink* a, FFPlayerSink* b) { fake->hwnd1 = a, fake->hwnd2 = b; };
    // Recorded in whole milliseconds, so the strings can be compared with the positions passed in:
    // 2500 goes to the library as 2.5 and is noted as "Seek 2500".
    t.FFPlayer_Seek = [](double s) { fake->calls.push_back("Seek " + std::to_string(int(s * 1000))); };
    // Recorded in percent: a rate of 1.5 reads "Speed 150".
    t.FFPlayer_SetSpeed = [](double s) { fake->calls.push_back("Speed " + std::to_string(int(s * 100))); };
    t.FFPlayer_GetState = [] { return fake->state; };
    SetTffPlayer(&lib_.table);
  }
  void TearDown() override {
    // The release has to come first: with a graph open it still calls Stop and SetHwnds through
    // the table, which use fake. It also clears the state that outlives each test, including a
    // notify that captures this fixture.
    ReleaseDirectShow();
    SetTffPlayer(nullptr);
    fake = nullptr;
  }
  // The frame size of 640 x 480 is what the expected placements below are worked out from.
  static std::string Clip() { return tffplayer::testing::Clips::Get().Make("ds640x480.mp4", "-c:v libx264 -pix_fmt yuv420p", "640x480", 25, 1.0); }

  FakeLibrary lib_;
  Picture main_{1000, 1000}, monitor_{800, 400};
  int notified_ = 0;
  std::function<void()> Notify() {
    return [this] { ++notified_; };
  }
};

// The cases cover a width-bound fit, a height-bound fit, a tie in rounding, an empty picture and a
// video without width. In the third, the band is 76 high, so the square is 76 wide and (101 - 76)
// / 2 = 12.5 is left on each side. In the last, the empty placement is returned before the width
// is divided by the height.
TEST(FitDirectShowWindow, KeepsTheVideoShapeInsideTheBand) {
  struct Case {
    int vw, vh, pw, ph;
    DirectShowPlacement want;
  } cases[] = {
      {640, 480, 1000, 1000, {0, 125, 1000, 750}},
      {1920, 1080, 1000, 500, {162, 60, 676, 380}},
      {100, 100, 101, 100, {12, 12, 76, 76}},  // left 12.5 goes to the even 12
      {640, 480, 0, 0, {0, 0, 0, 0}},
      {0, 480, 100, 100, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitDirectShowWindow(c.vw, c.vh, c.pw, c.ph), c.want) << c.vw << "x" << c.vh << " in " << c.pw << "x" << c.ph;
}

TEST_F(DirectShowVideo, PlacesEachWindowAndTheLibraryDrawsThroughIt) {
  ASSERT_TRUE(OpenDirectShowVideo(Clip(), &main_.sink, &monitor_.sink, Notify(), true, true, {false, false, true, true}));
  EXPECT_TRUE(DirectShowMainOpen());
  EXPECT_TRUE(DirectShowMonitorOpen());
  EXPECT_EQ(DirectShowWindowPlacement(false), (DirectShowPlacement{0, 125, 1000, 750}));
  // Worked out, this is a band of 304 from top 48, with the video 405 wide at left 197.
  EXPECT_EQ(DirectShowWindowPlacement(true), FitDirectShowWindow(640, 480, 800, 400));
  // The library sees our window's size and draws at its origin: the picture gets it placed.
  ASSERT_NE(fake->hwnd1, nullptr);
  int w = 0, h = 0;
  // Called as the library would call it: the sink reports the window's 1000 x 750, not the
  // picture's 1000 x 1000.
  fake->hwnd1->clientSize(fake->hwnd1, &w, &h);
  EXPECT_EQ(w, 1000);
  EXPECT_EQ(h, 750);
  QImage frame(w, h, QImage::Format_RGB32);
  // Drawn at the window's origin, so the top of 125 seen below comes from the placement alone.
  fake->hwnd1->present(fake->hwnd1, &frame, 0, 0, w, h);
  EXPECT_EQ(main_.x, 0);
  EXPECT_EQ(main_.y, 125);
  EXPECT_EQ(main_.drawnHeight, 750);

  // Without "Ratio Video": the main band from 12 % to 88 % at full width, the monitor whole.
  ASSERT_TRUE(OpenDirectShowVideo(Clip(), &main_.sink, &monitor_.sink, Notify(), true, true, {false, false, false, true}));
  EXPECT_EQ(DirectShowWindowPlacement(false), (DirectShowPlacement{0, 120, 1000, 760}));
  EXPECT_EQ(DirectShowWindowPlacement(true), (DirectShowPlacement{0, 0, 800, 400}));
}

TEST_F(DirectShowVideo, OpensOnlyTheGraphsTheOptionsLeave) {
  struct Case {
    DirectShowOptions options;
    bool main, monitor;
  } cases[] = {
      {{false, false, true, false}, true, false},  // monitor hidden
      {{false, true, true, true}, true, false},    // "Non nint 2nd video"
      {{true, false, true, true}, false, true},    // "onlyEXTvideo"
  };
  for (const Case& c : cases) {
    // Both graphs are asked for each time, so whatever stays closed was closed by the options.
    ASSERT_TRUE(OpenDirectShowVideo(Clip(), &main_.sink, &monitor_.sink, Notify(), true, true, c.options));
    EXPECT_EQ(DirectShowMainOpen(), c.main);
    EXPECT_EQ(DirectShowMonitorOpen(), c.monitor);
    // A closed graph must reach the library as a null sink, not as an idle window.
    EXPECT_EQ(fake->hwnd1 != nullptr, c.main);
    EXPECT_EQ(fake->hwnd2 != nullptr, c.monitor);
  }
  // Only the monitor open: a seek finds no position to set, and the end is never reported.
  fake->calls.clear();
  // The negative position asks for no seek, so a "Seek" in the list could only come from the next
  // call.
  PlayDirectShow(true, true, -1);
  SeekDirectShow(5000, true, true);
  fake->state = FFPLAYER_IDLE;
  // The clip is running and the player idle, which would be an end if the main graph were open.
  EXPECT_FALSE(NoteDirectShowPlayerState());
  EXPECT_EQ(fake->calls, std::vector<std::string>{"Play"});
  EXPECT_EQ(notified_, 0);
}

TEST_F(DirectShowVideo, AFileWithoutPictureOpensNothing) {
  testing::TempFolder folder;
  const std::string sound = folder.Path("tone.wav");
  tffplayer::testing::Run("ffmpeg -nostdin -v error -y -f lavfi -i sine=duration=0.2 '" + sound + "'");
  // One file exists but holds only sound, the other doesn't exist; both must fail alike and leave
  // no graph open.
  for (const std::string& path : {sound, folder.Path("missing.mp4")}) {
    EXPECT_FALSE(OpenDirectShowVideo(path, &main_.sink, &monitor_.sink, Notify(), true, true, {false, false, true, true})) << path;
    EXPECT_FALSE(DirectShowMainOpen());
    EXPECT_FALSE(DirectShowMonitorOpen());
  }
  EXPECT_EQ(GetDirectShowState(), 0);
}

TEST_F(DirectShowVideo, StateRateAndSeek) {
  ASSERT_TRUE(OpenDirectShowVideo(Clip(), &main_.sink, &monitor_.sink, Notify(), true, true, {false, false, true, true}));
  fake->calls.clear();
  // A stopped and an idle player both show as 0; only the end-of-clip check tells them apart.
  for (auto [player, shown] : {std::pair{FFPLAYER_PLAYING, 2}, {FFPLAYER_PAUSED, 1}, {FFPLAYER_STOPPED, 0}, {FFPLAYER_IDLE, 0}}) {
    fake->state = player;
    EXPECT_EQ(GetDirectShowState(), shown) << player;
  }
  SetDirectShowRate(1.0f);  // 1 after every open
  SetDirectShowRate(1.5f);
  SetDirectShowRate(1.5f);
  PlayDirectShow(true, true, 2500);
  SeekDirectShow(1200, true, false);
  // Three rate calls leave one entry: the first equals the rate after an open and the third
  // repeats the second.
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"Speed 150", "Play", "Seek 2500", "Seek 1200"}));
}

TEST_F(DirectShowVideo, TheEndOfTheClipLoopsOnlyABackgroundVideo) {
  ASSERT_TRUE(OpenDirectShowVideo(Clip(), &main_.sink, &monitor_.sink, Notify(), true, true, {false, false, true, true}));
  PlayDirectShow(true, true, -1);
  fake->state = FFPLAYER_PLAYING;
  // A player that is still playing is no end, even though the clip was asked to run.
  EXPECT_FALSE(NoteDirectShowPlayerState());
  fake->state = FFPLAYER_IDLE;
  EXPECT_TRUE(NoteDirectShowPlayerState());
  // The player is still idle, but the first report cleared the running flag.
  EXPECT_FALSE(NoteDirectShowPlayerState());  // once per end
  EXPECT_EQ(notified_, 1);
  fake->calls.clear();
  // The event is taken off the queue even without looping, so the looping run below handles just
  // its own and restarts once.
  HandleDirectShowEvents(false);  // a video song's end: nothing here
  EXPECT_TRUE(fake->calls.empty());

  // Playing again sets the running flag, and with the player still idle the next check reports an
  // end at once.
  PlayDirectShow(true, true, -1);
  EXPECT_TRUE(NoteDirectShowPlayerState());
  fake->calls.clear();
  HandleDirectShowEvents(true);
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"Play", "Seek 0"}));

  // A stop asked for is no end; a message after the release does nothing.
  StopDirectShow(true, true);
  // The looped restart had set the clip running again, so it is the stop that keeps the idle
  // player from counting as an end.
  EXPECT_FALSE(NoteDirectShowPlayerState());
  ReleaseDirectShow();
  // The release records a "Stop" of its own, which must not be mistaken for a reaction to the late
  // message.
  fake->calls.clear();
  HandleDirectShowEvents(true);
  EXPECT_TRUE(fake->calls.empty());
}

}  // namespace
}  // namespace tb::video
