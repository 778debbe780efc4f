// Where the main window's panels stand: the list layouts, the window sizes, the bars that slide
// away while the mouse rests.
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

#include "controls/ex_progress_bar.h"
#include "controls/form_line.h"
#include "controls/kaw_button.h"
#include "app/mainw/mainw.h"
#include "audio/view/dj_control.h"
#include "karaoke/view/chord_bar.h"
#include "karaoke/view/melody_bar.h"
#include "core/ui_state.h"
#include "karaoke/area_layout.h"
#include "karaoke/display_frame.h"
#include "midi/lyric_chord_state.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "songs/view/search_ctl.h"

namespace tb {
namespace {

using forms::ToTwips;
using forms::Twips;

// With its top at -23 the bar's visible part ends at pixel 30, yet its height() still gives 53.
// Places worked out from the height alone start at 53, those from y() plus height at 30.
constexpr int kStatusBarTop = -23;  // 30 of its 53 pixels show
constexpr int kBottomPanelOverhang = 250;  // the narrow window keeps the panel's start outside

// A position worked out in fractions of a pixel, to the nearest pixel (halves to even).
int Whole(double pixels) { return static_cast<int>(std::nearbyint(pixels)); }

void MoveLeft(QWidget* w, int left) { w->move(left, w->y()); }
void MoveTop(QWidget* w, int top) { w->move(w->x(), top); }
void SetWidth(QWidget* w, int width) { w->resize(width, w->height()); }
void SetHeight(QWidget* w, int height) { w->resize(w->width(), height); }

}  // namespace

// Runs as one pass in a fixed order, because later steps read sizes and places set by earlier
// ones. Before the load has finished it returns at once and leaves all panels where they are.
void Mainw::Form_Resize() {
  if (!Ui().MainWindowLoaded) return;
  ProgramSettings& s = Settings();
  const int sw = width(), sh = height();
  // The panels move together: nothing repaints until they all stand.
  setUpdatesEnabled(false);

  // The upper bound comes first so that the lower one wins in a very narrow window: 40 at width 90
  // becomes -10, then 1. The result goes back into the settings, so a margin of 500 cut to 300 at
  // width 400 stays 300 when the window widens again.
  if (s.jstfscr > sw - 100) s.jstfscr = sw - 100;
  if (s.jstfscr < 1) s.jstfscr = 1;
  MoveLeft(Performance.ImageIndicator, s.jstfscr);
  // With bars of 75 and 53 pixels this is 22, which leaves a picture area of 578 in a window 600
  // high.
  BackgroundHeightReduction = FrameBottom->height() - StatusBar.FrameStatus->height();
  Ui().PictureAreaHeight = height() - BackgroundHeightReduction;

  LyricArea.ResizeKaraokeSurface();
  ClearKaraokeArea();
  // Must precede DIM_FIxedKarw: it may switch the tablet between one and two rows, which changes
  // the width that DIM_FIxedKarw uses to set the tablet against the right edge.
  Dim_FINESTRE();
  DIM_FIxedKarw();
  ResetKaraokeScreen();

  LyricArea.ImageLogo->move(Whole(sw / 2.0 - LyricArea.ImageLogo->width() / 2.0), Whole(sh / 2.0 - LyricArea.ImageLogo->height() / 2.0));
  LyricArea.ImageLogo->update();
  for (ExProgressBar* bar : {TimeLine.ExProgressBar1, TimeLine.ExProgressBar2}) MoveLeft(bar, Whole((sw - bar->width()) / 2.0));

  // The title bar's buttons keep their distance from the window's right edge.
  const int32_t outer = OuterWidthTwips();
  // Offsets are in twips, 15 to the pixel: an outer width of 1024 pixels is 15360, less 415 gives
  // 14945, so the button stands at 996.
  MoveLeft(StatusBar.LabelClose, Twips(outer - 415));
  MoveLeft(StatusBar.LabelMaximize, Twips(outer - 820));
  MoveLeft(StatusBar.Labelminimize, Twips(outer - 1100));
  MoveLeft(StatusBar.ImageStdNotify, Twips(outer - 1640));
  MoveLeft(StatusBar.ImageWinMixer, Twips(outer - 2025));
  MoveLeft(ButtonWebMonitor, Twips(outer - 2500));
  // Each of these two buttons is placed from its right-hand neighbour, so the chain has to run
  // from right to left.
  MoveLeft(BackgroundSongs.CmdBacktrack, ButtonWebMonitor->x() - BackgroundSongs.CmdBacktrack->width() - 6);
  MoveLeft(BackgroundSongs.ButtonBackgr, BackgroundSongs.CmdBacktrack->x() - BackgroundSongs.ButtonBackgr->width() - 4);
  MoveLeft(StatusBar.LabelWatch, Twips(outer - ToTwips(StatusBar.LabelWatch->width()) - 210));
  // Comes after the buttons and the clock have moved, since the song labels end at the first of
  // them on their way.
  StatusBar.PlaceSongLabels(MainMenu.MenuBar->x() + MainMenu.MenuBar->width(), outer);

  MoveLeft(LyricArea.LabelSave, Whole(sw / 2.0 - LyricArea.LabelSave->width() / 2.0));
  MoveLeft(LyricArea.textsave, LyricArea.LabelSave->x());
  Lyrics().SlotRedraw[0] = true;

  LayoutVideoDllPicture(1);
  LyricArea.Frame2ndTrack->move(LyricArea.Frame2ndTrack->x(), sh - LyricArea.Frame2ndTrack->height() - FrameBottom->height() - 2);
  FrameOleBook->move(FrameOleBook->x(), sh - FrameOleBook->height() - FrameBottom->height() - 2);
  // A hidden stand keeps its old size until a resize finds it shown.
  if (!LeggioRTF->isHidden()) {
    LeggioRTF->resize(frameGeometry().width(), sh - FrameBottom->height() - StatusBar.FrameStatus->height());
  }
  // A return added between the two setUpdatesEnabled calls would leave the window unpainted.
  setUpdatesEnabled(true);

  // In the bottom band the list's width is the width of one of its columns.
  if (s.PosSlist == 1 && s.MainCols != 0) s.SlistWidth = ToTwips(SongList.MSfilesgrid->width()) / s.MainCols;
  // A chord bar on show keeps its place on the window's lower edge and its cells the window's
  // width; a hidden one is placed when it shows.
  MelodyArea.Move_MelodySheet();
  if (ChordArea.ChordFlex->isVisible()) Move_barraAccordi();
  if (s.jstfscr > 1) ArrangeKaraokeArea(false);
  if (MelodyArea.MelodyBarPICALL->isVisible()) MelodyArea.PrepareMelodyBar();
}

// Sets the bottom panel's left edge and width but keeps its top, which DIM_FIxedKarw sets
// afterwards. Bar heights are only read here.
void Mainw::Dim_FINESTRE() {
  const ProgramSettings& s = Settings();
  const int sw = width(), sh = height();
  const int statusHeight = StatusBar.FrameStatus->height(), bottomHeight = FrameBottom->height();

  SetWidth(StatusBar.FrameStatus, sw);
  SetWidth(StatusBar.BarPic, StatusBar.FrameStatus->width());
  MoveLeft(Notices.ImageNotify, sw - Notices.ImageNotify->width());
  MoveLeft(Notices.FrameNotifications, sw - Notices.FrameNotifications->width());

  // A value other than 0, 1 or 2 leaves the list, grid and search panel as they stand.
  switch (s.PosSlist) {
    case 0:
    case 2: {
      // The stored width is in twips: 4000 / 15 + 15 is 281.67, so the list is 282 pixels wide.
      const int listWidth = Whole(s.SlistWidth / 15.0 + 15);
      SongList.FrameList->setGeometry(s.PosSlist == 0 ? 0 : sw - listWidth, statusHeight, listWidth, sh - statusHeight);
      // The frame runs down behind the bottom panel, so the grid stops short by that panel's
      // height: 547 - 75 = 472 in a window 600 high.
      SongList.MSfilesgrid->resize(SongList.FrameList->width(), SongList.FrameList->height() - bottomHeight);
      const int searchTop = s.searchontop ? statusHeight : sh - bottomHeight - SongList.SearchCtl->height();
      SongList.SearchCtl->move(s.PosSlist == 0 ? SongList.FrameList->width() : 0, searchTop);
      break;
    }
    case 1: {
      SongList.FrameList->setGeometry(0, sh - SongList.FrameList->height(), sw, SongList.FrameList->height());
      // The grid's edges lie outside the frame.
      SongList.MSfilesgrid->resize(SongList.FrameList->width() + 6, SongList.FrameList->height() + 6 - bottomHeight);
      int searchTop = statusHeight;
      if (!s.searchontop) {
        // The panel sits on top of the band unless the window is too low: at height 250 with a
        // band of 219, 250 - 219 - 38 is -7, so it takes 30, the status bar's visible lower edge.
        searchTop = std::max(sh - SongList.FrameList->height() - SongList.SearchCtl->height(), StatusBar.FrameStatus->y() + statusHeight);
      }
      SongList.SearchCtl->move(0, searchTop);
      break;
    }
    default:
      break;
  }

  if (s.PosTxtVid == 1) MoveTop(LyricArea.PictureLogVid, statusHeight);
  if (s.PosTxtVid == 0) MoveTop(LyricArea.PictureLogVid, sh - LyricArea.PictureLogVid->height() - bottomHeight);
  MoveLeft(LyricArea.Picture1, -2000);
  WebVideo.FrameYoutube->setGeometry(0, statusHeight, sw, sh - statusHeight - bottomHeight);
  WebVideo.WebBrowser1->resize(WebVideo.FrameYoutube->width() + 4, WebVideo.FrameYoutube->height() + 4);

  // A narrow upright window takes the tablet in two rows and lets the bottom panel start
  // outside its left edge.
  if (sw < 1024 && sw < sh) {
    // The flag is checked first so that the tablet is laid out again only when the shape changes.
    // A square window counts as not upright.
    if (!Tablet.TabletPortrait) Tablet.LayoutTabletPanel(true);
    // The width grows by the overhang, so the right edge still meets the window's: at 1023 wide
    // the panel runs from -250 for 1273 pixels.
    FrameBottom->setGeometry(-kBottomPanelOverhang, FrameBottom->y(), sw + kBottomPanelOverhang,
                             FrameBottom->height());
  } else {
    if (Tablet.TabletPortrait) Tablet.LayoutTabletPanel(false);
    FrameBottom->setGeometry(0, FrameBottom->y(), sw, FrameBottom->height());
  }

  // A quick icon shows only when it ends more than 30 twips before the window's right edge.
  const int32_t iconLimit = OuterWidthTwips() - ToTwips(FrameBottom->x()) - 30;
  // Icon places count from the panel's left edge, so the overhang raises the limit. An icon ending
  // at 15090 twips is hidden at an outer width of 1008 pixels, where the limit is exactly 15090,
  // and shown at 1009.
  for (KawButton* icon : QuickIcons.quickIco) {
    icon->setVisible(ToTwips(icon->x()) + ToTwips(icon->width()) < iconLimit);
  }
}

void Mainw::DIM_FIxedKarw() {
  const ProgramSettings& s = Settings();
  const int sw = width(), sh = height();
  const int bottomHeight = FrameBottom->height();

  MoveTop(FrameBottom, sh - bottomHeight);
  MoveTop(PreAscolto1, sh - bottomHeight - PreAscolto1->height());
  ctrVudurUziduzu1->move(sw - ctrVudurUziduzu1->width(), sh - bottomHeight - ctrVudurUziduzu1->height());
  DJControl* dj = LowerArea.DJControl1;
  dj->setGeometry(0, sh - bottomHeight - dj->height(), sw, dj->height());
  // The status bar's negative top adds to the height: 700 + 23 - 30 = 693. Line1[1] takes its
  // length from this result below.
  SetHeight(FrameMixer, sh - StatusBar.FrameStatus->y() - FrameMixer->y());

  const int32_t outer = OuterWidthTwips();
  Line1[0]->setY(0);
  Line1[0]->setX2(outer);
  StatusBar.Line8->setX2(outer);
  Line1[1]->setY2(ToTwips(FrameMixer->height()));

  Performance.ImageCDG->resize(sw, sh - 20);

  // Mode 2 hides the image and leaves the tablet frame where it is; an unlisted mode moves
  // neither.
  switch (s.TabletPosMode) {
    case 0:
      MoveLeft(Tablet.FrameTablet, sw - Tablet.FrameTablet->width());
      MoveLeft(TabletButton.ImageTablet, sw - TabletButton.ImageTablet->width());
      TabletButton.ImageTablet->show();
      break;
    case 1:
      MoveLeft(Tablet.FrameTablet, 0);
      MoveLeft(TabletButton.ImageTablet, 0);
      TabletButton.ImageTablet->show();
      break;
    case 2:
      MoveLeft(TabletButton.ImageTablet, 0);
      TabletButton.ImageTablet->hide();
      break;
    default:
      break;
  }
  MoveLeft(Performance.Imagezoom, sw - 36);
  // Follows the image even when that is hidden, so it has to come after the switch.
  MoveLeft(TabletButton.CommandTablet, TabletButton.ImageTablet->x());
  ChordArea.LayoutChordGrid();
  MoveLeft(ShapeCsin, sw - ShapeCsin->width() - 8);
  ApplyKaraokeFontSize();
}

// The channel editor's width counts only while the mixer is visible; otherwise the piano starts at
// 0.
QPoint Mainw::PianoPanelPlace() const {
  const int left = FrameMixer->isVisible() ? FrameMixer->width() + Ui().ChannelDetailWidth : 0;
  return {left, StatusBar.FrameStatus->y() + StatusBar.FrameStatus->height()};
}

// Undoes any stage of the slide and restarts the idle count. It changes only the bars' tops, and
// takes the bottom one from the window's present height.
void Mainw::restorefullscreen() {
  if (StatusBar.FrameStatus->y() != kStatusBarTop) MoveTop(StatusBar.FrameStatus, kStatusBarTop);
  const int bottomTop = height() - FrameBottom->height();
  if (FrameBottom->y() != bottomTop) MoveTop(FrameBottom, bottomTop);
  BarsIdleCounter = 0;
  if (StatusBar.FrameStatus->isHidden()) StatusBar.FrameStatus->show();
  if (FrameBottom->isHidden()) FrameBottom->show();
}

// Meant to be called once per tick. A tick that sees the mouse move restores the bars and then
// still counts itself, leaving the counter at 2.
void Mainw::AutoHideBars() {
  const QPoint cursor = QCursor::pos();
  if (cursor != LastCursorPosition) {
    LastCursorPosition = cursor;
    restorefullscreen();
  }
  // 100 quiet ticks in place, 38 ticks sliding 2 pixels each, then out until the mouse moves.
  if (BarsIdleCounter > 274) return;
  // Counter values 200 to 274 in steps of 2 give 38 moves, 76 pixels in all, just enough to push
  // the 75-pixel bottom panel out of the window.
  if (BarsIdleCounter >= 200) {
    MoveTop(StatusBar.FrameStatus, StatusBar.FrameStatus->y() - 2);
    MoveTop(FrameBottom, FrameBottom->y() + 2);
  }
  // Counting ends at 276, where the check above returns early, so the 16-bit counter can't
  // overflow however long the mouse rests.
  BarsIdleCounter = static_cast<int16_t>(BarsIdleCounter + 2);
}

}  // namespace tb
