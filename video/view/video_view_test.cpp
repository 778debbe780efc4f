/*
 * Checks the settings window against a player library that only records its calls, and
 * VideoPicture both with plain images and with a real clip. The window tests share a fixture that
 * installs the recording exports; they fill Settings() before building the window, because it
 * reads them while loading. The effects are then seen in the call log, in Settings() and in the
 * options file. The clip test runs the player from InitVideoPlayer to ShutdownVideoPlayer and
 * compares both boxes with reference frames.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>
#include <QTemporaryDir>
#include <thread>

#include "cmake/reference_image.h"
#include "controls/u_combo_box.h"
#include "core/named_paths.h"
#include "platform/video/tff_player_library.h"
#include "settings/program_settings.h"
#include "testing/call_log.h"
#include "testing/file_bytes.h"
#include "video/tff_player.h"
#include "video/video_state.h"
#include "video/view/tamboro_tffw.h"
#include "controls/video_picture.h"
#include "videolib/clips_test_support.h"

namespace tb::video {
namespace {

// The recording lambdas capture nothing, so they reach the running test's log through this
// pointer; it is set only between SetUp and TearDown.
tb::testing::CallLog* calls = nullptr;

TffPlayerExports RecordingExports() {
  TffPlayerExports e;
  e.FFPlayer_Stop = [] { calls->Add("Stop"); };
  e.FFPlayer_SetInternalResolution = [](int r) { calls->Add("SetInternalResolution", r); };
  e.FFPlayer_SetKeepRatio = [](int k) { calls->Add("SetKeepRatio", k); };
  e.FFPlayer_SetMaxFps = [](int f) { calls->Add("SetMaxFps", f); };
  e.FFPlayer_SetDrawQuality = [](int q) { calls->Add("SetDrawQuality", q); };
  return e;
}

class VideoSettingsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    calls = &log_;
    SetTffPlayer(&exports_);
    VideoState().VideoPlayerReady = true;
    // OK saves the options, so the path leads into the temporary folder.
    Paths().OptionsFilePath = dir_.filePath("options.dat").toStdString();
  }
  // The exports and the log are members of the fixture and die after this, so both global pointers
  // let go of them here.
  void TearDown() override {
    SetTffPlayer(nullptr);
    calls = nullptr;
  }
  tb::testing::CallLog log_;
  TffPlayerExports exports_ = RecordingExports();
  QTemporaryDir dir_;
};

TEST_F(VideoSettingsWindow, OpensOnTheStoredSettings) {
  Settings().tffres = 1024;
  Settings().tfffps = 60;
  Settings().tffsq = 1;
  Settings().RatioVideo = true;
  TamboroTFFW w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Tamboro Video Settings"));
  EXPECT_EQ(w.ComboResolution->Text(), QStringLiteral("1024p (default)"));
  EXPECT_EQ(w.ComboFps->Text(), QStringLiteral("60 fps"));
  EXPECT_EQ(w.ComboStretchQuality->Text(), QStringLiteral("Bilinear filter"));
  EXPECT_TRUE(w.CheckVideoProp->isChecked());
  EXPECT_EQ(w.CheckVideoProp->text(), QStringLiteral("Maintain aspect ratio"));
  EXPECT_TRUE(log_.calls.empty()) << "loading applies nothing";
  w.show();
  std::string why;
  EXPECT_TRUE(tb::testing::MatchesReference(w.grab().toImage(), "video/view/testdata/tamboro_tffw.png", &why)) << why;
}

TEST_F(VideoSettingsWindow, AnUnlistedResolutionIsTheOriginalAndOkStoresAndStops) {
  // 800 is not in the list, so index 0 is selected and OK stores 0. That differs from the stored
  // 800, which is why Stop comes first in the log.
  Settings().tffres = 800;
  Settings().tfffps = 33;
  TamboroTFFW w;
  EXPECT_EQ(w.ComboResolution->ListIndex(), 0);
  EXPECT_EQ(w.ComboFps->ListIndex(), -1) << "a frame rate not listed selects nothing";
  w.cmdOK_Click();
  EXPECT_EQ(Settings().tffres, 0);
  EXPECT_EQ(log_.calls.front(), "Stop()") << "the resolution changed";
  EXPECT_NE(tb::testing::ReadBytes(Paths().OptionsFilePath).find("tffres"), std::string::npos)
      << "the options file holds the settings applied";
}

TEST_F(VideoSettingsWindow, ChangesApplyAtOnceAndCancelKeepsThem) {
  Settings().tffres = 1024;
  Settings().tffsq = 0;
  TamboroTFFW w;
  // Selecting from code is enough to run the window's handler, so the setting and the log change
  // without OK.
  w.ComboFps->setListIndex(0);  // "Internal sync. "
  EXPECT_EQ(Settings().tfffps, 0);
  EXPECT_TRUE(log_.Has("SetMaxFps(0)"));
  w.ComboStretchQuality->setListIndex(2);
  EXPECT_TRUE(log_.Has("SetDrawQuality(2)"));
  w.ComboResolution->setListIndex(1);
  EXPECT_EQ(Settings().tffres, 1024) << "the resolution waits for OK";
  w.CMDAnnulla_Click();
  EXPECT_EQ(Settings().tffsq, 2);
  EXPECT_FALSE(log_.Has("Stop()"));
}

TEST(VideoPictureBox, ShowsWhatTheLibraryDrawsFromAnyThread) {
  VideoPicture box;
  box.resize(200, 100);
  box.show();
  int w = 0, h = 0;
  box.Sink()->clientSize(box.Sink(), &w, &h);
  EXPECT_EQ(QSize(w, h), QSize(200, 100));
  QImage red(100, 100, QImage::Format_RGB32);
  red.fill(Qt::red);
  // The image is drawn from a second thread; join() makes sure the call has returned before
  // Shown() is read. The picture is 100 wide from x = 50, so it covers columns 50 to 149 of 200:
  // column 100 is red and column 10 stays black.
  std::thread([&] { box.Sink()->present(box.Sink(), &red, 50, 0, 100, 100); }).join();
  const QImage shown = box.Shown();
  EXPECT_EQ(shown.pixel(100, 50), qRgb(255, 0, 0));
  EXPECT_EQ(shown.pixel(10, 50), qRgb(0, 0, 0)) << "black beside the picture";
  box.Sink()->present(box.Sink(), nullptr, 0, 0, 200, 100);
  EXPECT_EQ(box.Shown().pixel(100, 50), qRgb(0, 0, 0));
}

// The picture of the main window and of the monitor, paused at one second into the clip.
TEST(VideoPictureBox, PausedAtAFrameOfTheClip) {
  const std::string clip =
      tffplayer::testing::Clips::Get().Make("intra.avi", "-c:v mpeg4 -g 1 -q:v 2 -c:a mp3");
  Settings().Tbffmode = true;
  Settings().RatioVideo = true;
  Settings().tffres = 1024;
  Settings().tfffps = 60;
  Settings().tffsq = 0;
  ASSERT_TRUE(InitVideoPlayer());
  VideoPicture main, monitor;
  main.resize(480, 240);
  monitor.resize(320, 240);
  main.show();
  monitor.show();
  ApplyVideoDllSettings();
  ASSERT_TRUE(LoadVideoPlayerFile(clip, main.Sink(), monitor.Sink(), true));
  PlayVideoPlayer();
  // Pausing waits until the position has moved past 0.2, so playback has really begun.
  ASSERT_TRUE(QTest::qWaitFor([] { return TffPlayer().FFPlayer_GetPosition() > 0.2; }, 30000));
  PauseVideoPlayer();
  VideoDllSeek(1.0);
  // The redraw timer draws the frame of the seek, ffmpeg's own, into both boxes.
  const auto times = tffplayer::testing::FrameTimes(clip);
  // The frame is found by its exact time. Without a frame at 1.0 the index equals times.size(), so
  // it is checked below before frames[at] is read.
  const size_t at = size_t(std::find(times.begin(), times.end(), 1.0) - times.begin());
  const auto frames = tffplayer::testing::ReferenceFrames(clip, 320, 240);
  ASSERT_LT(at, frames.size());
  // The 320 wide picture is centred in the 480 wide main box: (480 - 320) / 2 = 80 columns are
  // left on each side, so the copy starts at x = 80. The monitor box has the frame's own size and
  // is compared whole.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return main.Shown().copy(80, 0, 320, 240) == frames[at] && monitor.Shown() == frames[at];
  }, 30000));
  EXPECT_EQ(GetVideoPlayerState(), 2);
  std::string why;
  EXPECT_TRUE(tb::testing::MatchesReference(main.Shown(), "video/view/testdata/main_paused.png", &why)) << why;
  EXPECT_TRUE(tb::testing::MatchesReference(monitor.Shown(), "video/view/testdata/monitor_paused.png", &why)) << why;
  StopVideoPlayer();
  ShutdownVideoPlayer();
}

}  // namespace
}  // namespace tb::video
