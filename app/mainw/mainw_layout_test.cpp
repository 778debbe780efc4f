#include <gtest/gtest.h>

#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>

#include <functional>

#include "controls/ex_progress_bar.h"
#include "controls/form_line.h"
#include "controls/kaw_button.h"
#include "app/mainw/mainw_test_support.h"
#include "app/mainw/menu_browse_w.h"
#include "audio/view/dj_control.h"
#include "audio/view/sample_player.h"
#include "karaoke/view/ctr_notepad.h"
#include "karaoke/view/chord_bar.h"
#include "cmake/reference_image.h"
#include "songs/view/search_ctl.h"
#include "songs/view/media_explorer_ctl.h"
#include "songdb/view/ctr_catalogue.h"
#include "midi/view/channel_detail_interface.h"
#include "editor/view/edit.h"
#include "sound/sound_events.h"

namespace tb {
namespace {

using Layout = testing::MainWindowTest;

int VisibleIcons(const Mainw& m) {
  int n = 0;
  for (const KawButton* icon : m.QuickIcons.quickIco) n += icon->isHidden() ? 0 : 1;
  return n;
}

// The frames of every list layout at the window sizes of the three window modes, a small
// window and a narrow upright one. The band along the bottom is 5 rows of 10 points high.
TEST_F(Layout, FramesForEachListLayoutAndWindowSize) {
  struct Case {
    int pos;
    QSize size;
    bool framed;
    QRect list;
    QSize grid;
    QPoint search;
    QRect bottom;
    int icons, closeLeft;
  };
  const int band = 14 + 5 + 5 * 10 * 4;
  const Case cases[] = {
      {1, {1024, 600}, true, {0, 600 - band, 1024, band}, {1030, band - 69}, {0, 600 - band - 38}, {0, 525, 1024, 75}, 16, 1000},
      {1, {1920, 1080}, false, {0, 1080 - band, 1920, band}, {1926, band - 69}, {0, 1080 - band - 38}, {0, 1005, 1920, 75}, 16, 1892},
      {1, {1366, 738}, true, {0, 738 - band, 1366, band}, {1372, band - 69}, {0, 738 - band - 38}, {0, 663, 1366, 75}, 16, 1342},
      // Too low for the search panel above the band: it stays under the status bar.
      {1, {700, 250}, false, {0, 250 - band, 700, band}, {706, band - 69}, {0, 30}, {0, 175, 700, 75}, 8, 672},
      {1, {1023, 1024}, false, {0, 1024 - band, 1023, band}, {1029, band - 69}, {0, 1024 - band - 38}, {-250, 949, 1273, 75}, 16, 995},
      {0, {1024, 600}, true, {0, 53, 282, 547}, {282, 472}, {282, 487}, {0, 525, 1024, 75}, 16, 1000},
      {0, {1920, 1080}, false, {0, 53, 282, 1027}, {282, 952}, {282, 967}, {0, 1005, 1920, 75}, 16, 1892},
      {2, {1024, 600}, true, {742, 53, 282, 547}, {282, 472}, {0, 487}, {0, 525, 1024, 75}, 16, 1000},
      {2, {1023, 1024}, false, {741, 53, 282, 971}, {282, 896}, {0, 911}, {-250, 949, 1273, 75}, 16, 995},
  };
  for (const Case& c : cases) {
    const std::string name = "layout " + std::to_string(c.pos) + " at " + std::to_string(c.size.width()) + "x" +
                             std::to_string(c.size.height());
    Settings().PosSlist = uint8_t(c.pos);
    Settings().SlistWidth = 4000;
    Mainw& m = Open(c.size.width(), c.size.height(), c.framed);
    ASSERT_EQ(ScrollBarExtent(), 14) << "the band heights above are for a 14-pixel scroll bar";
    EXPECT_EQ(m.StatusBar.FrameStatus->geometry(), QRect(0, -23, c.size.width(), 53)) << name;
    EXPECT_EQ(m.SongList.FrameList->geometry(), c.list) << name;
    EXPECT_EQ(m.SongList.MSfilesgrid->size(), c.grid) << name;
    EXPECT_EQ(m.SongList.MSfilesgrid->y(), -4) << name;
    EXPECT_EQ(m.SongList.SearchPanel().pos(), c.search) << name << ": the layout's place, kept for it";
    EXPECT_EQ(m.FrameBottom->geometry(), c.bottom) << name;
    EXPECT_EQ(m.WebVideo.FrameYoutube->geometry(), QRect(0, 53, c.size.width(), c.size.height() - 128)) << name;
    EXPECT_EQ(m.WebVideo.WebBrowser1->size(), QSize(c.size.width() + 4, c.size.height() - 124)) << name;
    EXPECT_EQ(VisibleIcons(m), c.icons) << name;
    EXPECT_EQ(m.StatusBar.LabelClose->x(), c.closeLeft) << name;
  }
}

TEST_F(Layout, SearchPanelOnTopStandsUnderTheStatusBar) {
  struct Case { int pos; int left; };
  for (const Case c : {Case{0, 282}, Case{1, 0}, Case{2, 0}}) {
    Settings().PosSlist = uint8_t(c.pos);
    Settings().SlistWidth = 4000;
    Settings().searchontop = 1;
    Mainw& m = Open(1024, 600);
    EXPECT_EQ(m.SongList.SearchPanel().pos(), QPoint(c.left, 53)) << c.pos;
  }
}

// The panels a performer opens later are not made with the window; made at their first need
// they are whole, hidden, and stand in the stacking order where the start would have put them:
// above the widget made before them, under the notices made after them.
TEST_F(Layout, HiddenPanelsAreMadeAtTheirFirstNeedInTheirStackingPlace) {
  Mainw& m = Open(1024, 600);
  EXPECT_EQ(m.SongList.SearchCtl, nullptr);
  EXPECT_EQ(m.SongList.MediaExplorer, nullptr);
  EXPECT_EQ(m.SongList.ctrCatalogue, nullptr);
  EXPECT_EQ(m.Mixer.ChannelDetailInterface1, nullptr);
  EXPECT_EQ(m.LowerArea.EditControl, nullptr);
  EXPECT_EQ(m.LowerArea.SamplePlayer1, nullptr);
  EXPECT_EQ(m.LowerArea.ctrNotepadMainW, nullptr);
  const auto place = [&m](const QWidget* w) { return m.children().indexOf(const_cast<QWidget*>(w)); };
  struct Case {
    const char* panel;
    std::function<QWidget*()> make;
    const QWidget* below;  // made just before it, or null when that is not one known widget
  };
  const Case cases[] = {
      // Made before the search panel, the explorer still ends above it.
      {"explorer", [&m] { return &m.SongList.Explorer(); }, m.SongList.FrameList},
      {"search panel", [&m] { return &m.SongList.SearchPanel(); }, m.SongList.FrameList},
      {"catalogue", [&m] { return &m.SongList.Catalogue(); }, m.SongList.PictureMediaScroll},
      {"channel editor", [&m] { return &m.Mixer.ChannelDetail(); }, nullptr},
      {"song editor", [&m] { return &m.LowerArea.Editor(); }, nullptr},
      {"sample pads", [&m] { return &m.LowerArea.Sampler(); }, m.StatusBar.FrameStatus},
      {"notepad", [&m] { return &m.LowerArea.Notepad(); }, nullptr},
  };
  for (const Case& c : cases) {
    QWidget* panel = c.make();
    ASSERT_NE(panel, nullptr) << c.panel;
    EXPECT_EQ(c.make(), panel) << c.panel << ": made once";
    EXPECT_EQ(panel->parentWidget(), &m) << c.panel;
    EXPECT_TRUE(panel->isHidden()) << c.panel;
    if (c.below) {
      EXPECT_EQ(place(panel), place(c.below) + 1) << c.panel;
    }
    EXPECT_LT(place(panel), place(m.Notices.FrameNotifications)) << c.panel;
  }
  EXPECT_EQ(place(m.SongList.MediaExplorer), place(m.SongList.SearchCtl) + 1);
  EXPECT_EQ(m.LowerArea.Sampler().pos(), QPoint(0, 53)) << "under the status bar";
}

// A drum restore asked before the channel editor was ever opened still restores: the editor is
// made for it, with the window's menus given.
TEST_F(Layout, ADrumRestoreMakesTheChannelEditor) {
  Mainw& m = Open(1024, 600);
  ASSERT_EQ(m.Mixer.ChannelDetailInterface1, nullptr);
  emit sound::Events().DrumRestoreRequested();
  ASSERT_NE(m.Mixer.ChannelDetailInterface1, nullptr);
  EXPECT_TRUE(bool(m.Mixer.ChannelDetailInterface1->ShowSoundMenu));
}

TEST_F(Layout, AnUnknownListLayoutLeavesListGridAndSearchWhereTheyAre) {
  Settings().PosSlist = 3;
  Mainw& m = Open(1024, 600);
  const QRect list = m.SongList.FrameList->geometry(), grid = m.SongList.MSfilesgrid->geometry();
  const QPoint search = m.SongList.SearchPanel().pos();
  Resize(1300, 700);
  EXPECT_EQ(m.SongList.FrameList->geometry(), list);
  EXPECT_EQ(m.SongList.MSfilesgrid->geometry(), grid);
  EXPECT_EQ(m.SongList.SearchPanel().pos(), search);
  EXPECT_EQ(m.FrameBottom->geometry(), QRect(0, 625, 1300, 75)) << "the rest follows the window";
}

TEST_F(Layout, BandWidthBecomesTheWidthOfOneColumn) {
  Settings().MainCols = 5;
  Open(994, 600, false);
  EXPECT_EQ(w->SongList.MSfilesgrid->width(), 1000);
  EXPECT_EQ(Settings().SlistWidth, 3000);
  Settings().MainCols = 0;
  Resize(1200, 600);
  EXPECT_EQ(Settings().SlistWidth, 3000) << "no columns: the width stays";
}

TEST_F(Layout, NothingMovesBeforeTheLoadHasFinished) {
  Mainw m;
  m.resize(1500, 900);
  m.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
  EXPECT_EQ(m.FrameBottom->geometry(), QRect(0, 525, 1024, 75));
  EXPECT_EQ(m.StatusBar.FrameStatus->width(), 1024);
}

TEST_F(Layout, LyricMarginStaysInsideTheWindow) {
  struct Case { int margin; int width; int want; };
  for (const Case c : {Case{1, 1024, 1}, Case{500, 400, 300}, Case{40, 100, 1}, Case{40, 90, 1}, Case{0, 800, 1},
                       Case{60, 160, 60}}) {
    Settings().jstfscr = c.margin;
    Mainw& m = Open(c.width, 600);
    EXPECT_EQ(Settings().jstfscr, c.want) << c.margin << " at " << c.width;
    EXPECT_EQ(m.Performance.ImageIndicator->x(), c.want) << c.margin << " at " << c.width;
  }
}

TEST_F(Layout, TitleBarKeepsItsDistanceFromTheOuterRightEdge) {
  Mainw& m = Open(1024, 600, false);
  EXPECT_EQ(m.StatusBar.LabelClose->x(), 996);
  EXPECT_EQ(m.StatusBar.LabelMaximize->x(), 969);
  EXPECT_EQ(m.StatusBar.Labelminimize->x(), 951);
  EXPECT_EQ(m.StatusBar.ImageStdNotify->x(), 915);
  EXPECT_EQ(m.StatusBar.ImageWinMixer->x(), 889);
  // The list name starts beside the menu bar and runs to the first button on its way, to the
  // right edge, or to the clock while the clock shows.
  const int left = m.MainMenu.MenuBar->geometry().right() + 1 + 8;
  const QWidget& background = *m.BackgroundSongs.ButtonBackgr;
  ASSERT_GT(background.x(), left);
  for (const QLabel* label : {m.StatusBar.LbList, m.StatusBar.LabelCurrent}) {
    EXPECT_EQ(label->x(), left);
    EXPECT_EQ(label->x() + label->width(), background.x() - 8) << "not under the Background button";
  }
  for (QWidget* button : m.StatusBar.FrameStatus->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (button->x() > left && button->height() < 30) button->hide();
  }
  Resize(1024, 602);
  for (const QLabel* label : {m.StatusBar.LbList, m.StatusBar.LabelCurrent}) EXPECT_EQ(label->x() + label->width(), 1024);
  m.StatusBar.LabelWatch->show();
  Resize(1024, 601);
  EXPECT_EQ(m.StatusBar.LabelWatch->x(), 889);
  for (const QLabel* label : {m.StatusBar.LbList, m.StatusBar.LabelCurrent}) EXPECT_EQ(label->x() + label->width(), 889);
  // A window too narrow for the list name keeps its last width.
  Resize(480, 601);
  EXPECT_EQ(m.StatusBar.LbList->width(), 889 - left);
}

TEST_F(Layout, QuickIconsEndMoreThanThirtyTwipsBeforeTheRightEdge) {
  // The last icon ends at 1006 px (15090 twips): all sixteen show on a 1024 pixels wide window.
  struct Case { int width; bool lastShown; };
  for (const Case c : {Case{1008, false}, Case{1009, true}, Case{1024, true}}) {
    Mainw& m = Open(c.width, 600, false);
    EXPECT_EQ(!m.QuickIcons.quickIco[15]->isHidden(), c.lastShown) << c.width;
    EXPECT_FALSE(m.QuickIcons.quickIco[14]->isHidden()) << c.width;
  }
  // With the bottom panel 250 px outside the left edge the limit moves with it.
  Mainw& m = Open(800, 1000, false);
  EXPECT_EQ(m.FrameBottom->x(), -250);
  EXPECT_EQ(VisibleIcons(m), 16);
}

TEST_F(Layout, NarrowUprightWindowTakesTheTabletInTwoRows) {
  struct Case { QSize size; bool portrait; int bottomLeft; };
  Mainw& m = Open(1024, 600);
  for (const Case c : {Case{{1023, 1024}, true, -250}, Case{{1023, 1023}, false, 0}, Case{{1024, 1100}, false, 0},
                       Case{{600, 900}, true, -250}, Case{{900, 600}, false, 0}}) {
    Resize(c.size.width(), c.size.height());
    EXPECT_EQ(m.Tablet.TabletPortrait, c.portrait) << c.size.width() << "x" << c.size.height();
    EXPECT_EQ(m.Tablet.FrameTablet->size(), c.portrait ? QSize(630, 172) : QSize(920, 105)) << c.size.width();
    EXPECT_EQ(m.FrameBottom->x(), c.bottomLeft) << c.size.width();
    EXPECT_EQ(m.FrameBottom->width(), c.size.width() - c.bottomLeft) << c.size.width();
  }
}

TEST_F(Layout, TabletPositionModes) {
  struct Case { int mode; int frameLeft; int imageLeft; bool imageShown; };
  for (const Case c : {Case{0, 1200 - 920, 1200 - 32, true}, Case{1, 0, 0, true}, Case{2, 104, 0, false},
                       Case{7, 104, 992, true}}) {
    Settings().TabletPosMode = uint8_t(c.mode);
    Mainw& m = Open(1200, 700);
    EXPECT_EQ(m.Tablet.FrameTablet->x(), c.frameLeft) << c.mode;
    EXPECT_EQ(m.TabletButton.ImageTablet->x(), c.imageLeft) << c.mode;
    EXPECT_EQ(m.TabletButton.CommandTablet->x(), c.imageLeft) << c.mode;
    EXPECT_EQ(!m.TabletButton.ImageTablet->isHidden(), c.imageShown) << c.mode;
  }
}

// The piano stands under the status bar, beside the mixer and the channel editor when they
// show, else at the left edge.
TEST_F(Layout, ThePianoStandsBesideTheMixerUnderTheStatusBar) {
  Mainw& m = Open(1200, 700);
  if (!m.FrameMixer->isVisible()) m.Mixer.CheckMixer_Click();
  ASSERT_TRUE(m.FrameMixer->isVisible());
  const int under = m.StatusBar.FrameStatus->y() + m.StatusBar.FrameStatus->height();
  EXPECT_EQ(m.Layout.PianoPanelPlace(), QPoint(m.FrameMixer->width(), under));
  Ui().ChannelDetailWidth = 180;
  EXPECT_EQ(m.Layout.PianoPanelPlace(), QPoint(m.FrameMixer->width() + 180, under));
  m.Mixer.CheckMixer_Click();
  ASSERT_FALSE(m.FrameMixer->isVisible());
  EXPECT_EQ(m.Layout.PianoPanelPlace(), QPoint(0, under));
  Ui().ChannelDetailWidth = 0;
}

TEST_F(Layout, LyricStripOverVideosByItsPosition) {
  struct Case { int pos; int top; };
  for (const Case c : {Case{1, 53}, Case{0, 700 - 60 - 75}, Case{5, 53}}) {
    Settings().PosTxtVid = uint8_t(c.pos);
    Mainw& m = Open(1200, 700);
    EXPECT_EQ(m.LyricArea.PictureLogVid->y(), c.top) << c.pos;
  }
}

TEST_F(Layout, StackedPanelsMixerAndMarkersFollowTheWindow) {
  Mainw& m = Open(1200, 700, false);
  EXPECT_EQ(m.Layout.BackgroundHeightReduction, 22);
  EXPECT_EQ(m.PreAscolto1->y(), 700 - 75 - 60);
  const QSize drummer = m.ctrVudurUziduzu1->size();
  EXPECT_EQ(m.ctrVudurUziduzu1->pos(), QPoint(1200 - drummer.width(), 700 - 75 - drummer.height()));
  EXPECT_EQ(m.LowerArea.DJControl1->geometry(), QRect(0, 700 - 75 - 150, 1200, 150));
  // The mixer reaches from its top, which the load moved up with the status bar to 30, to the
  // window's height below the status bar's top.
  EXPECT_EQ(m.FrameMixer->height(), 700 + 23 - 30);
  EXPECT_EQ(m.Line1[1]->Y2(), 693 * 15);
  EXPECT_EQ(m.Line1[0]->X2(), 1200 * 15);
  EXPECT_EQ(m.Line1[0]->Y1(), 0);
  EXPECT_EQ(m.StatusBar.Line8->X2(), 1200 * 15);
  EXPECT_EQ(m.Performance.ImageCDG->size(), QSize(1200, 680));
  EXPECT_EQ(m.Performance.Imagezoom->x(), 1164);
  EXPECT_EQ(m.ShapeCsin->x(), 1200 - 8 - 8);
  EXPECT_EQ(m.Notices.ImageNotify->x(), 1200 - 32);
  EXPECT_EQ(m.Notices.FrameNotifications->x(), 1200 - 232);
  EXPECT_EQ(m.LyricArea.Frame2ndTrack->y(), 700 - 120 - 75 - 2);
  EXPECT_EQ(m.Drops.FrameOleBook->y(), 700 - 60 - 75 - 2);
  EXPECT_EQ(m.LyricArea.Picture1->x(), -2000);
  EXPECT_EQ(m.LyricArea.ImageLogo->pos(), QPoint(600 - 200, 350 - 75));
  EXPECT_EQ(m.TimeLine.ExProgressBar1->x(), 400);
  EXPECT_EQ(m.LyricArea.LabelSave->x(), 300);
  EXPECT_EQ(m.LyricArea.textsave->x(), 300);
  EXPECT_TRUE(Lyrics().SlotRedraw[0]);
}

TEST_F(Layout, MusicStandTakesTheSpaceBetweenTheBarsWhileShown) {
  Mainw& m = Open(1024, 600);
  const QSize hidden = m.Stand.LeggioRTF->size();
  Resize(1100, 650);
  EXPECT_EQ(m.Stand.LeggioRTF->size(), hidden);
  m.Stand.LeggioRTF->show();
  Resize(1200, 700);
  EXPECT_EQ(m.Stand.LeggioRTF->size(), QSize(m.frameGeometry().width(), 700 - 75 - 53));
}

class Bars : public testing::MainWindowTest {
 protected:
  void SetUp() override {
    Open(1024, 600);
    QCursor::setPos(10, 10);
    w->Layout.AutoHideBars();  // the tick that sees the mouse move
  }
  void TearDown() override { QCursor::setPos(0, 0); }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) w->Layout.AutoHideBars();
  }
};

TEST_F(Bars, SlideAwayAfterTwoQuietSecondsAndComeBackOnMovement) {
  Ticks(99);
  EXPECT_EQ(w->StatusBar.FrameStatus->y(), -23);
  EXPECT_EQ(w->FrameBottom->y(), 525);
  Ticks(1);
  EXPECT_EQ(w->StatusBar.FrameStatus->y(), -25) << "the 100th quiet tick slides first";
  EXPECT_EQ(w->FrameBottom->y(), 527);
  Ticks(37);
  EXPECT_EQ(w->StatusBar.FrameStatus->y(), -23 - 76) << "the 137th slides last";
  EXPECT_EQ(w->FrameBottom->y(), 525 + 76);
  Ticks(50);
  EXPECT_EQ(w->StatusBar.FrameStatus->y(), -99);
  EXPECT_EQ(w->Layout.BarsIdleCounter, 276);
  QCursor::setPos(11, 10);
  Ticks(1);
  EXPECT_EQ(w->StatusBar.FrameStatus->y(), -23);
  EXPECT_EQ(w->FrameBottom->y(), 525);
  EXPECT_EQ(w->Layout.BarsIdleCounter, 2);
}

TEST_F(Bars, RestoringShowsHiddenBarsAndResetsTheCount) {
  Ticks(120);
  w->StatusBar.FrameStatus->hide();
  w->FrameBottom->hide();
  w->Layout.restorefullscreen();
  EXPECT_FALSE(w->StatusBar.FrameStatus->isHidden());
  EXPECT_FALSE(w->FrameBottom->isHidden());
  EXPECT_EQ(w->StatusBar.FrameStatus->y(), -23);
  EXPECT_EQ(w->FrameBottom->y(), 525);
  EXPECT_EQ(w->Layout.BarsIdleCounter, 0);
}

// The chord bar on show stays on the bottom bar and shares the window's width at every size;
// a hidden one stays hidden.
TEST_F(Layout, TheChordBarFollowsTheWindowsSize) {
  Settings().Mel_mode2 = true;
  Settings().Chordbarcells = 4;
  Mainw& m = Open(1024, 600);
  m.SongList.FrameList->hide();
  m.Layout.Move_barraAccordi();
  ASSERT_TRUE(m.ChordArea.ChordFlex->isVisible());
  for (const QSize size : {QSize(1400, 900), QSize(1918, 1055), QSize(1024, 600)}) {
    Resize(size.width(), size.height());
    const int top = size.height() - m.ChordArea.ChordFlex->height() - m.FrameBottom->height();
    EXPECT_EQ(m.ChordArea.ChordFlex->pos(), QPoint(0, top)) << size.width();
    EXPECT_NEAR(m.ChordArea.ChordFlex->ColumnWidth() * 4, size.width(), 4) << size.width();
  }
  m.ChordArea.ChordFlex->hide();
  Resize(1400, 900);
  EXPECT_FALSE(m.ChordArea.ChordFlex->isVisible());
}

// A view along the bottom carries the chord bar on its top: the song editor, whose mixer the
// bar would cover, in the edit and visual mixer views, also when a stop places it again; the
// explorer in its view.
TEST_F(Layout, TheChordBarStandsOnTheViewAlongTheBottom) {
  Settings().Mel_mode2 = true;
  Mainw& m = Open(1024, 600);
  m.SongList.FrameList->hide();
  const QWidget& bar = *m.ChordArea.ChordFlex;
  struct Case { const char* view; std::function<void()> show; std::function<const QWidget&()> below; };
  const Case cases[] = {
      {"edit", [&m] { m.Browse().PopEditView_Click(); }, [&m]() -> const QWidget& { return *m.LowerArea.EditControl; }},
      {"visual mixer", [&m] { m.Browse().popVisualMixer_Click(); },
       [&m]() -> const QWidget& { return *m.LowerArea.EditControl; }},
      {"explorer", [&m] { m.Browse().PopExplorer_Click(); }, [&m]() -> const QWidget& { return m.SongList.Explorer(); }},
  };
  for (const Case& c : cases) {
    c.show();
    ASSERT_TRUE(bar.isVisible()) << c.view;
    EXPECT_EQ(bar.y() + bar.height(), c.below().y() - 2) << c.view;
    m.Layout.Move_barraAccordi();
    EXPECT_EQ(bar.y() + bar.height(), c.below().y() - 2) << c.view << " placed again";
  }
}

// The default window and the two other list layouts, as drawn.
TEST_F(Layout, PaintedLikeItsReferences) {
  struct Case { int pos; const char* picture; };
  for (const Case c : {Case{1, "app/mainw/testdata/mainw_list_bottom.png"}, Case{0, "app/mainw/testdata/mainw_list_left.png"},
                       Case{2, "app/mainw/testdata/mainw_list_right.png"}}) {
    Settings().PosSlist = uint8_t(c.pos);
    Settings().SlistWidth = 4000;
    Mainw& m = Open(1024, 600);
    std::string why;
    EXPECT_TRUE(testing::MatchesReference(m.grab().toImage(), c.picture, &why)) << why;
  }
}

}  // namespace
}  // namespace tb
