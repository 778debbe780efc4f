// The touch pad beside the song list, and the stage's side windows the main window opens: the
// played-songs list, the quick edit, the set-list editor, the quick icons editor and the developer console.
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QUrl>

#include <algorithm>

#include "app/developer_console.h"
#include "app/form_quick_icons_edit.h"
#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "core/numbered_kinds.h"
#include "settings/program_settings.h"
#include "songdb/view/q_edit.h"
#include "songs/song_grid.h"
#include "songs/view/pad_window.h"
#include "songs/view/played_songs_window.h"
#include "songs/view/search_ctl.h"
#include "songs/view/song_list_manager.h"

namespace tb {

// Puts the pad to the right of the song list (layout 0), above it (1) or to its left (2). Any
// other layout, or a pad not built yet, changes nothing.
void Mainw::PlacePadWindow(uint8_t layout) {
  if (!PadWindow1 || layout > 2) return;
  // A floating pad stands in screen pixels, a child panel (Wayland) in the window's.
  const QPoint origin = PadWindow1->isWindow() ? SongList.FrameList->mapToGlobal(QPoint(0, 0)) : SongList.FrameList->pos();
  const int x0 = origin.x(), y0 = origin.y(), gh = SongList.MSfilesgrid->height(), fw = SongList.FrameList->width();
  QRect r;
  if (layout == 1) {
    const int w = int(fw * 0.8);
    // Centred above the list at 80% of its width: x0 100 and fw 500 give w 400 and a left edge at
    // 150.
    r = QRect(x0 + fw / 2 - w / 2, y0 - 100, w, 100);
    const int searchRight = SongList.SearchCtl->width() + x0;
    // A visible search box that reaches past the pad's left edge pushes it aside. With the numbers
    // above and a box 200 wide, the pad starts at 300 and is 300 wide, so it ends at 600, the
    // list's right edge.
    if (SongList.SearchCtl->isVisible() && searchRight > r.left()) r = QRect(searchRight, r.top(), fw - SongList.SearchCtl->width(), 100);
  } else {
    const int h = int(gh * 0.8), w = layout == 0 ? 120 : 100;
    // Centred on the grid's height, counted from the frame's top: gh 500 gives h 400, starting 50
    // below y0.
    r = QRect(layout == 0 ? x0 + fw : x0 - w, gh / 2 + y0 - h / 2, w, h);
  }
  PadWindow1->setGeometry(r);
  if (!PadWindow1->isWindow()) PadWindow1->raise();
}

void Mainw::Evaluate_movePadWindow() {
  if (PadWindow1) PlacePadWindow(Settings().PosSlist);
}

// Builds the pad on the first call while hvidsync2 is on; later calls only place it again. Showing
// it is left to SyncPadWindow.
void Mainw::LoadPadWindow() {
  if (!Settings().hvidsync2) return;
  if (!PadWindow1) {
    // Wayland places no floating windows of a program: the pad is a panel of the window.
    const bool child = QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
    PadWindow1 = new PadWindow(SongList.MSfilesgrid,
                               {[this](int letter) {
                                  int16_t key = int16_t(letter);
                                  SongList.MSfilesGrid_KeyPress(key);
                                },
                                [this] { loadFromList(); },
                                [this](const QKeyEvent& e) { HandleKeyEvent(e); },
                                [this] { FocusPicture1(); }},
                               this, child);
  }
  PlacePadWindow(Settings().PosSlist);
}

void Mainw::SyncPadWindow() {
  // isVisible also needs visible parents, so the pad is hidden too when the main window itself is
  // not shown.
  if (PadWindow1) PadWindow1->setVisible(Tablet.FrameTablet->isVisible() && SongList.FrameList->isVisible() && Settings().hvidsync2);
}

void Mainw::HidePadWindow() {
  if (PadWindow1) PadWindow1->hide();
}

void Mainw::ShowPlayedSongs() {
  // QPointer turns null when the window is deleted, so the next call builds a new one instead of
  // using a dead pointer.
  static QPointer<SiaeList> shown;
  if (!shown) shown = new SiaeList(this);
  shown->show();
  shown->raise();
  shown->activateWindow();
  shown->RefreshPlayedList();
}

namespace {
// Holds the one quick edit window that QuickEditVisible and ShowQuickEdit share.
QPointer<QEdit>& QuickEditWindow() {
  static QPointer<QEdit> window;
  return window;
}
}  // namespace

bool Mainw::QuickEditVisible() const { return QuickEditWindow() && QuickEditWindow()->isVisible(); }

// The window is built, loaded and placed only when none exists; a later call brings it forward
// where it was left.
void Mainw::ShowQuickEdit() {
  QPointer<QEdit>& shown = QuickEditWindow();
  if (!shown) {
    QEditHooks hooks{[this](uint8_t list) { SongList.OpenSongList(list); }, [this] { return SongList.MSfilesgrid->isVisible(); },
                     [this](const std::string& path) {
                       // The desktop's file manager on the song's folder.
                       QDesktopServices::openUrl(
                           QUrl::fromLocalFile(QFileInfo(QString::fromStdString(path)).absolutePath()));
                       showMinimized();
                     }};
    shown = new QEdit(std::move(hooks), this);
    shown->Form_Load();
    // Beside the song list, by its layout; any other layout keeps the design place.
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    // The top that rests the window on the bottom frame: height 900, frame 100 and window 300 give
    // 500.
    const int bottomTop = height() - FrameBottom->height() - shown->height();
    switch (Settings().PosSlist) {
      // Stands directly above a list of height 400 at the window's bottom: 900 - 400 - 300 = 200.
      // The max keeps it from starting above the main window when there is too little room.
      case 1: shown->move(origin + QPoint(0, std::max(0, height() - SongList.FrameList->height() - shown->height()))); break;
      case 0: shown->move(origin + QPoint(SongList.FrameList->width(), bottomTop)); break;
      case 2: shown->move(origin + QPoint(width() - shown->width(), bottomTop)); break;
      default: break;
    }
  }
  shown->show();
  shown->raise();
  shown->activateWindow();
}

// Each call makes a new editor, owned by the main window. The pointer is returned so that a caller
// can connect to the editor's destruction.
SongListManager* Mainw::ShowSongListEditor(bool modal) {
  setCursor(Qt::WaitCursor);
  auto* editor = new SongListManager([this] { Browse().CompletaSongListName(); }, this);
  unsetCursor();
  // Qt applies a modality when a window is shown, so it must be set before show().
  if (modal) editor->setWindowModality(Qt::ApplicationModal);
  editor->show();
  return editor;
}

void Mainw::LabelSongListName_Click() {
  // The list on show takes its new name once the editor has closed.
  connect(ShowSongListEditor(true), &QObject::destroyed, this, [this] {
    // The slot is read when the editor is destroyed, not at the click, so the label follows the
    // list current by then.
    const uint8_t slot = SongLists().CurrentSlot;
    // kNoListSlot stands for no list, so it must not reach the index into SongListNames.
    if (slot == kNoListSlot) return;
    SongList.LabelSongListName->setText(QString::fromStdString(SongLists().SongListNames[slot] + " - " + std::to_string(int(slot))));
  });
}

void Mainw::ShowQuickIconsEditor() {
  auto* editor = new FormQuickIconsEdit(
      [this] {
        RefreshQuickIcons();
        Dim_FINESTRE();
      },
      this);
  editor->setWindowModality(Qt::ApplicationModal);
  editor->show();
}

void Mainw::ShowDeveloperConsole() {
  // Without the console code no window is built or shown.
  if (!ConsoleCodeSet()) return;
  static QPointer<DeveloperConsole> shown;
  if (!shown) shown = new DeveloperConsole(m_VLCPlayer, this);
  shown->show();
  shown->raise();
}

}  // namespace tb
