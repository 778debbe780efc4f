// The main window's own surface: a click tidies the screen, a double click toggles the bars, a
// click in the upper or lower part of a shown PDF turns its page, the right button opens the
// main pop-up menu, and the keys go to the program's keyboard commands.
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "app/key_table.h"
#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "controls/window_helpers.h"
#include "core/ui_state.h"
#include "karaoke/display_frame.h"
#include "songdb/view/ctr_catalogue.h"
#include "songs/view/media_explorer_ctl.h"
#include "midi/midi_events.h"
#include "settings/program_settings.h"
#include "songs/document_songs.h"
#include "songs/document_state.h"

namespace tb {
namespace {

constexpr int kShiftKey = 16, kCtrlKey = 17, kAltKey = 18;
constexpr int kShift = 1, kCtrl = 2, kAlt = 4;
constexpr int kLeftButton = 1, kRightButton = 2;

// A modifier on its own never is a command, and Shift with Alt never is one.
bool KeyReachesCommands(int keyCode, int shift) {
  switch (shift) {
    case 0: return true;
    case kShift: return keyCode != kShiftKey;
    case kCtrl: return keyCode != kCtrlKey;
    case kShift | kCtrl: return keyCode != kShiftKey && keyCode != kCtrlKey;
    case kAlt: return keyCode != kAltKey;
    case kCtrl | kAlt: return keyCode != kShiftKey && keyCode != kCtrlKey && keyCode != kAltKey;
    default: return false;
  }
}

}  // namespace

void Mainw::Form_Click() {
  if (SongList.FrameList->isVisible() && !Ui().SongListLocked) SongList.SetListFrameVisible(false);
  emit midi::Events().MoveChordBarRequested();
  SetMainBackground(false);
  ResetKaraokeScreen();
  ShowCurrentPanel();
  setWindowTitle(windowTitle());
}

void Mainw::ShowCurrentPanel() {
  if (Ui().MediaExplorerShown) SongList.MediaExplorer->show();
  else if (Ui().CatalogueShown) SongList.ctrCatalogue->show();
  else if (LyricArea.Picture1->isVisible()) LyricArea.Picture1->setFocus();
}

void Mainw::Form_DblClick() { ToggleMainBars(); }

void Mainw::Form_GotFocus() { ResetKaraokeScreen(); }

void Mainw::Form_KeyDown(int KeyCode, int Shift) {
  if (KeyReachesCommands(KeyCode, Shift)) emit KeyCommand(KeyCode, Shift);
}

void Mainw::Form_MouseDown(int Button, int, int Y, const QPoint& screenAt) {
  const DocumentSongState& d = DocumentSongs();
  if (Button == kLeftButton && (d.PdfSongShown || d.LinkedPdfShown) && Settings().usetcroll) {
    const int h = height();
    int step = 0;
    if (Y < h / 4) step = -1;
    else if (Y > int(h * 0.65)) step = 1;
    if (step != 0) {
      int32_t page = 1;
      LoadPdfSong("", page, step, d.LinkedPdfShown, "");
    }
  }
  if (Button == kRightButton || forms::KeyHeld(kCtrlKey)) emit MainMenuRequested(screenAt);
}

void Mainw::keyPressEvent(QKeyEvent* e) {
  Form_KeyDown(forms::VirtualKeyCode(*e), forms::ShiftMaskOf(*e));
}

// Only what falls on the surface itself counts: a control under the mouse has its own
// handlers.
void Mainw::mousePressEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (childAt(at)) return;
  const int button = e->button() == Qt::LeftButton ? kLeftButton : e->button() == Qt::RightButton ? kRightButton : 0;
  if (button) Form_MouseDown(button, at.x(), at.y(), e->globalPosition().toPoint());
}

void Mainw::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (e->button() == Qt::LeftButton && rect().contains(at) && !childAt(at)) Form_Click();
}

void Mainw::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && !childAt(e->position().toPoint())) Form_DblClick();
}

void Mainw::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  Form_GotFocus();
}

}  // namespace tb
