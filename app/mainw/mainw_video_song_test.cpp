// A video song on the main window and the audience monitor: the video library draws into the
// main window's picture and the monitor's, and the lyric strips follow the start.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/mainw/song_road_test_support.h"
#include "audio/audio_engine_setup.h"
#include "cmake/reference_image.h"
#include "controls/kaw_button.h"
#include "controls/video_picture.h"
#include "slider/custom_slider.h"
#include "karaoke/video_lyric_strip.h"
#include "karaoke/view/karaoke_monitor.h"
#include "karaoke/view/monitor_scroll_bar.h"
#include "midi/lyric_chord_state.h"
#include "platform/os/special_folders.h"
#include "platform/video/tff_player_library.h"
#include "songs/generic_loader.h"
#include "platform/video/ff_player_control.h"
#include "video/ff_video_player.h"
#include "video/song_video.h"
#include "video/tff_player.h"
#include "video/video_outputs.h"
#include "video/video_state.h"
#include "video/video_transport.h"
#include "videolib/clips_test_support.h"

namespace tb::testing {
namespace {

namespace fs = std::filesystem;

class VideoSongWindows : public SongRoadTest {
 protected:
  void SetUp() override {
    SongRoadTest::SetUp();
    Settings().Tbffmode = true;
    Settings().RatioVideo = true;
    Settings().tffres = 1024;
    Settings().tfffps = 60;
    Settings().tffsq = 0;
    Settings().Delayed = 0;
    Settings().DelayMS = 0;
    Settings().Autostart = 1;
    Settings().banner.clear();
    // The program folder is the test's own: the video library is put beside it, where the
    // program looks first (a bare name is found only through this binary's run path, which a
    // sanitizer's dlopen does not search).
    const fs::path library = fs::canonical("/proc/self/exe").parent_path() / video::kTffPlayerFile;
    const fs::path beside = fs::path(os::ProgramFolder()) / video::kTffPlayerFile;
    if (!fs::exists(beside)) fs::create_symlink(library, beside);
    video::PrepareVideoOutputs();
  }
  void TearDown() override {
    StopSong();
    if (video::VideoPlayerReady()) video::ShutdownVideoPlayer();
    SongRoadTest::TearDown();
  }
  KarMonitor& OpenMonitor(int width, int height) {
    w->Audience.ToggleKarMonitor();
    KarMonitor& k = *w->Audience.KarMonitorWindow;
    k.resize(width, height);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&k));
    k.Form_Resize();
    return k;
  }
  // The monitor shows the clip's frame at one second, ffmpeg's own at the size of its picture,
  // once it is drawn; scaled, the two scalers may part at the picture's edge by a sliver of it.
  static ::testing::AssertionResult MonitorShowsTheFrameAtOneSecond(const std::string& clip, KarMonitor& k,
                                                                    double differentFraction = 0) {
    const auto times = tffplayer::testing::FrameTimes(clip);
    const size_t at = size_t(std::find(times.begin(), times.end(), 1.0) - times.begin());
    const auto frames = tffplayer::testing::ReferenceFrames(clip, k.PictureVideo->width(), k.PictureVideo->height());
    if (at >= frames.size()) return ::testing::AssertionFailure() << "no frame at 1.0 s in " << clip;
    const auto shown = [&] {
      const QImage got = k.PictureVideo->Shown(), & want = frames[at];
      if (got.size() != want.size()) return false;
      int64_t different = 0;
      for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) different += got.pixel(x, y) != want.pixel(x, y);
      return different <= int64_t(differentFraction * got.width() * got.height());
    };
    if (!QTest::qWaitFor(shown, 30000))
      return ::testing::AssertionFailure() << "the monitor never showed the frame at 1.0 s";
    return ::testing::AssertionSuccess();
  }
};

// Both pictures hold the clip's frame at one second, ffmpeg's own, while it is paused there.
TEST_F(VideoSongWindows, ThePicturePlaysOnTheMainWindowAndTheMonitor) {
  ASSERT_TRUE(video::StartWantedVideoPlayer());
  const std::string clip =
      tffplayer::testing::Clips::Get().Make("intra.avi", "-c:v mpeg4 -g 1 -q:v 2 -c:a mp3");
  KarMonitor& k = OpenMonitor(320, 240);
  CurrentSongSlot() = Entry("", clip, "AVI", 0);
  LoadFileGeneric(clip, 0, false);
  ASSERT_EQ(Kind(), kVideoSong);
  EXPECT_TRUE(w->Video.antvideo->isVisible());
  EXPECT_TRUE(k.PictureVideo->isVisible());
  EXPECT_EQ(k.PictureVideo->geometry(), QRect(0, 0, 320, 240));
  ASSERT_TRUE(QTest::qWaitFor([] { return video::TffPlayer().FFPlayer_GetPosition() > 0.2; }, 30000));
  video::PauseResumeVideo();
  video::VideoDllSeek(1.0);
  ASSERT_TRUE(MonitorShowsTheFrameAtOneSecond(clip, k));
  // The main picture letterboxes the same frame, drawn in the same pass.
  const auto drawn = [this] {
    const QImage main = w->Video.antvideo->Shown();
    return main.pixel(main.width() / 2, main.height() / 2) != qRgb(0, 0, 0);
  };
  ASSERT_TRUE(QTest::qWaitFor(drawn, 30000));
  k.RSTimer1.stop();
  std::string why;
  EXPECT_TRUE(MatchesReference(k.grab().toImage(), "app/mainw/testdata/monitor_video_paused.png", &why)) << why;
  EXPECT_TRUE(MatchesReference(w->Video.antvideo->grab().toImage(), "app/mainw/testdata/main_video_paused.png", &why)) << why;

  // The stop leaves the picture a moment, then hides it.
  StopSong();
  EXPECT_TRUE(w->Video.antvideo->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w->Video.antvideo->isVisible(); }, 5000));
}

// A MIDI song's background video: the main picture and the monitor's hold the clip's frame
// at one second, ffmpeg's own, while the song's own sound is left alone.
TEST_F(VideoSongWindows, AMidiSongShowsItsBackgroundVideo) {
  ASSERT_TRUE(video::StartWantedVideoPlayer());
  FileBuilder b;
  b.Track().Tempo(0, 500000).Meta(0, 0x05, "Sing").Meta(480, 0x05, " along");
  for (int i = 0; i < 4; ++i) b.Add(240 + i * 480, 0x90, 60 + i, 100).Add(480 + i * 480, 0x80, 60 + i, 0);
  const std::string song = dir.Path("behind.kar");
  b.Save(song);
  KarMonitor& k = OpenMonitor(320, 240);
  CurrentSongSlot() = Entry("", song, "KAR", 0);
  LoadFileGeneric(song, 0, false);
  ASSERT_EQ(Kind(), kMidiSong);
  const std::string clip = tffplayer::testing::Clips::Get().Make("intra.avi", "-c:v mpeg4 -g 1 -q:v 2 -c:a mp3");
  video::LoadSongVideo(clip, true);
  video::PlayVideo(-1);
  EXPECT_TRUE(w->Video.antvideo->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([] { return video::TffPlayer().FFPlayer_GetPosition() > 0.2; }, 30000));
  video::PauseVideoPlayer();
  video::VideoDllSeek(1.0);
  // Both pictures are drawn in one pass: the monitor's frame at one second is the main one's.
  ASSERT_TRUE(MonitorShowsTheFrameAtOneSecond(clip, k));
  k.RSTimer1.stop();
  std::string why;
  EXPECT_TRUE(MatchesReference(w->grab(w->Video.antvideo->geometry()).toImage(), "app/mainw/testdata/midi_background_video.png", &why)) << why;
}

// The monitor's lyric strip: shown with the main window's by the start, on the edge
// "PosTxtVid" names, the width of the window; the video library's pass clears it.
TEST_F(VideoSongWindows, TheLyricStripsShowOnBothWindowsAndTheMonitorsPassClearsIt) {
  Settings().PosTxtVid = 0;
  KarMonitor& k = OpenMonitor(640, 480);
  emit midi::Events().LyricStripsShown(true, true);
  EXPECT_TRUE(w->LyricArea.PictureLogVid->isVisible());
  EXPECT_EQ(w->LyricArea.PictureLogVid->width(), w->Video.antvideo->width());
  EXPECT_TRUE(k.PictureLogVid->isVisible());
  EXPECT_EQ(k.PictureLogVid->geometry().width(), 640);
  EXPECT_EQ(k.PictureLogVid->geometry().bottom(), 479 - (k.PictureScrollTxt->isHidden() ? 0 : k.PictureScrollTxt->ScrollBarHeight));
  QPixmap line(640, 60);
  line.fill(Qt::yellow);
  k.PictureLogVid->setPixmap(line);
  Settings().Tbffmode = false;
  k.Form_Resize();
  EXPECT_FALSE(k.PictureLogVid->pixmap(Qt::ReturnByValue).isNull()) << "only the video library's pass clears it";
  Settings().Tbffmode = true;
  k.Form_Resize();
  EXPECT_TRUE(k.PictureLogVid->pixmap(Qt::ReturnByValue).isNull());
  emit midi::Events().LyricStripsShown(false, true);
  EXPECT_FALSE(w->LyricArea.PictureLogVid->isVisible());
  emit midi::Events().HideMonitorPictureLogVidRequested();
  EXPECT_FALSE(k.PictureLogVid->isVisible());
}

// What the lyric drawing writes on the strips' surfaces is what both windows' strips show:
// the sung line in the first voice's colour on the strip's ground, each the size of its strip.
TEST_F(VideoSongWindows, TheLyricStripsShowTheLineTheLyricDrawingWrites) {
  KarMonitor& k = OpenMonitor(640, 480);
  emit midi::Events().HideImageLogoRequested();  // the song's start: over the logo nothing is drawn
  emit midi::Events().LyricStripsShown(true, true);
  Lyrics().LyricLine[0] = "Strip line";
  Lyrics().SlotRedraw[1] = true;
  Settings().BackText[0] = 0xFFFFFF;
  DrawVideoLyricStrip(true);
  for (QLabel* strip : {w->LyricArea.PictureLogVid, k.PictureLogVid}) {
    const QImage shown = strip->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), strip->size()) << (strip == k.PictureLogVid ? "the monitor" : "the main window");
    int text = 0, ground = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        const QRgb c = shown.pixel(x, y);
        text += c == qRgb(255, 255, 255);
        ground += c == qRgb(12, 12, 12);
      }
    EXPECT_GT(text, 100) << (strip == k.PictureLogVid ? "the monitor" : "the main window");
    EXPECT_GT(ground, shown.width() * shown.height() / 2);
  }
}

// A monitor opened while a video song plays shows its picture at once; the start shows the
// tablet button and disables recording.
TEST_F(VideoSongWindows, AMonitorOpenedMidSongGetsThePictureAtOnce) {
  ASSERT_TRUE(video::StartWantedVideoPlayer());
  Settings().TabletPosMode = 0;
  // The monitor has its size from an earlier opening: a paused video draws only at the opening.
  OpenMonitor(320, 240);
  w->Audience.ToggleKarMonitor();
  ASSERT_FALSE(w->Audience.KarMonitorWindow->isVisible());
  const std::string clip = tffplayer::testing::Clips::Get().Make("intra.avi", "-c:v mpeg4 -g 1 -q:v 2 -c:a mp3");
  CurrentSongSlot() = Entry("", clip, "AVI", 0);
  LoadFileGeneric(clip, 0, false);
  ASSERT_EQ(Kind(), kVideoSong);
  EXPECT_TRUE(w->TabletButton.CommandTablet->isVisible());
  EXPECT_FALSE(w->Transport.VbkRec->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([] { return video::TffPlayer().FFPlayer_GetPosition() > 0.2; }, 30000));
  video::PauseResumeVideo();
  video::VideoDllSeek(1.0);
  // The frame at one second itself (frames are 40 ms apart): a loaded machine may have played
  // past the neighbouring ones before the pause.
  ASSERT_TRUE(QTest::qWaitFor([] { return std::abs(video::TffPlayer().FFPlayer_GetPosition() - 1.0) < 0.001; }, 30000));
  w->Audience.ToggleKarMonitor();
  KarMonitor& k = *w->Audience.KarMonitorWindow;
  ASSERT_EQ(k.size(), QSize(320, 240));
  EXPECT_TRUE(k.PictureVideo->isVisible());
  ASSERT_TRUE(MonitorShowsTheFrameAtOneSecond(clip, k));
  // Resized while the video is paused, the monitor draws the paused frame at its new size.
  k.resize(640, 480);
  k.Form_Resize();
  ASSERT_EQ(k.PictureVideo->size(), QSize(640, 480));
  ASSERT_TRUE(MonitorShowsTheFrameAtOneSecond(clip, k, 0.01));
  StopSong();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w->TabletButton.CommandTablet->isVisible(); }, 5000)) << "the stop hides the tablet button";
}

// The display tick of a video song: the time left is the video's, not the one the song
// before left, the time slider follows its sound, and its end locator ends it.
TEST_F(VideoSongWindows, TheTickShowsTheVideosTimeLeftAndPlaceAndItsEndLocator) {
  const std::string clip = tffplayer::testing::Clips::Get().Make("intra.avi", "-c:v mpeg4 -g 1 -q:v 2 -c:a mp3");
  w->TimeLine.RemainingMs = -56000;
  w->TimeLine.LabelCountDown->setText("-00:56");
  CurrentSongSlot() = Entry("", clip, "AVI", 0);
  LoadFileGeneric(clip, 0, false);
  ASSERT_EQ(Kind(), kVideoSong);
  audioctl::AudioControl& ctl = Viz3od();
  const auto player = static_cast<int16_t>(video::VideoState().videoSoundPlayer);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ctl.Position(player) > 300; }, 30000));
  video::PauseResumeVideo();
  ASSERT_EQ(ctl.Status(player), audioctl::kPaused);
  const int32_t position = ctl.Position(player);
  const int32_t length = AudioState().SongLengthMs;
  ASSERT_GT(length, 1500);
  w->DisplayTick.TimerLed_Timer();
  EXPECT_EQ(Ui().VideoPositionMs, position);
  EXPECT_EQ(w->TimeLine.RemainingMs, position - length);
  EXPECT_EQ(w->TimeLine.LabelCountDown->text(), "-" + TimeLinePanel::ClockText((length - position + 999) / 1000));
  EXPECT_EQ(w->TimeLine.SliderTime->Pos(), ctl.PositionPercent(player));
  EXPECT_GT(w->TimeLine.SliderTime->Pos(), 0);

  LocatorState& loc = Locators();
  loc.Current[1].Position = position - 100;
  loc.EndLocator = 1;
  Song().SongEndFlag = false;
  w->DisplayTick.TimerLed_Timer();
  EXPECT_TRUE(Song().SongEndFlag);
  EXPECT_EQ(loc.EndLocator, 0);
}

// The exit shuts the players down before the video library: the library's threads, showing a
// clip played several times on its sound's clock, outlive the players they followed and end
// with the library.
TEST_F(VideoSongWindows, TheExitsShutdownsEndAClipPlayingWithItsSound) {
  ASSERT_TRUE(video::StartWantedVideoPlayer());
  const std::string clip = tffplayer::testing::Clips::Get().Make("intra.avi", "-c:v mpeg4 -g 1 -q:v 2 -c:a mp3");
  audioctl::AudioControl& ctl = Viz3od();
  const video::TffPlayerExports& lib = video::TffPlayer();
  for (int play = 1; play <= 3; ++play) {
    CurrentSongSlot() = Entry("", clip, "AVI", 0);
    LoadFileGeneric(clip, 0, false);
    ASSERT_EQ(Kind(), kVideoSong);
    const auto player = static_cast<int16_t>(video::VideoState().videoSoundPlayer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ctl.Position(player) > 300 && lib.FFPlayer_GetPosition() > 0.3; }, 30000))
        << play;
    if (play < 3) StopSong();
  }
  const auto player = static_cast<int16_t>(video::VideoState().videoSoundPlayer);
  ASSERT_EQ(ctl.Status(player), audioctl::kPlaying);
  ASSERT_EQ(lib.FFPlayer_GetState(), FFPLAYER_PLAYING);
  ShutdownAudioEngine();
  EXPECT_NE(ctl.Status(player), audioctl::kPlaying);
  video::ShutdownVideoPlayer();
  EXPECT_EQ(lib.FFPlayer_GetState(), FFPLAYER_IDLE);  // not stopped: no player is left in the library
}

// With "Tbffmode" off the FFmpeg control draws the main picture and the monitor copies its
// frames: the same picture, stretched over the monitor's.
TEST_F(VideoSongWindows, TheMonitorCopiesTheFfmpegControlsPicture) {
  Settings().Tbffmode = false;
  Settings().FfVideoEngineOn = true;
  KarMonitor& k = OpenMonitor(320, 240);
  ASSERT_EQ(k.FfControl, &video::FfVideoFrames());
  const std::string clip = tffplayer::testing::Clips::Get().Make("intra.avi", "-c:v mpeg4 -g 1 -q:v 2 -c:a mp3");
  CurrentSongSlot() = Entry("", clip, "AVI", 0);
  LoadFileGeneric(clip, 0, false);
  ASSERT_EQ(Kind(), kVideoSong);
  ASSERT_TRUE(video::FfVideoState().FfVideoOpen);
  ASSERT_TRUE(QTest::qWaitFor([] { return !video::FfVideoFrames().CurrentFrame().isNull(); }, 30000));
  video::PauseResumeVideo();
  ASSERT_TRUE(QTest::qWaitFor([] { return video::IsFfVideoPaused() == video::FfPlayerControl::kPaused; }, 5000));
  const auto same = [&] {
    const QImage frame = video::FfVideoFrames().CurrentFrame();
    return !frame.isNull() && frame == w->Video.antvideo->Shown() &&
           k.PictureVideo->Shown() == frame.scaled(k.PictureVideo->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  };
  EXPECT_TRUE(QTest::qWaitFor(same, 10000));
}

}  // namespace
}  // namespace tb::testing
