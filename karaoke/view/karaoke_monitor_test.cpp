// The audience window: its screen, its layout, its life cycle and status tick, and a
// picture of it during a song.
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

#include <fstream>
#include <memory>

#include "karaoke/view/chord_bar.h"
#include "controls/ex_progress_bar.h"
#include "controls/midi_sheet_ctl.h"
#include "controls/video_picture.h"
#include "karaoke/view/karaoke_monitor.h"
#include "karaoke/view/monitor_scroll_bar.h"
#include "karaoke/video_control.h"
#include "cmake/reference_image.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "karaoke/karaoke_test_support.h"
#include "karaoke/monitor_drawing.h"
#include "karaoke/scrolling_karaoke.h"
#include "midi/midi_events.h"
#include "midi/output_router.h"
#include "songs/song_grid.h"

namespace tb {
namespace {

class KarMonitorWindow : public testing::KaraokeTest {
 protected:
  void SetUp() override {
    KaraokeTest::SetUp();
    Settings().karAntls = false;
    Settings().ulcaseKar = 0;
    Settings().ImageKar.clear();
    Settings().banner.clear();
    Settings().scroen = false;
    Settings().BGcl = testing::Rgb(20, 20, 60);
    next_ = QStringLiteral("STOP");
    monitor = std::make_unique<KarMonitor>(KarMonitor::MainWindowTexts{
        [this] { return next_; }, [] { return QStringLiteral("Am Song A"); }, [] { return QStringLiteral("0:42"); },
        [] { return true; }, {}, {}, {}, {}, {}});
  }
  void TearDown() override {
    monitor.reset();
    KaraokeTest::TearDown();
  }
  void Open(int w, int h) {
    monitor->resize(w, h);
    monitor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(monitor.get()));
    monitor->Form_Resize();
  }
  std::unique_ptr<KarMonitor> monitor;
  QString next_;
};

TEST_F(KarMonitorWindow, ClockTextHasNoLeadingZeroForTheHour) {
  EXPECT_EQ(MonitorClockText(QTime(14, 7), QStringLiteral("1:30")), QStringLiteral(" 14.07\t1:30"));
  EXPECT_EQ(MonitorClockText(QTime(9, 5), QStringLiteral("1:30")), QStringLiteral(" 9.05\t1:30"));
}

TEST_F(KarMonitorWindow, LayoutPublishesRowsAndFitsTheSmallLogo) {
  Settings().showKmonpr = 3;
  Open(1000, 399);
  const MonitorRenderState& m = KarMonitorState();
  EXPECT_FALSE(m.MonitorSmallLogoFits);
  EXPECT_TRUE(monitor->Logo2->isHidden());
  EXPECT_EQ(m.MonitorMaxTextWidth, 1000);
  EXPECT_EQ(MonitorKaraokeSurface().Width(), 1000);
  EXPECT_EQ(m.MonitorLineRects[5].bottom, 399);
  monitor->resize(1000, 400);
  monitor->Form_Resize();
  EXPECT_TRUE(m.MonitorSmallLogoFits);
  // The next-title box of step 3: 520 x 22 at 24 pt, at the right edge.
  EXPECT_EQ(monitor->TextTitleNext->size(), QSize(520, 22));
  EXPECT_EQ(monitor->TextTitleNext->font().pointSize(), 24);
  EXPECT_EQ(monitor->TextTitleNext->x(), 1000 - 520);
  // The count-down bar keeps its size, centred in the upper ninth.
  EXPECT_EQ(monitor->ExProgressBar1->pos(), QPoint((1000 - 257) / 2, (400 - 21) / 9 - 21));
  EXPECT_EQ(monitor->BannerHeight, 0);
}

TEST_F(KarMonitorWindow, ClosingHidesTheWindowAndKeepsIt) {
  Open(880, 506);
  monitor->RSTimer1_Timer();
  EXPECT_TRUE(Ui().KarMonitorOpen);
  EXPECT_TRUE(monitor->RSTimer1.isActive());
  EXPECT_FALSE(monitor->close()) << "the close is cancelled while the main window stays";
  EXPECT_TRUE(monitor->isHidden());
  EXPECT_FALSE(Ui().KarMonitorOpen);
  EXPECT_TRUE(monitor->FirstActivation);
  monitor->show();
  EXPECT_TRUE(Ui().KarMonitorOpen);
  EXPECT_FALSE(monitor->FirstActivation);
}

// A picture or PDF page of a song event takes the video picture's place, with the logo for a
// picture.
TEST_F(KarMonitorWindow, APictureEventHidesTheVideoPictureAndForAPictureTheLogo) {
  Open(880, 506);
  monitor->PictureVideo->show();
  monitor->ImageLogo->show();
  emit midi::Events().HideMonitorVideoRequested(false);
  EXPECT_FALSE(monitor->PictureVideo->isVisible());
  EXPECT_TRUE(monitor->ImageLogo->isVisible());
  monitor->PictureVideo->show();
  emit midi::Events().HideMonitorVideoRequested(true);
  EXPECT_FALSE(monitor->PictureVideo->isVisible());
  EXPECT_FALSE(monitor->ImageLogo->isVisible());
  EXPECT_FALSE(KarMonitorState().ImageLogoVisible);
}

TEST_F(KarMonitorWindow, StatusTickShowsTheBookedTitleAndTheCurrentSong) {
  Settings().showKmonpr = 1;
  Open(880, 506);
  monitor->RSTimer1_Timer();
  EXPECT_TRUE(monitor->TextTitleNext->isHidden()) << "nothing booked";
  next_ = QStringLiteral("Song B");
  monitor->RSTimer1_Timer();
  EXPECT_FALSE(monitor->TextTitleNext->isHidden());
  EXPECT_EQ(monitor->TextTitleNext->text(), QStringLiteral("Song B"));
  EXPECT_TRUE(monitor->TextInfoCurrent->isHidden());
  Settings().kmoninfo = 2;
  Settings().showKmonpr = 0;
  monitor->RSTimer1_Timer();
  EXPECT_TRUE(monitor->TextTitleNext->isHidden());
  EXPECT_EQ(monitor->TextInfoCurrent->text(), QStringLiteral("Am Song A"));
}

TEST_F(KarMonitorWindow, DoubleClickSwitchesBetweenFullScreenAndAWindow) {
  Open(880, 506);
  monitor->SwitchBorder();
  EXPECT_TRUE(monitor->isFullScreen());
  EXPECT_TRUE(monitor->windowFlags() & Qt::FramelessWindowHint);
  monitor->SwitchBorder();
  EXPECT_FALSE(monitor->isFullScreen());
  EXPECT_FALSE(monitor->windowFlags() & Qt::FramelessWindowHint);
}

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

TEST_F(KarMonitorWindow, ChordGridStandsAboveTheBottomWithItsProgressBar) {
  ProgramSettings& o = Settings();
  o.Mel_mode3 = true;
  o.Chrdbarsize = 12;
  o.Chordbarcells = 4;
  o.smthscrchrd = true;
  o.ChbScrll = true;
  o.kmoninfo = 1;
  monitor = std::make_unique<KarMonitor>(KarMonitor::MainWindowTexts{
      [] { return QStringLiteral("STOP"); }, [] { return QStringLiteral("Am Song A"); }, [] { return QString(); },
      [] { return true; }, {}, {}, {}, {}, {}});
  Open(880, 506);
  monitor->RSTimer1_Timer();
  ChordBar& grid = *monitor->ChordFlex;
  EXPECT_TRUE(grid.isVisible());
  EXPECT_EQ(grid.height(), 24);
  EXPECT_EQ(grid.Columns(), 5);
  EXPECT_EQ(grid.ColumnWidth(), monitor->frameGeometry().width() / 4);
  EXPECT_EQ(grid.y(), 506 - 24);
  EXPECT_EQ(monitor->TextInfoCurrent->y(), 506 - 24 - monitor->TextInfoCurrent->height());
  ChordList& c = Chords();
  c.HasChords = true;
  const char* cells[] = {"G", "C", "Am", "F", "G7"};
  for (int i = 0; i < 5; ++i) c.ChordBarCell[i] = cells[i];
  emit karaoke::Events().SyncMonitorChordGridRequested(true);
  emit karaoke::Events().ChordProgressBarStartRequested(false, true, 2000);
  const ExProgressBar& bar = *monitor->ChordProgressBar;
  EXPECT_TRUE(bar.isVisible());
  EXPECT_EQ(bar.x(), grid.ColumnWidth());
  EXPECT_EQ(bar.y() + bar.height(), grid.y());
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(monitor->grab().toImage(), "karaoke/view/testdata/karaoke_monitor_chord_grid.png", &why))
      << why;
  // A chord change slides the grid; the main window's alone does not.
  emit karaoke::Events().ChordScrollStartRequested(false);
  EXPECT_FALSE(grid.TimerScrollingChords.isActive());
  emit karaoke::Events().ChordScrollStartRequested(true);
  EXPECT_TRUE(grid.TimerScrollingChords.isActive());
  // Without the grid shown the progress bar is hidden even where it is placed.
  o.Mel_mode3 = false;
  monitor->check_ChordProgressPos();
  EXPECT_FALSE(bar.isVisible());
}

// The running sheet stands where the melody bar would, the chord grid on it; the sheet follows
// the songs loaded for the monitor, not those for the main window.
TEST_F(KarMonitorWindow, TheMusicSheetTakesTheMelodyBarsPlaceAndFollowsTheMonitorsSongs) {
  ProgramSettings& o = Settings();
  o.Mel_mode3 = true;
  o.MelodyBarMON = 1;
  o.SheetTracks = {4, 4, 4};
  Open(880, 506);
  MidiSheetCtl& sheet = *monitor->MidiSheetCtl1;
  sheet.show();
  const int S = 90 + 9 + 10, C = monitor->ChordFlex->height();
  EXPECT_EQ(sheet.geometry(), QRect(0, 506 - S, monitor->frameGeometry().width(), S));
  EXPECT_EQ(monitor->ChordFlex->y(), 506 - S - C);
  EXPECT_TRUE(Ui().MusicSheetShown);
  o.SheetTracks[0] = 2;
  emit midi::Events().MusicSheetInitRequested(0);
  EXPECT_EQ(sheet.State().channel, 4);
  o.SheetTracks[1] = 3;
  emit midi::Events().MusicSheetInitRequested(1);
  EXPECT_EQ(sheet.State().channel, 3);
  // Closed with its window the sheet stays on; it comes back with it.
  monitor->Unload();
  EXPECT_TRUE(Ui().MusicSheetShown);
  monitor->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(monitor.get()));
  EXPECT_TRUE(sheet.isVisible());
  o.PosMelodybar = 1;
  monitor->Form_Resize();
  EXPECT_EQ(sheet.y(), 0);
  EXPECT_EQ(monitor->ChordFlex->y(), 506 - C);
  o.MelodyBarMON = 0;
  monitor->Form_Resize();
  EXPECT_FALSE(sheet.isVisible());
  EXPECT_FALSE(Ui().MusicSheetShown);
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

TEST_F(KarMonitorWindow, ScrollingBarRunsItsTextLeftAndEntersAgainFromTheRight) {
  Open(880, 506);
  MonitorScrollBar& bar = *monitor->PictureScrollTxt;
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSize(16);
  QString text = QStringLiteral("Welcome to \"the\" show");
  monitor->SET_SCROLLING_BAR(text, true, &font, 0, testing::Rgb(255, 255, 255), 20, false);
  EXPECT_EQ(text, QStringLiteral("Welcome to 'the' show"));
  EXPECT_EQ(Settings().scroStr, "Welcome to 'the' show");
  EXPECT_TRUE(bar.BLITTIMER.isActive());
  ASSERT_GT(bar.ScrollBarHeight, 0);
  EXPECT_EQ(bar.geometry(), QRect(0, 506 - bar.ScrollBarHeight, 880, bar.ScrollBarHeight));
  struct Step {
    int32_t speed;
    float moved;
  };
  for (const Step c : {Step{20, 2.0f}, Step{5, 0.5f}}) {
    bar.SetSpeed(c.speed);
    const float before = bar.ScrollX;
    bar.BLITTIMER_Timer();
    EXPECT_FLOAT_EQ(before - bar.ScrollX, c.moved) << c.speed;
  }
  // A monitor recording at x3 runs the text three times as far a tick.
  Ui().VideoCaptureSpeed = 3;
  RunFlags().VideoCaptureRunning = true;
  const float before = bar.ScrollX;
  bar.BLITTIMER_Timer();
  RunFlags().VideoCaptureRunning = false;
  EXPECT_FLOAT_EQ(before - bar.ScrollX, 1.5f);
  // Once its left edge has passed its own width, the text enters from beyond the right edge.
  bar.ScrollX = -static_cast<float>(bar.ScrollBarTextWidth) - 0.25f;
  bar.BLITTIMER_Timer();
  EXPECT_FLOAT_EQ(bar.ScrollX, static_cast<float>(monitor->frameGeometry().width()));
  // The text drawn where it has run to, at the start and further on.
  std::string why;
  for (const auto& [x, name] : {std::pair{0.0f, "start"}, std::pair{-140.5f, "moved"}}) {
    bar.ScrollX = x;
    EXPECT_TRUE(testing::MatchesReference(bar.grab().toImage(),
                                          std::string("karaoke/view/testdata/monitor_scroll_bar_") + name + ".png", &why))
        << why;
  }
  // A temporary text stands in without touching the stored one.
  QString notice = QStringLiteral("Next: Song B");
  monitor->SET_SCROLLING_BAR(notice, true, nullptr, 0, 0, 20, true);
  EXPECT_EQ(Settings().scroStr, "Welcome to 'the' show");
  EXPECT_EQ(bar.ScrollBarTempText, notice);
}

TEST_F(KarMonitorWindow, BarKeepsTheTitleBoxesAboveItAndItsCloseSwitchesItOff) {
  Settings().kmoninfo = 1;
  Open(880, 506);
  MonitorScrollBar& bar = *monitor->PictureScrollTxt;
  const int boxTop = monitor->TextInfoCurrent->y();
  QString text = QStringLiteral("Subtitles");
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSize(14);
  monitor->SET_SCROLLING_BAR(text, true, &font, 0, 0, 20, false);
  EXPECT_EQ(monitor->TextInfoCurrent->y(), boxTop - bar.ScrollBarHeight);
  // While the monitor is hidden the marquee stands still.
  Ui().KarMonitorOpen = false;
  const float x = bar.ScrollX;
  bar.BLITTIMER_Timer();
  EXPECT_EQ(bar.ScrollX, x);

  bar.ImageClose_Click();
  EXPECT_FALSE(Settings().scroen);
  EXPECT_TRUE(bar.isHidden());
  EXPECT_FALSE(bar.BLITTIMER.isActive());
  EXPECT_EQ(bar.ScrollBarHeight, 0);
  EXPECT_EQ(monitor->TextInfoCurrent->y(), boxTop);
}

TEST_F(KarMonitorWindow, SongGridShowsThePageOfTheCurrentColumn) {
  Settings().KmonCols = 5;
  Open(880, 506);
  SongGridModel& grid = FilesGrid();
  const auto fill = [&grid](int cols) {
    grid.Reshape(3, cols);
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < cols; ++c) grid.EditCell(r, c)->Text = "r" + std::to_string(r) + "c" + std::to_string(c);
    }
  };
  const auto cell = [this](int r, int c) {
    const QTableWidgetItem* item = monitor->MSfilesGrid->item(r, c);
    return item ? item->text() : QStringLiteral("(none)");
  };
  fill(12);
  grid.SetVisible(true);
  grid.SetCurrentCell(1, 7);
  monitor->CopyFileGridToKarMonitor();
  EXPECT_FALSE(monitor->MSfilesGrid->isHidden());
  EXPECT_EQ(monitor->MSfilesGrid->columnCount(), 5);
  EXPECT_EQ(monitor->MSfilesGrid->y(), 506 - monitor->MSfilesGrid->height());
  EXPECT_EQ(cell(0, 0), QStringLiteral("r0c5"));
  EXPECT_EQ(cell(2, 4), QStringLiteral("r2c9"));
  EXPECT_EQ(monitor->MSfilesGrid->currentRow(), 1);
  EXPECT_EQ(monitor->MSfilesGrid->currentColumn(), 2);
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(monitor->grab().toImage(), "karaoke/view/testdata/karaoke_monitor_song_grid.png", &why))
      << why;
  // The last page: columns 10 and 11, the rest empty.
  grid.SetCurrentCell(0, 11);
  monitor->MirrorGridOnKarMonitor();
  EXPECT_EQ(cell(0, 1), QStringLiteral("r0c11"));
  EXPECT_EQ(cell(0, 2), QString());
  // A list of one column: only the first monitor column is written.
  fill(1);
  grid.SetCurrentCell(2, 0);
  monitor->CopyFileGridToKarMonitor();
  EXPECT_EQ(cell(2, 0), QStringLiteral("r2c0"));
  EXPECT_EQ(cell(2, 1), QStringLiteral("(none)"));
}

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

// The offscreen platform made to have two screens side by side.
constexpr char kTwoScreens[] = R"({"screens": [
  {"name": "main", "x": 0, "y": 0, "width": 1280, "height": 720, "dpi": 96, "dpr": 1},
  {"name": "audience", "x": 1280, "y": 0, "width": 1920, "height": 1080, "dpi": 96, "dpr": 1}]})";

TEST(KarMonitorScreens, OpensFullScreenOnTheScreenTheSettingsName) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.size() < 2) {
    // Runs itself again on a platform of two screens.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    std::ofstream(config.toStdString()) << kTwoScreens;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=KarMonitorScreens.OpensFullScreenOnTheScreenTheSettingsName")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
    return;
  }
  // The platform lists its screens in an order of its own: they are told apart by name.
  const auto named = [&screens](const char* name) {
    for (QScreen* s : screens) {
      if (s->name() == QLatin1String(name)) return s;
    }
    return static_cast<QScreen*>(nullptr);
  };
  QScreen* main = named("main");
  QScreen* audience = named("audience");
  ASSERT_TRUE(main && audience);
  // The main window stands on "main" or on "audience"; the setting names a screen or none.
  struct Case {
    QScreen* mainScreen;
    const char* setting;
    QScreen* fullScreenOn;  // nullptr: opens as a window
  };
  const Case cases[] = {
      {main, "", audience},        {main, "audience", audience}, {main, "unplugged", audience},
      {main, "main", nullptr},     {audience, "", main},         {audience, "main", main},
      {audience, "audience", nullptr},
  };
  for (const Case& c : cases) {
    const std::string name = c.mainScreen->name().toStdString() + " / \"" + c.setting + "\"";
    testing::UseDefaultSettings();
    Settings().MonitorScreen = c.setting;
    Ui().reset();
    KarMonitor monitor({[] { return QStringLiteral("STOP"); }, {}, {}, [] { return true; }, {}, {}, {}, {}, {}});
    monitor.ShowOnScreen(c.mainScreen);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&monitor)) << name;
    EXPECT_TRUE(Ui().KarMonitorOpen) << name;
    if (!c.fullScreenOn) {
      EXPECT_FALSE(monitor.isFullScreen()) << name;
      EXPECT_EQ(monitor.size(), QSize(880, 506)) << name;
      continue;
    }
    EXPECT_EQ(monitor.screen(), c.fullScreenOn) << name;
    EXPECT_TRUE(monitor.isFullScreen()) << name;
    EXPECT_EQ(monitor.geometry(), c.fullScreenOn->geometry()) << name;
    EXPECT_EQ(MonitorKaraokeSurface().Width(), c.fullScreenOn->geometry().width()) << name;
  }
}

TEST(KarMonitorScreens, OneScreenOpensAWindow) {
  ASSERT_EQ(QGuiApplication::screens().size(), 1);
  testing::UseDefaultSettings();
  Ui().reset();
  KarMonitor monitor({[] { return QStringLiteral("STOP"); }, {}, {}, [] { return true; }, {}, {}, {}, {}, {}});
  monitor.ShowOnScreen(QGuiApplication::primaryScreen());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&monitor));
  EXPECT_FALSE(monitor.isFullScreen());
  EXPECT_EQ(monitor.size(), QSize(880, 506));
}

}  // namespace
}  // namespace tb
