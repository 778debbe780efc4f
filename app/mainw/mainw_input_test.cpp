#include <gtest/gtest.h>

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>

#include <fstream>
#include <utility>
#include <vector>

#include "app/key_table.h"
#include "app/mainw/mainw_test_support.h"
#include "app/mainw/menu_holder.h"
#include "controls/window_helpers.h"
#include "core/named_paths.h"
#include "midi/midi_events.h"
#include "midi/player_test_fakes.h"
#include "songs/document_songs.h"
#include "songs/document_state.h"
#include "songs/pdf_test_support.h"
#include "songs/view/media_explorer_ctl.h"

namespace tb {
namespace {

using Keys = std::vector<std::pair<int, int>>;

class MainWindowInput : public testing::MainWindowTest {
 protected:
  void SetUp() override {
    // The main menu is only asked for here: it does not run.
    MenuHolder::SetMenuRunner([](QMenu&, const QPoint&) {});
    Open(1024, 600);
    QObject::connect(w.get(), &Mainw::KeyCommand, w.get(), [this](int key, int shift) { passed.emplace_back(key, shift); });
  }
  // A place of the window's own surface at that height, where no control lies.
  QPoint Surface(int y) const {
    for (int x = 0; x < w->width(); x += 10) {
      if (!w->childAt(x, y)) return {x, y};
    }
    ADD_FAILURE() << "no bare surface at " << y;
    return {};
  }
  void TearDown() override { MenuHolder::SetMenuRunner(nullptr); }
  Keys passed;
};

TEST(KeyTable, KeysBecomeTheirVirtualKeyCodes) {
  struct Case { Qt::Key key; Qt::KeyboardModifiers modifiers; quint32 scanCode; int want; };
  const Case cases[] = {
      {Qt::Key_A, Qt::NoModifier, 0, 0x41},        {Qt::Key_Z, Qt::ShiftModifier, 0, 0x5A},
      {Qt::Key_5, Qt::NoModifier, 0, 0x35},        {Qt::Key_5, Qt::KeypadModifier, 0, 0x65},
      {Qt::Key_Plus, Qt::KeypadModifier, 0, 0x6B}, {Qt::Key_Enter, Qt::KeypadModifier, 0, 13},
      {Qt::Key_F5, Qt::NoModifier, 0, 0x74},       {Qt::Key_Escape, Qt::NoModifier, 0, 27},
      {Qt::Key_Left, Qt::NoModifier, 0, 37},       {Qt::Key_Control, Qt::NoModifier, 0, 17},
      {Qt::Key_Exclam, Qt::ShiftModifier, 0, '1'},  // Shift+1 on a US keyboard
      // The key right of 0: its character follows the layout, its code the place.
      {Qt::Key_ParenRight, Qt::NoModifier, 20, 0xBD}, {Qt::Key_Minus, Qt::NoModifier, 0, 0xBD},
      {Qt::Key_Ampersand, Qt::NoModifier, 10, '1'},  // the French layout's first digit key
      {Qt::Key_unknown, Qt::NoModifier, 0, 0},
  };
  for (const Case& c : cases) {
    const QKeyEvent e(QEvent::KeyPress, c.key, c.modifiers, c.scanCode, 0, 0);
    EXPECT_EQ(forms::VirtualKeyCode(e), c.want) << c.key << " at " << c.scanCode;
  }
  // A modifier's own press counts in the mask, whatever the platform reported with it.
  EXPECT_EQ(forms::ShiftMaskOf(QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier)), 1);
  EXPECT_EQ(forms::ShiftMaskOf(QKeyEvent(QEvent::KeyPress, Qt::Key_Alt, Qt::ControlModifier)), 6);
  EXPECT_EQ(forms::ShiftMaskOf(QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::ShiftModifier | Qt::AltModifier)), 5);
}

TEST(KeyTable, TheTrackerKnowsHeldKeysWhileTheProgramIsActive) {
  forms::KeyStateTracker tracker;
  QObject target;
  target.installEventFilter(&tracker);
  auto send = [&](QEvent::Type type, Qt::Key key, bool repeat = false) {
    QKeyEvent e(type, key, Qt::NoModifier, QString(), repeat);
    QCoreApplication::sendEvent(&target, &e);
  };
  send(QEvent::KeyPress, Qt::Key_F7);
  EXPECT_TRUE(tracker.Held(0x76));
  // The keyboard's own repeat releases nothing.
  send(QEvent::KeyRelease, Qt::Key_F7, true);
  EXPECT_TRUE(tracker.Held(0x76));
  send(QEvent::KeyRelease, Qt::Key_F7);
  EXPECT_FALSE(tracker.Held(0x76));
  // Keys released while another program is active are never seen: they count as up.
  send(QEvent::KeyPress, Qt::Key_G);
  ASSERT_TRUE(tracker.Held('G'));
  QApplicationStateChangeEvent away(Qt::ApplicationInactive);
  QCoreApplication::sendEvent(&target, &away);
  EXPECT_FALSE(tracker.Held('G'));
  EXPECT_FALSE(tracker.Held(0));
  EXPECT_FALSE(tracker.Held(300));
}

// A modifier alone, and Shift together with Alt, never reach the keyboard commands; every other
// key goes on unchanged.
TEST_F(MainWindowInput, KeysReachTheCommandsUnlessTheyAreModifiersAlone) {
  struct Case { Qt::Key key; Qt::KeyboardModifiers modifiers; Keys want; };
  const Case cases[] = {
      {Qt::Key_Shift, Qt::NoModifier, {}},
      {Qt::Key_Control, Qt::NoModifier, {}},
      {Qt::Key_Alt, Qt::NoModifier, {}},
      {Qt::Key_A, Qt::ShiftModifier | Qt::AltModifier, {}},
      {Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, {}},
      {Qt::Key_D, Qt::ControlModifier | Qt::AltModifier, {{'D', 6}}},
      {Qt::Key_F5, Qt::NoModifier, {{0x74, 0}}},
      {Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier, {{'A', 3}}},
      {Qt::Key_X, Qt::AltModifier, {{'X', 4}}},
      {Qt::Key_5, Qt::KeypadModifier, {{0x65, 0}}},
  };
  for (const Case& c : cases) {
    passed.clear();
    // The focus holder has no use for keys: they come to the window.
    QTest::keyClick(w->LyricArea.Picture1, c.key, c.modifiers);
    EXPECT_EQ(passed, c.want) << c.key << " " << c.modifiers;
  }
}

// A click on the surface puts the song list away unless it is locked, and gives the keys back
// to the window.
TEST_F(MainWindowInput, AClickPutsAnUnlockedSongListAway) {
  for (const bool locked : {true, false}) {
    Ui().SongListLocked = locked;
    w->SongList.FrameList->show();
    w->setFocus();
    QTest::mouseClick(w.get(), Qt::LeftButton, {}, Surface(100));
    EXPECT_EQ(w->SongList.FrameList->isVisible(), locked) << locked;
    // A locked list that stays takes the keys from the focus holder.
    EXPECT_EQ(w->focusWidget(), locked ? static_cast<QWidget*>(w->SongList.MSfilesgrid) : w->LyricArea.Picture1) << locked;
  }
  // With the focus holder hidden the focus stays where it is.
  w->LyricArea.Picture1->hide();
  w->setFocus();
  w->Input.Form_Click();
  EXPECT_EQ(w->focusWidget(), w.get());
}

// Panels closing or engines asking hand the keys back to the sink they name.
TEST_F(MainWindowInput, AFocusRequestReachesTheNamedSink) {
  w->SongList.FrameList->show();
  w->SongList.Explorer().show();
  const std::pair<midi::FocusTarget, QWidget*> cases[] = {{midi::FocusTarget::MSfilesgrid, w->SongList.MSfilesgrid},
                                                           {midi::FocusTarget::MediaExplorer, &w->SongList.Explorer()},
                                                           {midi::FocusTarget::Picture1, w->LyricArea.Picture1}};
  for (const auto& [target, sink] : cases) {
    w->setFocus();
    emit midi::Events().FocusRequested(target);
    EXPECT_EQ(w->focusWidget(), sink) << int(target);
  }
}

TEST_F(MainWindowInput, ADoubleClickTogglesTheBars) {
  int toggles = 0;
  SetMainBarsToggle([&] { ++toggles; });
  QTest::mouseDClick(w.get(), Qt::LeftButton, {}, Surface(100));
  EXPECT_EQ(toggles, 1);
  // On a control the double click is the control's.
  QTest::mouseDClick(w->SongTitles.LabelTitle, Qt::LeftButton);
  EXPECT_EQ(toggles, 1);
  SetMainBarsToggle({});
  // The test tool's double click on a widget leaves the button held for the application: a
  // later window of the run would wait for a drag to end.
  if (QGuiApplication::mouseButtons()) QTest::mouseRelease(w.get(), Qt::LeftButton, {}, Surface(100));
  EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
}

// The right button opens the main pop-up menu anywhere on the surface, as does any button with
// Ctrl held; a control under the mouse keeps the click to itself.
TEST_F(MainWindowInput, TheRightButtonOpensTheMainMenu) {
  QSignalSpy menus(w.get(), &Mainw::MainMenuRequested);
  const QPoint at = Surface(200);
  QTest::mouseClick(w.get(), Qt::RightButton, {}, at);
  ASSERT_EQ(menus.size(), 1);
  EXPECT_EQ(menus[0][0].toPoint(), w->mapToGlobal(at));
  QTest::mouseClick(w.get(), Qt::LeftButton, Qt::ControlModifier, at);
  EXPECT_EQ(menus.size(), 2);
  // Ctrl is let go with the next click.
  QTest::mouseClick(w.get(), Qt::LeftButton, {}, at);
  EXPECT_EQ(menus.size(), 2);
  QTest::mouseClick(w->SongTitles.LabelInterpreter, Qt::RightButton);
  EXPECT_EQ(menus.size(), 2);
}

// With click paging on, a click in the upper quarter of a shown PDF turns back a page and one
// below 65 % of the height turns forward; between the two, bounds included, nothing turns.
TEST_F(MainWindowInput, ClicksTurnThePagesOfAShownPdf) {
  testing::PlacePdfRenderer();
  testing::PlayerFakes engines;
  engines.Register();
  const std::string pdf = Paths().TempFolderPath + "/Charts.pdf";
  std::ofstream(pdf, std::ios::binary) << testing::PdfBytes(3);
  Settings().Pdfmzoom = 0;
  int32_t page = 1;
  LoadPdfSong(pdf, page, 0, false, "");
  ASSERT_TRUE(DocumentSongs().PdfSongShown);
  int32_t& shown = DocumentSongs().PdfDocument.CurrentPage;
  const int h = w->height();
  struct Case { bool paging; int y; int want; };
  const Case cases[] = {
      {false, h - 10, 1}, {true, h - 10, 2}, {true, h / 4, 2}, {true, int(h * 0.65), 2},
      {true, int(h * 0.65) + 1, 3}, {true, h - 10, 3},  // the last page stays
      {true, h / 4 - 1, 2}, {true, 0, 1},
  };
  for (const Case& c : cases) {
    Settings().usetcroll = c.paging;
    w->Input.Form_MouseDown(1, 150, c.y, {});
    EXPECT_EQ(shown, c.want) << c.paging << " at " << c.y;
  }
  // The right button never turns a page.
  w->Input.Form_MouseDown(2, 150, h - 10, {});
  EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace tb
