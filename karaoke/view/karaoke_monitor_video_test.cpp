// The audience window's copy of the video: the FFmpeg control's frame and the web video's.
#include "karaoke/view/karaoke_monitor.h"

#include <QColor>
#include <QImage>

#include <memory>

#include "controls/video_picture.h"
#include "core/numbered_kinds.h"
#include "karaoke/video_control.h"
#include "karaoke/view/karaoke_monitor_test_fixture.h"

namespace tb {
namespace {

using testing::KarMonitorWindow;

// The FFmpeg control as the monitor's video copy sees it.
class VideoFrames : public VideoControl {
 public:
  void SetAudioVolume(int) override {}
  void StopVlc() override {}
  void HidePicture() override {}
  int PlayState() override { return state; }
  QImage CurrentFrame() override { return frame; }
  int state = 3;
  QImage frame;
};

// Left half red, right half blue.
QImage TwoColours(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::red);
  for (int y = 0; y < h; ++y) {
    for (int x = w / 2; x < w; ++x) image.setPixelColor(x, y, Qt::blue);
  }
  return image;
}

TEST_F(KarMonitorWindow, VideoCopyTickStretchesTheControlsFrameOntoTheVideoPicture) {
  Settings().Tbffmode = false;  // the FFmpeg control plays videos
  Open(880, 506);
  VideoFrames control;
  control.frame = TwoColours(400, 200);
  monitor->FfControl = &control;
  // Black until a frame is copied.
  const auto copied = [this] { return monitor->PictureVideo->Shown().pixelColor(10, 10) != QColor(Qt::black); };
  FFPlayerSink* sink = monitor->PictureVideo->Sink();
  // What keeps the picture from being copied.
  struct Case {
    const char* name;
    SongKind kind;
    bool linkedVideo, tbffmode, noSecondVideo;
    int state;
    bool copied;
  };
  const Case cases[] = {
      {"a MIDI song", kMidiSong, false, false, false, 3, false},
      {"the own video library plays", kVideoSong, false, true, false, 3, false},
      {"no video on the monitor", kVideoSong, false, false, true, 3, false},
      {"state 4", kVideoSong, false, false, false, 4, false},
      {"state 5", kVideoSong, false, false, false, 5, false},
      {"a video song", kVideoSong, false, false, false, 3, true},
      {"a MIDI song with its video", kMidiSong, true, false, false, 0, true},
  };
  for (const Case& c : cases) {
    sink->present(sink, nullptr, 0, 0, 0, 0);
    Song().SongKind = c.kind;
    songFacts.linkedVideo = c.linkedVideo;
    Settings().Tbffmode = c.tbffmode;
    Settings().NonNint2ndVideo = c.noSecondVideo;
    control.state = c.state;
    monitor->YTBTimer_Timer();
    EXPECT_EQ(copied(), c.copied) << c.name;
  }
  // Stretched over the whole picture, whatever the frame's proportions.
  monitor->PictureVideo->show();
  const QImage got = monitor->PictureVideo->Shown();
  EXPECT_EQ(monitor->PictureVideo->geometry(), QRect(0, 0, 880, 506));
  EXPECT_EQ(got.pixelColor(10, 500), QColor(Qt::red));
  EXPECT_EQ(got.pixelColor(430, 10), QColor(Qt::red));
  EXPECT_EQ(got.pixelColor(450, 10), QColor(Qt::blue));
  EXPECT_EQ(got.pixelColor(870, 500), QColor(Qt::blue));
  // No frame leaves the last one.
  control.frame = QImage();
  monitor->YTBTimer_Timer();
  EXPECT_TRUE(copied());
  monitor->FfControl = nullptr;
}

TEST_F(KarMonitorWindow, VideoCopyTickShowsTheWebVideoBelowTheBannerWhileItsFrameShows) {
  QImage browser = TwoColours(100, 50);
  monitor = std::make_unique<KarMonitor>(KarMonitor::MainWindowTexts{
      [] { return QStringLiteral("STOP"); }, {}, {}, [] { return true; }, {}, {}, {}, [&browser] { return browser; }, {}});
  Settings().banner = "banner.png";
  Open(880, 506);
  ASSERT_GT(monitor->BannerHeight, 0);
  const auto at = [this](int x, int y) { return monitor->grab().toImage().pixelColor(x, y); };
  Song().SongKind = kWebVideoSong;
  monitor->YTBTimer_Timer();
  EXPECT_EQ(at(10, 500), QColor(Qt::red));
  EXPECT_EQ(at(870, monitor->BannerHeight), QColor(Qt::blue));
  EXPECT_NE(at(870, monitor->BannerHeight - 1), QColor(Qt::blue)) << "the banner stays";
  // The frame hidden, the copy goes.
  browser = QImage();
  monitor->YTBTimer_Timer();
  EXPECT_NE(at(10, 500), QColor(Qt::red));
  // Only a web-link song is copied.
  browser = TwoColours(100, 50);
  Song().SongKind = kVideoSong;
  monitor->YTBTimer_Timer();
  EXPECT_NE(at(10, 500), QColor(Qt::red));
}

}  // namespace
}  // namespace tb
