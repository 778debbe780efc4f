// The audience window's lyrics: the scrolling mode's lyric view on the window, its start
// animation, and the four lines drawn at the display tick.
#include "karaoke/view/karaoke_monitor.h"

#include <QImage>
#include <QLabel>
#include <QTest>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "cmake/reference_image.h"
#include "controls/ex_progress_bar.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/monitor_drawing.h"
#include "karaoke/scrolling_karaoke.h"
#include "karaoke/view/karaoke_monitor_test_fixture.h"
#include "karaoke/view/monitor_scroll_bar.h"
#include "midi/midi_events.h"

namespace tb {
namespace {

using testing::KarMonitorWindow;

TEST_F(KarMonitorWindow, ScrollingModeGivesWayToFourLinesWithoutALyricView) {
  Settings().KaraokeMonitorMode = kMonitorScrollingMode;
  Ui().DxViewUnusable = true;
  Open(880, 506);
  EXPECT_EQ(Settings().KaraokeMonitorMode, kMonitorFourLinesMode);
  EXPECT_FALSE(DxViewK().Visible());
}

TEST_F(KarMonitorWindow, TheLyricViewStartsOnceAndIsFittedOnTheSixthStatusTick) {
  Settings().KaraokeMonitorMode = kMonitorScrollingMode;
  Settings().DXlines = 10;
  Open(880, 506);
  EXPECT_EQ(Settings().KaraokeMonitorMode, kMonitorScrollingMode);
  EXPECT_TRUE(monitor->ViewStarted);
  EXPECT_TRUE(DxViewK().IS_RUNNING());
  EXPECT_EQ(DxViewK().MaxLines(), 10);
  // The test counts the ticks itself: a loaded machine may have run some while the window
  // was being shown.
  monitor->RSTimer1.stop();
  EXPECT_TRUE(monitor->ViewSizePending || KarMonitorState().MonitorDxViewReady);
  monitor->ViewSizePending = true;
  monitor->ViewSizeTicks = 0;
  KarMonitorState().MonitorDxViewReady = false;
  const MonitorRenderState& m = KarMonitorState();
  for (int tick = 0; tick < 5; ++tick) monitor->RSTimer1_Timer();
  EXPECT_FALSE(m.MonitorDxViewReady);
  monitor->RSTimer1_Timer();
  EXPECT_TRUE(m.MonitorDxViewReady);
  EXPECT_FALSE(DxViewK().Visible()) << "hidden until the scrolling mode shows it";
  // Closing keeps the started view; showing again does not start it a second time.
  monitor->Unload();
  monitor->show();
  EXPECT_TRUE(monitor->ViewStarted);
  EXPECT_FALSE(monitor->ViewSizePending);
  DxViewK().STOP_();
}

TEST_F(KarMonitorWindow, ScrollingModeShowsTheLyricViewOnTheWindow) {
  Settings().KaraokeMonitorMode = kMonitorScrollingMode;
  Open(640, 400);
  for (int tick = 0; tick < 6; ++tick) monitor->RSTimer1_Timer();
  ASSERT_TRUE(KarMonitorState().MonitorDxViewReady);
  Song().SongKind = kMidiSong;
  KaraokeLyrics& k = Lyrics();
  const char* lines[] = {"Over the hills", "and far away", "the singers go"};
  for (int i = 0; i < 3; ++i) *k.LineRef(i) = lines[i];
  k.CurrentLine = 1;
  k.SlotRedraw[0] = true;
  emit karaoke::Events().DrawMonitorRequested(kMonitorScrollingMode);
  DxView& view = DxViewK();
  ASSERT_TRUE(view.Visible());
  EXPECT_EQ(view.BackLine(3), "and far away");
  while (view.Scrolling()) view.Calculate_Scene();
  view.Calculate_Scene();
  const QImage shot = monitor->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage frame = view.Frame().scaled(640, 400).convertToFormat(QImage::Format_RGB32);
  int same = 0;
  for (int y = 0; y < 400; y += 4) {
    for (int x = 0; x < 640; x += 4) same += shot.pixel(x, y) == frame.pixel(x, y);
  }
  EXPECT_GT(same, 160 * 100 * 9 / 10) << "the window shows the view's frame";
  // Another mode puts the view away.
  Settings().KaraokeMonitorMode = kMonitorFourLinesMode;
  monitor->SetKarMonitorBackground(false);
  EXPECT_FALSE(view.Visible());
  view.STOP_();
}

// Rows of the picture where something stands out of the background left of the logo, as
// bands of touching rows.
std::vector<std::pair<int, int>> InkBands(const QImage& image, int bottom) {
  const QColor ground = image.pixelColor(0, 0);
  std::vector<std::pair<int, int>> bands;
  for (int y = 0; y < bottom; ++y) {
    bool ink = false;
    for (int x = 0; x < image.width() - 160 && !ink; ++x) {
      const QColor c = image.pixelColor(x, y);
      ink = std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) + std::abs(c.blue() - ground.blue()) > 90;
    }
    if (!ink) continue;
    if (!bands.empty() && bands.back().second == y - 1) {
      bands.back().second = y;
    } else {
      bands.push_back({y, y});
    }
  }
  return bands;
}

// A monitor lower than a full screen shows only whole lines above its subtitle strip, and its
// count-down bar stands clear of the first of them.
TEST_F(KarMonitorWindow, ALowMonitorShowsWholeLinesAndTheCountDownClearOfThem) {
  Settings().KaraokeMonitorMode = kMonitorScrollingMode;
  Settings().scroen = true;
  struct Size {
    int w, h;
    const char* reference;
  };
  for (const Size size : {Size{880, 506, "karaoke/view/testdata/karaoke_monitor_low_880.png"},
                          Size{640, 380, "karaoke/view/testdata/karaoke_monitor_low_640.png"}}) {
    SCOPED_TRACE(size.reference);
    Open(size.w, size.h);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(16);
    QString text = QStringLiteral("Welcome to the show");
    monitor->SET_SCROLLING_BAR(text, true, &font, 0, testing::Rgb(255, 255, 255), 20, false);
    for (int tick = 0; tick < 6; ++tick) monitor->RSTimer1_Timer();
    ASSERT_TRUE(KarMonitorState().MonitorDxViewReady);
    Song().SongKind = kMidiSong;
    KaraokeLyrics& k = Lyrics();
    for (int i = 0; i < 12; ++i) *k.LineRef(i) = "Jumpy Hold " + std::to_string(i);
    k.CurrentLine = 3;
    k.SlotRedraw[0] = true;
    emit karaoke::Events().DrawMonitorRequested(kMonitorScrollingMode);
    DxView& view = DxViewK();
    // The text rests scrolled up by a line, as it stands through a rest.
    view.AUTO_SCROLL_Y(100);
    while (view.Scrolling()) view.Calculate_Scene();
    ASSERT_FLOAT_EQ(view.LineExtent(1).first - view.LineExtent(0).first, (size.h + 100) / 8.0f);
    view.Calculate_Scene();
    emit karaoke::Events().MonitorSingStartBarRequested(5000);
    const int stripTop = monitor->PictureScrollTxt->y();
    ASSERT_LT(stripTop, size.h);
    const QImage frame = view.Frame().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(frame.height(), size.h);
    const auto bands = InkBands(frame, size.h);
    ASSERT_GE(bands.size(), 4u);
    for (const auto& [first, last] : bands) {
      EXPECT_LT(last, stripTop) << "a line under the strip from row " << first;
      EXPECT_NEAR(last - first, bands[0].second - bands[0].first, 2) << "a line cut at row " << last;
    }
    const QRect bar = monitor->ExProgressBar1->geometry();
    ASSERT_TRUE(monitor->ExProgressBar1->isVisible());
    for (const auto& [first, last] : bands) {
      EXPECT_TRUE(bar.bottom() < first || bar.top() > last) << "the bar over the line of rows " << first << "-" << last;
    }
    std::string why;
    EXPECT_TRUE(testing::MatchesReference(monitor->grab().toImage(), size.reference, &why)) << why;
    monitor->hide();
  }
  DxViewK().STOP_();
}

// A view that has shown its frames takes the window's new size: its lines stand where the
// smaller window has them, none beyond its right edge or under its bottom.
TEST_F(KarMonitorWindow, TheLyricViewFollowsTheWindowToANewSize) {
  Settings().KaraokeMonitorMode = kMonitorScrollingMode;
  Open(1200, 700);
  for (int tick = 0; tick < 6; ++tick) monitor->RSTimer1_Timer();
  ASSERT_TRUE(KarMonitorState().MonitorDxViewReady);
  DxView& view = DxViewK();
  view.Calculate_Scene();
  ASSERT_TRUE(view.Presented());
  const float lines = static_cast<float>(view.MaxLines() - 1);
  EXPECT_FLOAT_EQ(view.ScrollDistance(), 700 / lines);
  monitor->resize(800, 450);
  monitor->Form_Resize();
  EXPECT_FLOAT_EQ(view.ViewWidth(), 800);
  EXPECT_FLOAT_EQ(view.ViewHeight(), 450);
  EXPECT_FLOAT_EQ(view.ScrollDistance(), 450 / lines);
  view.Calculate_Scene();
  EXPECT_EQ(view.Frame().size(), QSize(800, 450)) << "the next frame at the new size";
  view.STOP_();
}

// A song's start in the scrolling mode animates the monitor's own lyric view as the main
// window's: "Opening ZoomIN" grows the picture from a tenth to its size.
TEST_F(KarMonitorWindow, TheStartAnimationRunsOnTheMonitorsLyricView) {
  Settings().KaraokeMonitorMode = kMonitorScrollingMode;
  Open(640, 400);
  for (int tick = 0; tick < 6; ++tick) monitor->RSTimer1_Timer();
  DxView& view = DxViewK();
  ASSERT_TRUE(view.IS_RUNNING());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view.AnimationTimerOn(); }, 5000));
  emit midi::Events().FireKaraokeAnimationRequested(midi::LyricView::DxView1, 1, 10);
  EXPECT_FALSE(view.AnimationTimerOn()) << "the main window's view is another";
  emit midi::Events().FireKaraokeAnimationRequested(midi::LyricView::DxViewK, 1, 10);
  EXPECT_TRUE(view.AnimationTimerOn());
  EXPECT_LT(view.AnimScaleX(), 0.5f);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view.AnimationTimerOn(); }, 10000));
  EXPECT_FLOAT_EQ(view.AnimScaleX(), 1.0f);
  view.STOP_();
}

TEST_F(KarMonitorWindow, DisplayTickDrawsTheLyricsOnTheWindow) {
  Settings().KaraokeMonitorMode = kMonitorFourLinesMode;
  Settings().KarMonitorFont = 28;
  Settings().kmoninfo = 1;
  Open(880, 506);
  monitor->RSTimer1_Timer();
  Song().SongKind = kMidiSong;
  Song().msTimeBase = true;
  KaraokeLyrics& k = Lyrics();
  const char* lines[] = {"Over the hills", "and far away", "the singers go", "&home again"};
  for (int i = 0; i < 4; ++i) *k.LineRef(i) = lines[i];
  k.CurrentLine = 1;
  k.SlotSungText[0] = lines[0];
  k.SlotSungText[1] = "and far";
  k.SlotRedraw[0] = true;
  emit karaoke::Events().DrawMonitorRequested(kMonitorFourLinesMode);
  EXPECT_TRUE(monitor->ImageLogo->isHidden());
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(monitor->grab().toImage(), "karaoke/view/testdata/karaoke_monitor_four_lines.png", &why))
      << why;
}

}  // namespace
}  // namespace tb
