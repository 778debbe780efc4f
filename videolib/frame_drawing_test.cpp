/*
 * Plays generated clips through the player's API into test sinks and checks the pixels that come
 * out. The fixture starts a player for each of its tests, waits for a first picture and pauses, so
 * that later settings and FFPlayer_DrawFrame calls redraw a held frame. The tests then vary
 * overlay, quality or window size and read the sink's last picture. The scaler test runs without a
 * player, and the FIFO test keeps the clip playing while an ffmpeg process reads its frames.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <cstdint>
#include <thread>

#include "cmake/reference_image.h"
#include "videolib/clips_test_support.h"
#include "videolib/ffplayer.h"
#include "videolib/ffplayer_api.h"
#include "videolib/frame_pipe.h"
#include "videolib/video_renderer.h"

namespace tffplayer {
namespace {

using testing::Clips;
using testing::TestSink;

// Milliseconds, an upper limit only: qWaitFor returns as soon as its condition holds.
constexpr int kWait = 30000;

// A clip playing, paused on a picture that every frame of it shows.
class Paused : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(InitPlayer(""), 1); }
  void TearDown() override { FFPlayer_Shutdown(); }
  void PauseOn(const std::string& clip, TestSink& sink) {
    // Set before the load because the decoding thread reads it while opening the file; 0 renders
    // at the clip's own size.
    FFPlayer_SetInternalResolution(0);
    ASSERT_EQ(FFPlayer_Load(clip.c_str(), sink.Window(), nullptr, 1), 1);
    FFPlayer_SetAutoDraw(1, 0, 0, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.Count() > 0; }, kWait));
    // Pausing before the first picture has arrived would leave no frame to redraw.
    FFPlayer_Pause();
  }
  QImage DrawnWithOverlay(TestSink& sink) {
    FFPlayer_DrawFrame(sink.Window(), nullptr, 1, 0);
    return sink.Last().picture;
  }
};

std::string Solid() {
  // Lossless, so that every frame is the same picture.
  return Clips::Get().Make("solid.avi", "-c:v ffv1 -pix_fmt bgr0 -an", "320x180", 25, 2.0, "color", ",drawbox=c=0x306090:t=fill");
}

TEST_F(Paused, OverlayTextsOverThePicture) {
  TestSink sink(400, 300);
  PauseOn(Solid(), sink);
  struct Case {
    const char *name, *text1, *text2, *overlay;
    int alpha;
  } cases[] = {
      {"two_lines_band", "Hello world", "Second line", "Hello", 128},
      {"narrowed_line", "A first line far too wide for the picture it is on", "", "A first line", 0},
      {"overlay_without_line_1", "", "Only line two", "Over", 0},
  };
  FFPlayer_SetFont("DejaVu Sans", 32);
  FFPlayer_SetColors(0xFFFFFF, 0x00FFFF, 0x0000FF, 0x000000);
  FFPlayer_SetBgColor(0x202020);
  for (const Case& c : cases) {
    // All three texts are replaced in each case, so an empty string also clears what the case
    // before it set.
    FFPlayer_SetTexts(c.text1, c.text2, c.overlay, 200);
    FFPlayer_SetBgAlpha(c.alpha);
    std::string why;
    EXPECT_TRUE(tb::testing::MatchesReference(DrawnWithOverlay(sink), std::string("videolib/testdata/") + c.name + ".png", &why))
        << why;
  }
}

TEST_F(Paused, NoTextsAndNoBandComposeThePlainPicture) {
  TestSink sink(400, 300);
  PauseOn(Solid(), sink);
  FFPlayer_SetTexts("", "", "Ignored without lines", 10);
  FFPlayer_SetBgAlpha(0);
  const QImage composed = DrawnWithOverlay(sink);
  FFPlayer_DrawFrame(sink.Window(), nullptr, 0, 0);
  const TestSink::Shown plain = sink.Last();
  // The composed image is cropped to the rectangle the plain picture filled, so whatever surrounds
  // it in the window is not compared.
  EXPECT_EQ(composed.copy(plain.rect), plain.picture);
  FFPlayer_Stop();
  FFPlayer_DrawFrame(sink.Window(), nullptr, 1, 0);
  EXPECT_TRUE(sink.Last().picture.isNull()) << "stopped: black, with no texts";
}

// Black one-pixel columns on white, shrunk to half their width.
TEST_F(Paused, StretchModesKeepDarkOrLightLines) {
  // Grid lines one pixel thick every two pixels alternate black and white columns. The grid's
  // height of 400 exceeds the picture's 180, so no horizontal line crosses the sampled centre.
  const std::string clip = Clips::Get().Make("columns.avi", "-c:v ffv1 -pix_fmt bgr0 -an", "320x180", 25, 2.0, "color",
                                             ",drawbox=c=white:t=fill,drawgrid=w=2:h=400:t=1:c=black");
  TestSink sink(160, 90);
  PauseOn(clip, sink);
  // Halving the width puts source columns 160 and 161, one black and one white, under pixel 80, so
  // its colour tells which of them the mode kept.
  auto centre = [&](int quality) {
    FFPlayer_SetDrawQuality(quality);
    FFPlayer_DrawFrame(sink.Window(), nullptr, 0, 0);
    const QImage picture = sink.Last().picture;
    EXPECT_EQ(picture.size(), QSize(160, 90));
    return picture.pixel(80, 45);
  };
  EXPECT_EQ(centre(2), qRgb(0, 0, 0)) << "black accent";
  EXPECT_EQ(centre(3), qRgb(255, 255, 255)) << "white accent";
  EXPECT_EQ(centre(7), qRgb(255, 255, 255)) << "clamped to 3";
  EXPECT_EQ(centre(-2), centre(0)) << "clamped to 0";
  FFPlayer_SetDrawQuality(1);
  FFPlayer_DrawFrame(sink.Window(), nullptr, 0, 0);
  const int grey = qRed(sink.Last().picture.pixel(80, 45));
  // An even mix of 0 and 255 is about 127; the wide limits accept rounding but reject either pure
  // colour.
  EXPECT_GT(grey, 60) << "bilinear blends";
  EXPECT_LT(grey, 200);
}

// The pixel mode gives each pixel of the window the frame's pixel its centre falls on, growing or
// shrinking; the frame as FFmpeg's scaler draws it at its own size is the reference.
TEST_F(Paused, PixelModeTakesTheFramesPixelEachFallsOn) {
  // A still pattern, bars under a grid of odd steps: whichever frame the pause stops on, the
  // reference drawn is the picture the pixel mode scales.
  const std::string clip = Clips::Get().Make("still_pattern.avi", "-c:v ffv1 -pix_fmt bgr0 -an", "320x180", 25, 2.0,
                                             "smptehdbars", ",drawgrid=w=7:h=5:t=1:c=white");
  TestSink sink(320, 180);
  PauseOn(clip, sink);
  FFPlayer_SetDrawQuality(1);
  FFPlayer_DrawFrame(sink.Window(), nullptr, 0, 0);
  const QImage frame = sink.Last().picture;
  // The loop below indexes this image with coordinates up to 319 and 179, so its size must be
  // certain first.
  ASSERT_EQ(frame.size(), QSize(320, 180));
  FFPlayer_SetDrawQuality(0);
  for (const QSize size : {QSize(480, 270), QSize(320, 180), QSize(208, 117)}) {
    TestSink window(size.width(), size.height());
    FFPlayer_DrawFrame(window.Window(), nullptr, 0, 0);
    const QImage picture = window.Last().picture;
    ASSERT_EQ(picture.size(), size);
    // Pixel x has its centre at x + 0.5, doubled here to stay in integers. At width 480, x = 2
    // gives 5 * 320 / 960 = 1, and x = 479 gives 319, the last column. Counting mismatches reports
    // one failure for a size instead of one per pixel.
    int wrong = 0;
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x)
        wrong += picture.pixel(x, y) != frame.pixel((2 * x + 1) * 320 / (2 * size.width()),
                                                    (2 * y + 1) * 180 / (2 * size.height()));
    EXPECT_EQ(wrong, 0) << size.width() << "x" << size.height();
  }
}

// A narrow frame stretched wide (176 pixels over a 4K screen): the last column is the frame's
// last pixel, never the first of the row below it.
TEST(PixelMode, AWideStretchEndsOnTheRowsLastPixel) {
  FrameBuffer frame(128, 2);
  ASSERT_EQ(frame.stride, 128 * 3) << "rows with no padding between them";
  uint8_t* last = frame.pixels.data() + 127 * 3;
  // Bytes are stored blue, green, red, hence qRgb(10, 20, 30) below.
  last[0] = 30, last[1] = 20, last[2] = 10;
  // Marks the first pixel of the second row, which directly follows the last one of the first row,
  // so a read one pixel too far shows up.
  frame.pixels[size_t(frame.stride)] = 255;
  PictureScaler scaler;
  // The last centre falls at 6035 * 128 / 6036 = 127.98, so close to 128 that a slightly
  // rounded-up step would cross into the next row.
  const QImage picture = scaler.Scale(frame, 3018, 2, 0);
  EXPECT_EQ(picture.pixel(3017, 0), qRgb(10, 20, 30));
}

TEST_F(Paused, TheFifoCarriesWholeFramesOfItsSize) {
  const std::string clip = Clips::Get().Make("pipe.avi", "-c:v mpeg4 -g 1 -q:v 2 -an", "720x480", 25, 2.0);
  const auto want = testing::ReferenceFrames(clip, 720, 480);
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(FFPlayer_PipeCreate(720, 480), 1);
  ASSERT_EQ(FFPlayer_PipeCreate(720, 480), 1) << "made again";
  tb::testing::TempFolder folder;
  const std::string out = folder.Path("read.raw");
  // The reader blocks until it has five frames, so it needs a thread of its own while this one
  // starts the player.
  std::thread reader([&] {
    testing::Run("ffmpeg -nostdin -v error -f rawvideo -pix_fmt bgr24 -s 720x480 -i '" + FramePipePath() +
                 "' -frames:v 5 -f rawvideo '" + out + "'");
  });
  TestSink sink(720, 480);
  FFPlayer_SetInternalResolution(0);
  FFPlayer_SetMaxFps(0);
  // Frames are dropped while no reader is there, so the clip repeats until five have got through.
  FFPlayer_SetLoop(1);
  ASSERT_EQ(FFPlayer_Load(clip.c_str(), sink.Window(), nullptr, 1), 1);
  FFPlayer_SetLoop(1);
  FFPlayer_SetAutoDraw(1, 0, 0, 0);
  // Joined before the stop, since the reader ends only after its fifth frame.
  reader.join();
  FFPlayer_Stop();
  FFPlayer_PipeDestroy();
  FFPlayer_PipeDestroy();
  const std::string bytes = folder.Read("read.raw");
  const size_t frameBytes = 720 * 480 * 3;
  ASSERT_EQ(bytes.size(), 5 * frameBytes);
  for (size_t f = 0; f < 5; ++f) {
    QImage got(720, 480, QImage::Format_RGB32);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 720; ++x) {
        const auto* px = reinterpret_cast<const uint8_t*>(bytes.data()) + f * frameBytes + (size_t(y) * 720 + x) * 3;
        got.setPixel(x, y, qRgb(px[2], px[1], px[0]));
      }
    // Drops make it uncertain which frames arrive, so any reference frame will do; a torn or
    // shifted one would match none.
    EXPECT_TRUE(std::any_of(want.begin(), want.end(), [&](const QImage& w) { return w == got; })) << "frame " << f;
  }
}

}  // namespace
}  // namespace tffplayer
