#include <gtest/gtest.h>

#include <QFrame>
#include <QPainter>

#include <string>

#include "karaoke/view/chord_bar.h"
#include "karaoke/view/karaoke_monitor.h"
#include "karaoke/view/melody_bar.h"
#include "app/mainw/mainw_test_support.h"
#include "karaoke/view/monitor_scroll_bar.h"
#include "cmake/reference_image.h"
#include "karaoke/melody_bar.h"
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
    w->ScrollMelodyBar();
  }
};

TEST_F(MelodyBarWindow, StripScrollsUnderAFixedCursor) {
  Mainw& m = Open(1024, 600);
  m.PrepareMelodyBar();
  m.ShowMelodyBar(true);
  MelodyBar& bar = *m.MelodyBarPICALL;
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
  m.PrepareMelodyBar();
  m.ShowMelodyBar(true);
  Song().SongPosition = 5000;
  m.TimerLed_Timer();
  EXPECT_EQ(m.MelodyBarPICALL->x(), -100);
  // After 13 min 20 s the strip stays where it is.
  At(800'500);
  EXPECT_EQ(m.MelodyBarPICALL->x(), -16010);
  At(810'000);
  EXPECT_EQ(m.MelodyBarPICALL->x(), -16010);
  // The next song's drawing moves again from its start.
  m.PrepareMelodyBar();
  At(1000);
  EXPECT_EQ(m.MelodyBarPICALL->x(), -20);
}

TEST_F(MelodyBarWindow, PagedStripTurnsAPageJustAfterItsEnd) {
  Settings().MBARSCROLL = false;
  Mainw& m = Open(1024, 600);
  m.PrepareMelodyBar();
  m.ShowMelodyBar(true);
  At(40'000);
  EXPECT_EQ(m.MelodyBarPICALL->x(), -2);
  EXPECT_EQ(m.MelodyBarPICALL->LineMelody->x(), 900);
  At(40'050);
  EXPECT_EQ(m.MelodyBarPICALL->x(), -800);
  EXPECT_EQ(m.MelodyBarPage, 1);
  // A new preparation shows the first page again.
  m.PrepareMelodyBar();
  EXPECT_EQ(m.MelodyBarPage, 0);
}

TEST_F(MelodyBarWindow, ModeCommandShowsTheBarOnItsSecondStep) {
  Settings().MelodyBarMON = 0;
  Settings().Mel_mode = 0;
  Mainw& m = Open(1024, 600);
  m.CycleMelodyBarMode();
  EXPECT_EQ(Settings().Mel_mode, 1);
  EXPECT_FALSE(m.MelodyBarPICALL->isVisible());
  m.CycleMelodyBarMode();
  EXPECT_EQ(Settings().Mel_mode, 2);
  EXPECT_TRUE(m.MelodyBarPICALL->isVisible());
  EXPECT_TRUE(Ui().MelodyBarVisible);
  EXPECT_EQ(m.MelodyBarPICALL->height(), 85) << "drawn for the song on showing";
  m.CycleMelodyBarMode();
  EXPECT_EQ(Settings().Mel_mode, 0);
  EXPECT_FALSE(m.MelodyBarPICALL->isVisible());
  // Only on the monitor: the main window's bar stays hidden.
  Settings().MelodyBarMON = 1;
  Settings().Mel_mode = 1;
  m.CycleMelodyBarMode();
  EXPECT_FALSE(m.MelodyBarPICALL->isVisible());
}

// Only on the monitor: the second step of the mode command shows the copy there, and the tick
// moves it while the main window's own bar stays hidden.
TEST_F(MelodyBarWindow, MonitorShowsItsCopyOfTheBarAtTheBottom) {
  Settings().MelodyBarMON = 1;
  Settings().Mel_mode = 1;
  Settings().scroen = false;
  Mainw& m = Open(1024, 600);
  m.ToggleKarMonitor();
  KarMonitor& monitor = *m.KarMonitorWindow;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&monitor));
  m.CycleMelodyBarMode();
  MelodyBar& bar = *monitor.MelodyBarPICALL;
  ASSERT_TRUE(bar.isVisible());
  EXPECT_FALSE(m.MelodyBarPICALL->isVisible());
  EXPECT_EQ(bar.height(), 85);
  EXPECT_EQ(bar.y(), monitor.height() - 85);
  EXPECT_EQ(bar.Picture(), m.MelodyBarPICALL->Picture());
  // The bottom of the window: the strip under the cursor at 100 pixels from the left edge.
  const auto bottom = [&monitor] { return monitor.grab(QRect(0, monitor.height() - 120, monitor.width(), 120)).toImage(); };
  std::string why;
  Song().SongPosition = 3000;
  m.TimerLed_Timer();
  EXPECT_EQ(bar.x(), -60);
  EXPECT_EQ(bar.x() + bar.LineMelody->x(), 100);
  EXPECT_TRUE(MatchesReference(bottom(), "app/mainw/testdata/monitor_melody_bar_3s.png", &why)) << why;
  Song().SongPosition = 20500;
  m.TimerLed_Timer();
  EXPECT_EQ(bar.x(), -410);
  EXPECT_EQ(bar.x() + bar.LineMelody->x(), 100);
  EXPECT_TRUE(MatchesReference(bottom(), "app/mainw/testdata/monitor_melody_bar_20500ms.png", &why)) << why;
  // Closed, the monitor's copy stays where it was.
  monitor.Unload();
  Song().SongPosition = 30000;
  m.ScrollMelodyBar();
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
  m.PrepareMelodyBar();
  m.ToggleKarMonitor();
  KarMonitor& monitor = *m.KarMonitorWindow;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&monitor));
  monitor.RSTimer1_Timer();  // applies the main window's melody-bar mode once
  MelodyBar& bar = *monitor.MelodyBarPICALL;
  ASSERT_TRUE(bar.isVisible());
  ASSERT_TRUE(m.MelodyBarPICALL->isVisible());
  ASSERT_FALSE(bar.Picture().isNull()) << "mirrored when the monitor opened";
  EXPECT_EQ(bar.Picture(), m.MelodyBarPICALL->Picture());
  const int H = monitor.height();
  EXPECT_EQ(monitor.ChordFlex->y(), H - 85 - monitor.ChordFlex->height());
  Song().SongPosition = 40'050;
  m.TimerLed_Timer();
  EXPECT_EQ(bar.x(), m.MelodyBarPICALL->x());
  EXPECT_EQ(bar.x(), -800);
  EXPECT_EQ(bar.LineMelody->x(), m.MelodyBarPICALL->LineMelody->x());
  Settings().PosMelodybar = 1;
  monitor.Form_Resize();
  EXPECT_EQ(bar.y(), 0);
  EXPECT_EQ(monitor.ChordFlex->y(), H - monitor.ChordFlex->height());
  Settings().MelodyBarMON = 0;
  monitor.Form_Resize();
  EXPECT_FALSE(bar.isVisible());
}

}  // namespace
}  // namespace tb::testing
