// The audience window's bars: the chord grid with its progress bar, the music sheet, the
// scrolling text bar and the copy of the song grid.
#include "karaoke/view/karaoke_monitor.h"

#include <QFont>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <string>

#include "cmake/reference_image.h"
#include "controls/ex_progress_bar.h"
#include "controls/midi_sheet_ctl.h"
#include "core/ui_state.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/view/chord_bar.h"
#include "karaoke/view/karaoke_monitor_test_fixture.h"
#include "karaoke/view/monitor_scroll_bar.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/output_router.h"
#include "songs/song_grid.h"

namespace tb {
namespace {

using testing::KarMonitorWindow;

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

}  // namespace
}  // namespace tb
