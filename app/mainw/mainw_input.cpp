// The main window's own surface: a click tidies the screen, a double click toggles the bars, a
// click in the upper or lower part of a shown PDF turns its page, the right button opens the
// main pop-up menu, the keys go to the program's keyboard commands, and the wheel scrolls the
// song grid or the panel in its place.
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTableView>

#include <algorithm>

#include "app/key_table.h"
#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "app/mainw/menu_menu_w.h"
#include "controls/window_effects.h"
#include "controls/window_helpers.h"
#include "core/ui_state.h"
#include "karaoke/display_frame.h"
#include "midi/song_commands.h"
#include "songdb/view/ctr_catalogue.h"
#include "songs/view/media_explorer_ctl.h"
#include "midi/midi_events.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songs/document_songs.h"
#include "songs/document_state.h"
#include "songs/song_grid.h"

namespace tb {
namespace {

constexpr int kShiftKey = 16, kCtrlKey = 17, kAltKey = 18;
constexpr int kShift = 1, kCtrl = 2, kAlt = 4;
constexpr int kLeftButton = 1, kRightButton = 2;
constexpr int kAutoScrollSpeeds = 5;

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

// The song grid as the scroll routines move it: a row or a column at a time, never past its
// last one.
class GridScroll : public ScrollableText, public SidewaysScrollable {
 public:
  int32_t ThumbPosition() override { return FilesGrid().TopRow(); }
  void SetRedraw(bool on) override { FilesGrid().SetRedraw(on); }
  void Scroll(int code, int32_t) override {
    SongGridModel& g = FilesGrid();
    if (code == 0) g.SetTopRow(std::max(0, g.TopRow() - 1));
    if (code == 1) g.SetTopRow(std::min(std::max(0, g.Rows() - 1), g.TopRow() + 1));
  }
  void Refresh() override {}
  void ScrollSideways(int code) override {
    SongGridModel& g = FilesGrid();
    if (code == 0) g.SetLeftCol(std::max(0, g.LeftCol() - 1));
    if (code == 1) g.SetLeftCol(std::min(std::max(0, g.Cols() - 1), g.LeftCol() + 1));
  }
};

}  // namespace

void WindowInput::Form_Click() {
  if (list_.ListShown() && !Ui().SongListLocked) list_.SetListFrameVisible(false);
  emit midi::Events().MoveChordBarRequested();
  SetMainBackground(false);
  ResetKaraokeScreen();
  ShowCurrentPanel();
  main_.setWindowTitle(main_.windowTitle());
}

void WindowInput::ShowCurrentPanel() {
  if (Ui().MediaExplorerShown) list_.Explorer().show();
  else if (Ui().CatalogueShown) list_.Catalogue().show();
  else lyric_.FocusSinkIfShown();
}

void WindowInput::Form_DblClick() { ToggleMainBars(); }

void WindowInput::ImageLogo_DblClick() { ToggleMainBars(); }

void WindowInput::Form_GotFocus() { ResetKaraokeScreen(); }

void WindowInput::Form_KeyDown(int KeyCode, int Shift) {
  if (KeyReachesCommands(KeyCode, Shift)) emit main_.KeyCommand(KeyCode, Shift);
}

void WindowInput::Form_MouseDown(int Button, int, int Y, const QPoint& screenAt) {
  const DocumentSongState& d = DocumentSongs();
  if (Button == kLeftButton && (d.PdfSongShown || d.LinkedPdfShown) && Settings().usetcroll) {
    const int h = main_.height();
    int step = 0;
    if (Y < h / 4) step = -1;
    else if (Y > int(h * 0.65)) step = 1;
    if (step != 0) {
      int32_t page = 1;
      LoadPdfSong("", page, step, d.LinkedPdfShown, "");
    }
  }
  if (Button == kRightButton || forms::KeyHeld(kCtrlKey)) emit main_.MainMenuRequested(screenAt);
}

void WindowInput::LeggioRTF_MouseDown(int Button, bool ctrlHeld, const QPoint& screenAt) {
  if (Button != kRightButton && !ctrlHeld) return;
  MenuW& menus = main_.Menus();
  for (int i = 0; i < kAutoScrollSpeeds; ++i) MenuHolder::Check(menus.Item("popAutoScrollSpeed", i), i == Settings().scrllTxt);
  const SongKind kind = PlayingSongKind();
  // In songbook mode a MIDI or audio song opens no menu here.
  if (Ui().SongbookMode && (kind == kMidiSong || kind == kAudioSong)) return;
  const QPoint at = main_.mapFromGlobal(screenAt);
  MenuHolder::Popup(menus.Menu("popTxtAutoScrolling"), &main_, at.x(), at.y());
}

void WindowInput::MouseWheel(int32_t, int32_t Rotation, int32_t, int32_t) {
  if (Ui().MediaExplorerIsView) {
    list_.Explorer().SCROLL_FLEX(Rotation);
    return;
  }
  if (Ui().CatalogueShown) {
    list_.Catalogue().SCROLL_FLEX(Rotation);
    return;
  }
  if (!list_.GridShown() || Rotation == 0) return;
  GridScroll grid;
  switch (Settings().PosSlist) {
    case 1: ScrollGridSideways(grid, Rotation < 0 ? 1 : 0, 1); break;
    case 0:
    case 2: ScrollTextControl(grid, Rotation < 0 ? 1 : 0, 5, false); break;
    default: break;
  }
}

void Mainw::MouseWheel(int32_t MouseKeys, int32_t Rotation, int32_t Xpos, int32_t Ypos) {
  Input.MouseWheel(MouseKeys, Rotation, Xpos, Ypos);
}

void Mainw::keyPressEvent(QKeyEvent* e) {
  Input.Form_KeyDown(forms::VirtualKeyCode(*e), forms::ShiftMaskOf(*e));
}

// Only what falls on the surface itself counts: a control under the mouse has its own
// handlers.
void Mainw::mousePressEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (childAt(at)) return;
  const int button = e->button() == Qt::LeftButton ? kLeftButton : e->button() == Qt::RightButton ? kRightButton : 0;
  if (button) Input.Form_MouseDown(button, at.x(), at.y(), e->globalPosition().toPoint());
}

void Mainw::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (e->button() == Qt::LeftButton && rect().contains(at) && !childAt(at)) Input.Form_Click();
}

void Mainw::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && !childAt(e->position().toPoint())) Input.Form_DblClick();
}

void Mainw::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  Input.Form_GotFocus();
}

void WindowInput::FollowGridFocus(bool focused) {
  if (!focused) {
    UnhookMouseWheel();
    WheelHookedHere = false;
  } else if (Settings().slwheel && HookMouseWheel(&main_, &main_) == 0) {
    WheelHookedHere = true;
  }
}

}  // namespace tb
