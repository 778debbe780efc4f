// The stage's side windows the main window opens: the played-songs list, the quick edit, the
// set-list editor, the quick icons editor and the developer console.
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QUrl>

#include <algorithm>

#include "app/developer_console.h"
#include "app/form_quick_icons_edit.h"
#include "app/mainw/stage_windows.h"
#include "core/numbered_kinds.h"
#include "settings/program_settings.h"
#include "songdb/view/q_edit.h"
#include "songs/song_grid.h"
#include "songs/view/played_songs_window.h"
#include "songs/view/song_list_manager.h"

namespace tb {

// Opens the side windows as children of the main window. Create stores widgets it does not own and
// the hooks, and has to run before anything is opened. The played-songs list, the quick edit and
// the console are held in static pointers and reused while they exist, whereas the two editors are
// built anew on each call.
void StageWindows::Create(QWidget* window, QWidget* grid, QWidget* listFrame, QWidget* bottomFrame, QLabel* listName,
                          Hooks hooks) {
  window_ = window;
  grid_ = grid;
  listFrame_ = listFrame;
  bottomFrame_ = bottomFrame;
  listName_ = listName;
  hooks_ = std::move(hooks);
}

void StageWindows::ShowPlayedSongs() {
  // A QPointer turns null when its window is destroyed, so the next call builds a new one instead
  // of using a dangling pointer.
  static QPointer<SiaeList> shown;
  if (!shown) shown = new SiaeList(window_);
  shown->show();
  shown->raise();
  shown->activateWindow();
  // Runs on every call, so a reused window also shows the current list.
  shown->RefreshPlayedList();
}

namespace {
// One static shared by QuickEditVisible and ShowQuickEdit, so both speak of the same window.
QPointer<QEdit>& QuickEditWindow() {
  static QPointer<QEdit> window;
  return window;
}
}  // namespace

bool StageWindows::QuickEditVisible() const { return QuickEditWindow() && QuickEditWindow()->isVisible(); }

void StageWindows::ShowQuickEdit() {
  QPointer<QEdit>& shown = QuickEditWindow();
  if (!shown) {
    // The grid's visibility is asked each time the hook is called, not fixed when the window is
    // built.
    QEditHooks hooks{hooks_.openSongList, [this] { return grid_->isVisible(); },
                     [this](const std::string& path) {
                       // The desktop's file manager on the song's folder.
                       QDesktopServices::openUrl(
                           QUrl::fromLocalFile(QFileInfo(QString::fromStdString(path)).absolutePath()));
                       window_->showMinimized();
                     }};
    shown = new QEdit(std::move(hooks), window_);
    shown->Form_Load();
    // Beside the song list, by its layout; any other layout keeps the design place.
    const QPoint origin = window_->mapToGlobal(QPoint(0, 0));
    const int height = window_->height();
    // Placed only when newly built, so a reused window stays where the user moved it. With a
    // window of 768, a bottom frame of 150 and a quick edit of 300, the top is 318.
    const int bottomTop = height - bottomFrame_->height() - shown->height();
    switch (Settings().PosSlist) {
      // The quick edit sits directly above the list frame; the maximum keeps it from starting
      // above the window when the two together are taller.
      case 1: shown->move(origin + QPoint(0, std::max(0, height - listFrame_->height() - shown->height()))); break;
      case 0: shown->move(origin + QPoint(listFrame_->width(), bottomTop)); break;
      case 2: shown->move(origin + QPoint(window_->width() - shown->width(), bottomTop)); break;
      default: break;
    }
  }
  shown->show();
  shown->raise();
  shown->activateWindow();
}

SongListManager* StageWindows::ShowSongListEditor(bool modal) {
  window_->setCursor(Qt::WaitCursor);
  auto* editor = new SongListManager(hooks_.completeListNames, window_);
  window_->unsetCursor();
  // Set before show, since Qt does not apply a change of modality to a window already visible.
  if (modal) editor->setWindowModality(Qt::ApplicationModal);
  editor->show();
  return editor;
}

void StageWindows::LabelSongListName_Click() {
  // The list on show takes its new name once the editor has closed.
  connect(ShowSongListEditor(true), &QObject::destroyed, this, [this] {
    // The slot is read when the editor is destroyed, not at the click; without a list there is no
    // name to look up. Slot 3 named "Dance" reads "Dance - 3".
    const uint8_t slot = SongLists().CurrentSlot;
    if (slot == kNoListSlot) return;
    listName_->setText(QString::fromStdString(SongLists().SongListNames[slot] + " - " + std::to_string(int(slot))));
  });
}

void StageWindows::ShowQuickIconsEditor() {
  auto* editor = new FormQuickIconsEdit(hooks_.quickIconsChanged, window_);
  editor->setWindowModality(Qt::ApplicationModal);
  editor->show();
}

void StageWindows::ShowDeveloperConsole() {
  if (!ConsoleCodeSet()) return;
  static QPointer<DeveloperConsole> shown;
  // The video component is asked for only when a console is built, not when an open one comes
  // forward.
  if (!shown) shown = new DeveloperConsole(hooks_.videoControl(), window_);
  shown->show();
  shown->raise();
}

}  // namespace tb
