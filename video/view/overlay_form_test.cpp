#include "video/view/overlay_form.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>

#include "cmake/reference_image.h"
#include "core/ui_state.h"
#include "karaoke/video_lyric_strip.h"
#include "platform/os/test_support.h"
#include "settings/program_settings.h"
#include "testing/wait_until.h"

namespace tb::video {
namespace {

// A monitor with a striped "video" under where the overlay floats.
class OverlayFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    monitor_.resize(320, 200);
    video_ = new QLabel(&monitor_);
    QImage frames(320, 200, QImage::Format_RGB32);
    frames.fill(Qt::black);
    QPainter p(&frames);
    for (int x = 0; x < 320; x += 40) p.fillRect(x, 0, 20, 200, QColor(20, 60, 200));
    p.fillRect(20, 0, 20, 200, QColor(200, 40, 40));
    video_->setPixmap(QPixmap::fromImage(frames));
    video_->setGeometry(0, 0, 320, 200);
  }

  // The lyric line drawn by the strip's own renderer surface, over its key colour.
  void DrawLine(OverlayForm& overlay) {
    KaraokeSurface& strip = MonitorVideoStripSurface();
    strip.Resize(overlay.width(), overlay.height());
    strip.SetWindowFont(Settings().KaraokeFont, 20, true, false);
    strip.SetForeColor(0xFFFFFF);
    strip.TextOut(10, 4, std::string("Sing along"));
    overlay.ShowStrip(strip.Image());
  }

  static void Matches(const QImage& got, const std::string& name) {
    std::string why;
    EXPECT_TRUE(testing::MatchesReference(got, "video/view/testdata/" + name + ".png", &why)) << why;
  }

  QWidget monitor_;
  QLabel* video_ = nullptr;
};

TEST_F(OverlayFormTest, LoadingMarksItLoadedAndUnloadingClearsIt) {
  auto* overlay = new OverlayForm(&monitor_, false);
  EXPECT_FALSE(Ui().OverlayLoaded);
  overlay->Form_Load();
  EXPECT_TRUE(Ui().OverlayLoaded);
  EXPECT_EQ(overlay->windowTitle(), "OverlayForm1");
  EXPECT_EQ(overlay->font().family(), monitor_.font().family());
  delete overlay;
  EXPECT_FALSE(Ui().OverlayLoaded);
}

// As a child of the monitor the video shows through the key colour, the line elsewhere.
TEST_F(OverlayFormTest, ChildFormShowsTheVideoThroughTheKeyColour) {
  OverlayForm overlay(&monitor_, false);
  overlay.Form_Load();
  overlay.setGeometry(0, 40, 320, 128);
  DrawLine(overlay);
  overlay.show();
  const QImage shot = monitor_.grab().toImage().convertToFormat(QImage::Format_RGB32);
  Matches(shot, "overlay_child");
  EXPECT_EQ(QColor(shot.pixel(5, 45)), QColor(20, 60, 200));   // a key pixel: the video
  EXPECT_EQ(QColor(shot.pixel(25, 170)), QColor(200, 40, 40)); // below the strip: the video
  int olive = 0;
  for (int y = 40; y < 168; ++y)
    for (int x = 0; x < 320; ++x) olive += shot.pixel(x, y) == kOverlayKeyColour;
  EXPECT_EQ(olive, 0);
}

// As a top-level window its shape leaves out every key pixel and keeps the line.
TEST_F(OverlayFormTest, TopLevelFormIsCutToItsLine) {
  OverlayForm overlay(&monitor_, true);
  overlay.Form_Load();
  EXPECT_TRUE(overlay.isWindow());
  EXPECT_TRUE(overlay.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(overlay.windowFlags() & Qt::FramelessWindowHint);
  overlay.resize(320, 128);
  DrawLine(overlay);
  const QImage shot = overlay.grab().toImage().convertToFormat(QImage::Format_RGB32);
  Matches(shot, "overlay_top_level");
  int kept = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      const bool key = shot.pixel(x, y) == kOverlayKeyColour;
      ASSERT_NE(overlay.mask().contains(QPoint(x, y)), key) << x << "," << y;
      kept += !key;
    }
  }
  EXPECT_GT(kept, 100);
}

// A strip with no line leaves nothing of the window, not the whole of it.
TEST_F(OverlayFormTest, AnEmptyStripShowsNothing) {
  OverlayForm overlay(&monitor_, true);
  overlay.Form_Load();
  overlay.resize(320, 128);
  MonitorVideoStripSurface().Resize(320, 128);
  overlay.ShowStrip(MonitorVideoStripSurface().Image());
  EXPECT_FALSE(overlay.mask().isEmpty());
  EXPECT_FALSE(overlay.mask().intersects(overlay.rect()));
}

// On a real X server the screen at the overlay's place, as the screen grabber records it,
// shows the monitor's video through the key colour and the line elsewhere. The check runs
// in a child of this test on the X platform; without an X server or ffmpeg it is skipped.
TEST_F(OverlayFormTest, ScreenGrabOnX11SeesTheVideoThroughTheKeyColour) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty()) GTEST_SKIP() << "no X server";
    // The child and the tools start through the program's own process starter, which
    // ThreadSanitizer can follow.
    if (os::testing::RunProgram({"ffmpeg", "-version"}).exitCode != 0) GTEST_SKIP() << "no ffmpeg";
    const os::testing::ProgramRun child = os::testing::RunProgram(
        {QCoreApplication::applicationFilePath().toStdString(),
         "--gtest_filter=OverlayFormTest.ScreenGrabOnX11SeesTheVideoThroughTheKeyColour"},
        {"QT_QPA_PLATFORM=xcb"}, 120000);
    if (child.output.find("could not connect to display") != std::string::npos)
      GTEST_SKIP() << "no X server at " << display.toStdString();
    EXPECT_EQ(child.exitCode, 0) << child.output;
    EXPECT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;
    return;
  }
  monitor_.setWindowFlag(Qt::FramelessWindowHint);
  monitor_.setGeometry(0, 0, 320, 200);
  monitor_.show();
  OverlayForm overlay(&monitor_, true);
  overlay.Form_Load();
  overlay.setGeometry(0, 40, 320, 128);
  DrawLine(overlay);
  overlay.show();
  overlay.raise();
  QTemporaryDir dir;
  const QString frame = dir.filePath(QStringLiteral("frame.png"));
  const QString display = qEnvironmentVariable("DISPLAY");
  // The grab is retried until the window manager-less server has mapped and drawn both windows.
  QImage shot;
  const auto lineAndVideoSeen = [&] {
    QCoreApplication::processEvents();
    QFile::remove(frame);
    os::testing::RunProgram({"ffmpeg", "-loglevel", "error", "-f", "x11grab", "-video_size", "320x200", "-i",
                             (display + QStringLiteral("+0,0")).toStdString(), "-frames:v", "1", frame.toStdString()});
    shot = QImage(frame).convertToFormat(QImage::Format_RGB32);
    if (shot.isNull()) return false;
    int line = 0;
    for (int y = 40; y < 80; ++y)
      for (int x = 0; x < 200; ++x) line += qGray(shot.pixel(x, y)) > 230;
    return line > 100 && QColor(shot.pixel(5, 45)).blue() > 150;
  };
  ASSERT_TRUE(testing::WaitUntil(lineAndVideoSeen)) << "grabbed " << shot.width() << "x" << shot.height();
  for (int y = 40; y < 168; ++y) {
    for (int x = 0; x < 320; ++x) {
      // The line's smoothed edges blend into the key colour; the key itself never shows.
      ASSERT_NE(shot.pixel(x, y), kOverlayKeyColour) << x << "," << y;
    }
  }
  const QColor video(shot.pixel(25, 120));
  EXPECT_GT(video.red(), 150) << "the video under the strip";
  EXPECT_LT(video.blue(), 100);
}

}  // namespace
}  // namespace tb::video
