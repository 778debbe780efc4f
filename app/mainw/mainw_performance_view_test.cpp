// The performance view's pictures, handle and music stand driven by their mouse events.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <mutex>
#include <string>
#include <vector>

#include "app/mainw/mainw_test_support.h"
#include "app/mainw/menu_holder.h"
#include "app/mainw/menu_menu_w.h"
#include "controls/window_helpers.h"
#include "core/ui_state.h"
#include "karaoke/display_frame.h"
#include "midi/midi_events.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

class PerformanceView : public testing::MainWindowTest {
 protected:
  void SetUp() override {
    MenuHolder::SetMenuRunner([this](QMenu& menu, const QPoint&) { shown.push_back(menu.objectName().toStdString()); });
    Open(1024, 600);
    SetMainBarsToggle([this] { ++toggles; });
  }
  void TearDown() override {
    SetMainBarsToggle(nullptr);
    MenuHolder::SetMenuRunner(nullptr);
  }
  static void SetKind(SongKind kind) {
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kind;
  }
  std::vector<std::string> shown;
  int toggles = 0;
};

// One step down from the middle size and two up, never past the ends; the marker follows.
TEST_F(PerformanceView, TheTextSizeStepsStopAtBothEnds) {
  struct Case { bool larger; uint8_t want; int marker; };
  Settings().KaraokeFontStep = 1;
  for (const Case c : {Case{false, 0, 14}, Case{false, 0, 14}, Case{true, 1, 20}, Case{true, 2, 24},
                       Case{true, 2, 24}}) {
    c.larger ? w->Performance.cmdFont2_Click() : w->Performance.cmdFont1_Click();
    EXPECT_EQ(Settings().KaraokeFontStep, c.want);
    EXPECT_EQ(KarFrame().circleText.height, c.marker);
  }
}

// A click on the CD+G picture toggles the bars; the right button, or any with Ctrl, opens the
// main menu, as on the window's surface.
TEST_F(PerformanceView, TheCdgPictureTogglesTheBarsAndOpensTheMainMenu) {
  w->Performance.ImageCDG->show();
  w->Performance.ImageCDG->raise();
  QSignalSpy menus(w.get(), &Mainw::MainMenuRequested);
  QTest::mouseClick(w->Performance.ImageCDG, Qt::LeftButton, {}, {200, 200});
  EXPECT_EQ(toggles, 1);
  EXPECT_EQ(menus.size(), 0);
  QTest::mouseClick(w->Performance.ImageCDG, Qt::RightButton, {}, {200, 200});
  EXPECT_EQ(toggles, 1);
  QTest::mouseClick(w->Performance.ImageCDG, Qt::LeftButton, Qt::ControlModifier, {200, 200});
  EXPECT_EQ(menus.size(), 2);
  EXPECT_EQ(shown, (std::vector<std::string>{"popMen", "popMen"}));
}

// The handle follows the held left button within the window, clear of its last 100 pixels.
TEST_F(PerformanceView, TheKaraokeHandleMovesOnlyWithinTheWindow) {
  const int left = w->geometry().x() + w->Performance.ImageIndicator->width() / 2;
  Settings().jstfscr = 1;
  struct Case { int button, x, want; };
  for (const Case c : {Case{1, 200, 200}, Case{1, 0, 200}, Case{1, -5, 200}, Case{1, 924, 200},
                       Case{1, 923, 923}, Case{0, 300, 923}, Case{1, 1, 1}}) {
    w->Performance.ImageIndicator_MouseMove(c.button, left + c.x);
    EXPECT_EQ(Settings().jstfscr, c.want) << c.x;
    EXPECT_EQ(w->Performance.ImageIndicator->x(), c.want) << c.x;
  }
}

// The half-page switch flips "Pdfmzoom" and redraws the monitor's background only while the
// monitor shows.
TEST_F(PerformanceView, TheZoomPictureSwitchesTheHalfPageView) {
  QSignalSpy monitor(&midi::Events(), &midi::MidiEvents::SetKarMonitorBackgroundRequested);
  Settings().Pdfmzoom = 0;
  w->Performance.Imagezoom_Click();
  EXPECT_EQ(Settings().Pdfmzoom, 1);
  EXPECT_EQ(monitor.size(), 0);
  Ui().KarMonitorOpen = true;
  w->Performance.Imagezoom_Click();
  EXPECT_EQ(Settings().Pdfmzoom, 0);
  EXPECT_EQ(monitor.size(), 1);
  Ui().KarMonitorOpen = false;
}

// The music stand's right click opens the auto-scroll menu checked at the current speed; in
// songbook mode a MIDI song opens nothing.
TEST_F(PerformanceView, TheMusicStandOpensTheAutoScrollMenu) {
  w->Stand.LeggioRTF->show();
  w->Stand.LeggioRTF->raise();
  Settings().scrllTxt = 3;
  SetKind(kDocumentSong);
  QTest::mouseClick(w->Stand.LeggioRTF->viewport(), Qt::RightButton, {}, {50, 50});
  ASSERT_EQ(shown, std::vector<std::string>{"popTxtAutoScrolling"});
  for (int i = 0; i < 5; ++i) EXPECT_EQ(w->Menus().Item("popAutoScrollSpeed", i)->isChecked(), i == 3) << i;
  QTest::mouseClick(w->Stand.LeggioRTF->viewport(), Qt::LeftButton, {}, {50, 50});
  EXPECT_EQ(shown.size(), 1u);

  Ui().SongbookMode = true;
  SetKind(kMidiSong);
  QTest::mouseClick(w->Stand.LeggioRTF->viewport(), Qt::RightButton, {}, {50, 50});
  EXPECT_EQ(shown.size(), 1u);
  Ui().SongbookMode = false;
}

}  // namespace
}  // namespace tb
