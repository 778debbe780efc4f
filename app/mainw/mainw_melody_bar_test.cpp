#include <gtest/gtest.h>

#include <QFrame>
#include <QPainter>

#include <filesystem>
#include <string>

#include "karaoke/view/chord_bar.h"
#include "karaoke/view/karaoke_monitor.h"
#include "karaoke/view/melody_bar.h"
#include "app/mainw/mainw_test_support.h"
#include "karaoke/view/monitor_scroll_bar.h"
#include "cmake/reference_image.h"
#include "controls/midi_sheet_ctl.h"
#include "controls/window_helpers.h"
#include "midi/view/sheet_view_test_support.h"
#include "platform/os/special_folders.h"
#include "settings/interface_pictures.h"
#include "karaoke/melody_bar.h"
#include "midi/midi_events.h"
#include "midi/song_loading.h"
#include "midi/song_texts.h"

namespace tb::testing {
namespace {

// A MIDI song in ticks at 1 ms per tick: 4/4 beats every 500 ticks from 500, a melody note
// every beat on pitches going up, and a chord every bar.
class MelodyBarWindow : public MainWindowTest {
 protected:
  void SetUp() override {
    Settings().mticks = true;
    Settings().Metricsinbars = true;
    Settings().MelodyChrd = true;
    Settings().MBARSCROLL = true;
    LoadState().MsPerTickAverageTempo = 1.0f;
    Song().SongKind = kMidiSong;
    for (int b = 0; b < 200; ++b) Song().BeatTable[size_t(b)] = 500 + 500 * b;
    MelodyNoteListModel& mel = SongTextData().MelodyNoteList;
    for (int n = 0; n < 200; ++n) {
      mel.onTime[size_t(n)] = 500 + 500 * n;
      mel.offTime[size_t(n) + 1] = 800 + 500 * n;
      mel.note[size_t(n)] = uint8_t(48 + n % 12);
    }
    const char* names[] = {"C", "Am", "F", "G7"};
    for (int k = 1; k <= 40; ++k) {
      Chords().ChordName[size_t(k)] = names[(k - 1) % 4];
      Chords().ChordTime[size_t(k)] = 2000 * k - 1500;
    }
    Chords().ChordCount = 40;
    Chords().HasChords = true;
  }

  // The part of the bar the window shows, from its left edge, 800 pixels wide.
  static QImage Shown(const MelodyBar& bar) {
    QImage image(800, bar.height(), QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    QPainter p(&image);
    const_cast<MelodyBar&>(bar).render(&p, QPoint(bar.x(), 0));
    return image;
  }
  void At(double position) {
    Song().SongPosition = position;
    w->MelodyArea.ScrollMelodyBar();
  }
};

TEST_F(MelodyBarWindow, StripScrollsUnderAFixedCursor) {
  Mainw& m = Open(1024, 600);
  m.MelodyArea.PrepareMelodyBar();
  m.MelodyArea.ShowMelodyBar(true);
  MelodyBar& bar = *m.MelodyArea.MelodyBarPICALL;
  EXPECT_EQ(bar.height(), 70 + 15);
  EXPECT_EQ(bar.y(), m.height() - bar.height() - m.FrameBottom->height());
  std::string why;
  At(3000);
  EXPECT_EQ(bar.x(), -60);
  EXPECT_EQ(bar.x() + bar.LineMelody->x(), 100);
  EXPECT_TRUE(MatchesReference(Shown(bar), "app/mainw/testdata/melody_bar_3s.png", &why)) << why;
  At(20500);
  EXPECT_EQ(bar.x(), -410);
  EXPECT_EQ(bar.x() + bar.LineMelody->x(), 100);
  EXPECT_TRUE(MatchesReference(Shown(bar), "app/mainw/testdata/melody_bar_20500ms.png", &why)) << why;
}

TEST_F(MelodyBarWindow, TheTickMovesTheBarUntilTheStripRunsOut) {
  Mainw& m = Open(1024, 600);
  m.MelodyArea.PrepareMelodyBar();
  m.MelodyArea.ShowMelodyBar(true);
  Song().SongPosition = 5000;
  m.DisplayTick.TimerLed_Timer();
  EXPECT_EQ(m.MelodyArea.MelodyBarPICALL->x(), -100);
  // After 13 min 20 s the strip stays where it is.
  At(800'500);
  EXPECT_EQ(m.MelodyArea.MelodyBarPICALL->x(), -16010);
  At(810'000);
  EXPECT_EQ(m.MelodyArea.MelodyBarPICALL->x(), -16010);
  // The next song's drawing moves again from its start.
  m.MelodyArea.PrepareMelodyBar();
  At(1000);
  EXPECT_EQ(m.MelodyArea.MelodyBarPICALL->x(), -20);
}

// The bar the options show from the start, before any song drew it, stands on the bottom
// panel, clear of the menu bar.
TEST_F(MelodyBarWindow, TheBarShownAtTheStartStandsWhereTheOptionPutsIt) {
  Settings().MelodyBarMON = 2;
  Settings().Mel_mode = 2;
  Mainw& m = Open(1024, 600);
  const MelodyBar& bar = *m.MelodyArea.MelodyBarPICALL;
  ASSERT_TRUE(bar.isVisible());
  EXPECT_EQ(bar.y(), m.height() - bar.height() - m.FrameBottom->height());
}

TEST_F(MelodyBarWindow, PagedStripTurnsAPageJustAfterItsEnd) {
  Settings().MBARSCROLL = false;
  Mainw& m = Open(1024, 600);
  m.MelodyArea.PrepareMelodyBar();
  m.MelodyArea.ShowMelodyBar(true);
  At(40'000);
  EXPECT_EQ(m.MelodyArea.MelodyBarPICALL->x(), -2);
  EXPECT_EQ(m.MelodyArea.MelodyBarPICALL->LineMelody->x(), 900);
  At(40'050);
  EXPECT_EQ(m.MelodyArea.MelodyBarPICALL->x(), -800);
  EXPECT_EQ(m.MelodyArea.MelodyBarPage, 1);
  // A new preparation shows the first page again.
  m.MelodyArea.PrepareMelodyBar();
  EXPECT_EQ(m.MelodyArea.MelodyBarPage, 0);
}

TEST_F(MelodyBarWindow, ModeCommandShowsTheBarOnItsSecondStep) {
  Settings().MelodyBarMON = 0;
  Settings().Mel_mode = 0;
  Mainw& m = Open(1024, 600);
  m.MelodyArea.CycleMelodyBarMode();
  EXPECT_EQ(Settings().Mel_mode, 1);
  EXPECT_FALSE(m.MelodyArea.MelodyBarPICALL->isVisible());
  m.MelodyArea.CycleMelodyBarMode();
  EXPECT_EQ(Settings().Mel_mode, 2);
  EXPECT_TRUE(m.MelodyArea.MelodyBarPICALL->isVisible());
  EXPECT_TRUE(Ui().MelodyBarVisible);
  EXPECT_EQ(m.MelodyArea.MelodyBarPICALL->height(), 85) << "drawn for the song on showing";
  m.MelodyArea.CycleMelodyBarMode();
  EXPECT_EQ(Settings().Mel_mode, 0);
  EXPECT_FALSE(m.MelodyArea.MelodyBarPICALL->isVisible());
  // Only on the monitor: the main window's bar stays hidden.
  Settings().MelodyBarMON = 1;
  Settings().Mel_mode = 1;
  m.MelodyArea.CycleMelodyBarMode();
  EXPECT_FALSE(m.MelodyArea.MelodyBarPICALL->isVisible());
}

// Only on the monitor: the second step of the mode command shows the copy there, and the tick
// moves it while the main window's own bar stays hidden.
TEST_F(MelodyBarWindow, MonitorShowsItsCopyOfTheBarAtTheBottom) {
  Settings().MelodyBarMON = 1;
  Settings().Mel_mode = 1;
  Settings().scroen = false;
  Mainw& m = Open(1024, 600);
  m.Audience.ToggleKarMonitor();
  KarMonitor& monitor = *m.Audience.KarMonitorWindow;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&monitor));
  m.MelodyArea.CycleMelodyBarMode();
  MelodyBar& bar = *monitor.MelodyBarPICALL;
  ASSERT_TRUE(bar.isVisible());
  EXPECT_FALSE(m.MelodyArea.MelodyBarPICALL->isVisible());
  EXPECT_EQ(bar.height(), 85);
  EXPECT_EQ(bar.y(), monitor.height() - 85);
  EXPECT_EQ(bar.Picture(), m.MelodyArea.MelodyBarPICALL->Picture());
  // The bottom of the window: the strip under the cursor at 100 pixels from the left edge.
  const auto bottom = [&monitor] { return monitor.grab(QRect(0, monitor.height() - 120, monitor.width(), 120)).toImage(); };
  std::string why;
  Song().SongPosition = 3000;
  m.DisplayTick.TimerLed_Timer();
  EXPECT_EQ(bar.x(), -60);
  EXPECT_EQ(bar.x() + bar.LineMelody->x(), 100);
  EXPECT_TRUE(MatchesReference(bottom(), "app/mainw/testdata/monitor_melody_bar_3s.png", &why)) << why;
  Song().SongPosition = 20500;
  m.DisplayTick.TimerLed_Timer();
  EXPECT_EQ(bar.x(), -410);
  EXPECT_EQ(bar.x() + bar.LineMelody->x(), 100);
  EXPECT_TRUE(MatchesReference(bottom(), "app/mainw/testdata/monitor_melody_bar_20500ms.png", &why)) << why;
  // Closed, the monitor's copy stays where it was.
  monitor.Unload();
  Song().SongPosition = 30000;
  m.MelodyArea.ScrollMelodyBar();
  EXPECT_EQ(bar.x(), -410);
}

// Both places, paged: the monitor's copy turns its pages with the main bar; the bar at the top
// leaves the chord grid on the bottom edge, at the bottom the grid stands on it.
TEST_F(MelodyBarWindow, MonitorCopyFollowsTheMainBarAndMovesTheChordGrid) {
  Settings().MelodyBarMON = 2;
  Settings().Mel_mode = 2;
  Settings().Mel_mode3 = true;
  Settings().MBARSCROLL = false;
  Settings().scroen = false;
  Mainw& m = Open(1024, 600);
  m.MelodyArea.PrepareMelodyBar();
  m.Audience.ToggleKarMonitor();
  KarMonitor& monitor = *m.Audience.KarMonitorWindow;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&monitor));
  monitor.RSTimer1_Timer();  // applies the main window's melody-bar mode once
  MelodyBar& bar = *monitor.MelodyBarPICALL;
  ASSERT_TRUE(bar.isVisible());
  ASSERT_TRUE(m.MelodyArea.MelodyBarPICALL->isVisible());
  ASSERT_FALSE(bar.Picture().isNull()) << "mirrored when the monitor opened";
  EXPECT_EQ(bar.Picture(), m.MelodyArea.MelodyBarPICALL->Picture());
  const int H = monitor.height();
  EXPECT_EQ(monitor.ChordFlex->y(), H - 85 - monitor.ChordFlex->height());
  Song().SongPosition = 40'050;
  m.DisplayTick.TimerLed_Timer();
  EXPECT_EQ(bar.x(), m.MelodyArea.MelodyBarPICALL->x());
  EXPECT_EQ(bar.x(), -800);
  EXPECT_EQ(bar.LineMelody->x(), m.MelodyArea.MelodyBarPICALL->LineMelody->x());
  Settings().PosMelodybar = 1;
  monitor.Form_Resize();
  EXPECT_EQ(bar.y(), 0);
  EXPECT_EQ(monitor.ChordFlex->y(), H - monitor.ChordFlex->height());
  Settings().MelodyBarMON = 0;
  monitor.Form_Resize();
  EXPECT_FALSE(bar.isVisible());
}

// The running music sheet of the melody area over a MIDI song of eight bars on channel 4,
// drawn with the program's own notation pictures.
class MusicSheetWindow : public MainWindowTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directory_symlink(std::filesystem::path(TB_SOURCE_DIR) / "res",
                                              std::filesystem::path(program_.path()) / "res");
    os::SetProgramFolder(program_.path());
    PlaceWorkingDatabaseStub();
    LoadInterfacePictures();
    ProgramSettings& o = Settings();
    o.SheetTracks = {4, 4, 4};
    o.MelodyBarMON = 0;
    o.Mel_mode = 0;
    o.scroen = false;
    o.Mel_mode2 = true;
    std::vector<SheetNote> melody;
    for (int n = 0; n < 32; ++n) melody.push_back({480 * n, 480, 60 + (n * 5) % 17});
    LoadSheetSong(control_, program_.Path("song.mid"), melody);
  }
  void TearDown() override { os::SetProgramFolder(""); }
  // The sheet's page once the follow timer has drawn the page of the position.
  static QImage PageAt(MidiSheetCtl& sheet, double position, int page) {
    Song().SongPosition = position;
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.State().lastDrawnPage == page; }, 5000));
    return sheet.grab().toImage();
  }

  TempFolder program_{"tb_music_sheet_window"};
  MidiFileControl control_;
};

TEST_F(MusicSheetWindow, TheModeCommandShowsTheSheetOnTheBottomBarFollowingTheSong) {
  Mainw& m = Open(1024, 600);
  m.SongList.FrameList->hide();
  EXPECT_EQ(m.MelodyArea.MidiSheetCtl1, nullptr) << "a hidden sheet is made at its first showing";
  m.MelodyArea.CycleMelodyBarMode();
  EXPECT_EQ(Settings().Mel_mode, 1);
  ASSERT_NE(m.MelodyArea.MidiSheetCtl1, nullptr);
  MidiSheetCtl& sheet = *m.MelodyArea.MidiSheetCtl1;
  ASSERT_TRUE(sheet.isVisible());
  EXPECT_TRUE(Ui().MusicSheetShown);
  EXPECT_FALSE(m.MelodyArea.MelodyBarPICALL->isVisible());
  const int S = 90 + 9 + 10;
  EXPECT_EQ(sheet.geometry(), QRect(0, 600 - S - m.FrameBottom->height(), m.frameGeometry().width(), S));
  EXPECT_EQ(m.ChordArea.ChordFlex->y(), sheet.y() - m.ChordArea.ChordFlex->height()) << "the chord bar stands on the sheet";
  std::string why;
  EXPECT_TRUE(MatchesReference(PageAt(sheet, 10, 0), "app/mainw/testdata/main_sheet_first_page.png", &why)) << why;
  // The fifth bar starts the second page of four bars.
  EXPECT_TRUE(MatchesReference(PageAt(sheet, 4 * 1920 + 240, 1), "app/mainw/testdata/main_sheet_second_page.png", &why))
      << why;
  // Under the status bar; another position leaves the place.
  Settings().PosMelodybar = 1;
  m.MelodyArea.Move_MelodySheet();
  EXPECT_EQ(sheet.y(), m.StatusBar.FrameStatus->height());
  Settings().PosMelodybar = 2;
  m.MelodyArea.Move_MelodySheet();
  EXPECT_EQ(sheet.y(), m.StatusBar.FrameStatus->height());
  Settings().PosMelodybar = 0;
  // The next step gives the place to the melody bar, the one after to nothing.
  m.MelodyArea.CycleMelodyBarMode();
  EXPECT_FALSE(sheet.isVisible());
  EXPECT_FALSE(Ui().MusicSheetShown);
  EXPECT_TRUE(m.MelodyArea.MelodyBarPICALL->isVisible());
  m.MelodyArea.CycleMelodyBarMode();
  EXPECT_FALSE(m.MelodyArea.MelodyBarPICALL->isVisible());
  EXPECT_FALSE(sheet.isVisible());
}

// Hidden when: the bars of the window hidden, the sheet's close image (which turns the melody
// area off); the window's start shows it by the stored mode.
TEST_F(MusicSheetWindow, TheBarsToggleAndTheCloseImageHideTheSheet) {
  Settings().Mel_mode = 1;
  Mainw& m = Open(1024, 600);
  MidiSheetCtl& sheet = m.MelodyArea.Sheet();
  ASSERT_TRUE(sheet.isVisible()) << "shown by the stored mode at the start";
  ToggleMainBars();
  EXPECT_FALSE(sheet.isVisible());
  ToggleMainBars();
  EXPECT_TRUE(sheet.isVisible());
  EXPECT_EQ(sheet.y(), 600 - sheet.height() - m.FrameBottom->height());
  sheet.ImageExit_Click();
  EXPECT_FALSE(sheet.isVisible());
  EXPECT_EQ(Settings().Mel_mode, 0);
  m.MelodyArea.CycleMelodyBarMode();
  EXPECT_TRUE(sheet.isVisible()) << "the next cycle starts from off";
}

// Only on the monitor: the mode command shows the monitor's sheet and leaves the main window's
// hidden; on both, both follow the song.
TEST_F(MusicSheetWindow, TheMonitorShowsItsOwnSheetWhereTheSettingPutsIt) {
  Settings().MelodyBarMON = 1;
  Mainw& m = Open(1024, 600);
  m.Audience.ToggleKarMonitor();
  KarMonitor& monitor = *m.Audience.KarMonitorWindow;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&monitor));
  MidiSheetCtl& sheet = *monitor.MidiSheetCtl1;
  m.MelodyArea.CycleMelodyBarMode();
  ASSERT_TRUE(sheet.isVisible());
  EXPECT_EQ(m.MelodyArea.MidiSheetCtl1, nullptr) << "the window's own sheet is not made";
  EXPECT_EQ(sheet.y(), monitor.height() - sheet.height());
  const auto bottom = [&monitor, &sheet] { return monitor.grab(sheet.geometry()).toImage(); };
  std::string why;
  Song().SongPosition = 10;
  ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.State().lastDrawnPage == 0; }, 5000));
  EXPECT_TRUE(MatchesReference(bottom(), "app/mainw/testdata/monitor_sheet_first_page.png", &why)) << why;
  Song().SongPosition = 4 * 1920 + 240;
  ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.State().lastDrawnPage == 1; }, 5000));
  EXPECT_GT(sheet.State().cursorX, 64);
  // Both places: the next song re-initialises both sheets.
  m.MelodyArea.CycleMelodyBarMode();
  m.MelodyArea.CycleMelodyBarMode();
  Settings().MelodyBarMON = 2;
  m.MelodyArea.CycleMelodyBarMode();
  ASSERT_TRUE(sheet.isVisible());
  ASSERT_TRUE(m.MelodyArea.MidiSheetCtl1->isVisible());
  Settings().SheetTracks = {5, 6, 4};
  emit midi::Events().MusicSheetInitRequested(0);
  emit midi::Events().MusicSheetInitRequested(1);
  EXPECT_EQ(m.MelodyArea.MidiSheetCtl1->State().channel, 5);
  EXPECT_EQ(sheet.State().channel, 6);
}

}  // namespace
}  // namespace tb::testing
