// The song grid's keyboard and mouse: a double click or Enter loads the selected song, the
// arrow keys wrap from column to column, typed characters search the list, dropped files join
// the booking list.
#include <QDropEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QTableView>

#include <algorithm>

#include "app/mainw/song_list_panel.h"
#include "core/cp1252.h"
#include "core/ui_state.h"
#include "settings/program_settings.h"
#include "songs/grid_finders.h"
#include "songs/song_grid.h"
#include "songs/songs_events.h"

namespace tb {
namespace {

// Turns the grid's raw events into selection moves, searches and signals, leaving the loading of
// songs and the handling of dropped files to whoever receives the signals. Key presses are
// translated twice, to a virtual key code for the arrows and to a character code for Enter and the
// search. GridEdgeFlag links the arrow handling with the cell change signal: it tells whether a
// press left the selection where it was, which is when a column wrap is due. TextRS holds the
// characters typed so far until TypeAheadPause runs out or another key ends the search. The four
// arrow codes must stay consecutive, since IsArrow tests them as a range.
constexpr int kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40;

// The character a key press types, as its Windows-1252 code; 0 for none. Delete types
// none: it goes on to the window's keys, which take the booking out of list 10.
int16_t KeyAsciiOf(const QKeyEvent& k) {
  if (k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter) return 13;
  if (k.key() == Qt::Key_Delete) return 0;
  // Keys that type nothing, such as F5, have an empty text and give 0. The cast through uint8_t
  // keeps accented letters positive: "é" is byte 0xE9 and gives 233, not -23.
  const std::string bytes = Utf8ToCp1252(k.text().toStdString());
  return bytes.size() == 1 ? int16_t(uint8_t(bytes[0])) : int16_t{0};
}

// The codes that search: printable characters but "+" and 123 to 191.
bool Searches(int c) { return (c >= 33 && c <= 42) || (c >= 44 && c <= 122) || (c >= 192 && c <= 255); }

std::vector<std::string> LocalFiles(const QMimeData& data) {
  std::vector<std::string> files;
  for (const QUrl& url : data.urls()) {
    // Web addresses dragged from a browser are left out, so the list can come back empty.
    if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
  }
  return files;
}

}  // namespace

int SongListPanel::VirtualKey(int key) {
  switch (key) {
    case Qt::Key_Left: return kVkLeft;
    case Qt::Key_Up: return kVkUp;
    case Qt::Key_Right: return kVkRight;
    case Qt::Key_Down: return kVkDown;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Space: return 32;
    // Qt's codes for digits and capital letters equal the virtual key codes, so they pass
    // unchanged: A is 65 in both.
    default: return key >= Qt::Key_0 && key <= Qt::Key_Z ? key : 0;
  }
}

bool SongListPanel::IsArrow(int vk) { return vk >= kVkLeft && vk <= kVkDown; }

void SongListPanel::ConnectSongGrid() {
  connect(&songs::Events(), &songs::SongsEvents::BookingListShowRequested, this, [this] {
    SongLists().CurrentSlot = 0;
    OpenSongList(10);
  });
  // A long database fill shows its first screenful at once; the grid's redrawing is as it was after.
  connect(&songs::Events(), &songs::SongsEvents::GridFirstPageFilled, this, [this] {
    // With the window hidden there is nothing to show early, so the fill just goes on.
    if (!window_->isVisible()) return;
    SongGridModel& grid = FilesGrid();
    const bool redraw = grid.Redraw();
    SetListFrameVisible(true);
    grid.SetRedraw(true);
    // Paints at once; update() would only queue the painting until control returned to the event
    // loop, which a long fill delays.
    MSfilesgrid->repaint();
    grid.SetRedraw(redraw);
  });
  connect(MSfilesgrid, &QAbstractItemView::doubleClicked, this, [this] { MSfilesgrid_DblClick(); });
  // Leaving the cell clears GridEdgeFlag, which is how MSfilesgrid_KeyDown learns that the
  // selection moved.
  connect(&FilesGrid(), &SongGridModel::CurrentCellChanged, this, [this] {
    MSfilesgrid_LeaveCell();
    MSfilesgrid_SelChange();
  });
  // Each typed character restarts this timer, so the text is dropped only after a full pause in
  // typing.
  TypeAheadPause.setSingleShot(true);
  connect(&TypeAheadPause, &QTimer::timeout, this, [this] {
    TextRS->clear();
    TextRS->hide();
  });
  // Focus and key events reach the view itself, but mouse and drag events go to its viewport, so
  // both need the filter.
  MSfilesgrid->installEventFilter(this);
  MSfilesgrid->viewport()->setAcceptDrops(true);
  MSfilesgrid->viewport()->installEventFilter(this);
}

bool SongListPanel::GridEvent(QObject* watched, QEvent* e) {
  const QEvent::Type type = e->type();
  if (watched == MSfilesgrid) {
    if (type == QEvent::FocusIn) MSfilesgrid_GotFocus();
    if (type == QEvent::FocusOut) MSfilesgrid_LostFocus();
    if (type == QEvent::KeyRelease) {
      auto* k = static_cast<QKeyEvent*>(e);
      // A held key may send repeated releases; only the real one ends the hold.
      if (!k->isAutoRepeat() && IsArrow(VirtualKey(k->key()))) ArrowKeyHeld = false;
    }
    if (type != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const int vk = VirtualKey(k->key());
    if (IsArrow(vk)) {
      ArrowKeyHeld = true;
      // The grid moves first; the wrap then looks where the press left the selection.
      static_cast<QObject*>(MSfilesgrid)->event(e);
      MSfilesgrid_KeyDown(vk);
      // The grid has already handled this press; passing it on would move the selection a second
      // time.
      return true;
    }
    MSfilesgrid_KeyDown(vk);
    int16_t ascii = KeyAsciiOf(*k);
    // Keys without a character go on to the grid's normal handling.
    if (ascii == 0) return false;
    // A typed character is ours alone: the grid's own type-ahead stays out.
    MSfilesGrid_KeyPress(ascii);
    return true;
  }
  if (watched == MSfilesgrid->viewport()) {
    // A right click, or any click with Ctrl held: the grid's menu for the cell.
    if (type == QEvent::MouseButtonPress) {
      const auto* mouse = static_cast<QMouseEvent*>(e);
      if (mouse->button() != Qt::RightButton && !(mouse->modifiers() & Qt::ControlModifier)) return false;
      const QModelIndex at = MSfilesgrid->indexAt(mouse->position().toPoint());
      // The clicked cell becomes current before the menu is asked for, so the menu applies to it.
      // A click beside the cells keeps the current one.
      if (at.isValid()) FilesGrid().SetCurrentCell(at.row(), at.column());
      emit CellMenuRequested();
      return true;
    }
    if (type == QEvent::DragEnter || type == QEvent::DragMove) {
      auto* d = static_cast<QDropEvent*>(e);
      // Dragged data without URLs is consumed but not accepted, so it can't be dropped here.
      if (d->mimeData()->hasUrls()) d->acceptProposedAction();
      return true;
    }
    if (type == QEvent::Drop) {
      auto* d = static_cast<QDropEvent*>(e);
      QStringList files;
      for (const std::string& f : LocalFiles(*d->mimeData())) files << QString::fromStdString(f);
      MSfilesgrid_OLEDragDrop(files);
      d->acceptProposedAction();
      return true;
    }
  }
  return false;
}

void SongListPanel::MSfilesgrid_DblClick() { emit LoadRequested(); }

void SongListPanel::MSfilesgrid_KeyDown(int keyCode) {
  const ProgramSettings& o = Settings();
  SongGridModel& grid = FilesGrid();
  // The flag is still set only if the arrow press did not move the selection. Going from row 8 to
  // a last row 9 clears it, so that press stops there and the next Down wraps to the top of the
  // next column.
  if (o.PosSlist == 1 && GridEdgeFlag) {
    if (keyCode == kVkUp && grid.Row() == 0 && grid.Col() > 0) {
      grid.SetRedraw(false);
      const int32_t col = grid.Col() - 1;
      grid.SetCurrentCell(grid.Rows() - 1, col);
      if (col < grid.LeftCol()) grid.SetLeftCol(col);
      MSfilesgrid_SelChange();
      grid.SetRedraw(true);
    } else if (keyCode == kVkDown && grid.Row() == grid.Rows() - 1 && grid.Col() < grid.Cols() - 1) {
      grid.SetRedraw(false);
      const int32_t col = grid.Col() + 1;
      grid.SetCurrentCell(0, col);
      // The new column becomes the second-last visible one.
      const int32_t shown = o.MainCols;
      // With 4 columns shown from column 0, wrapping into column 3 meets 3 >= 3 and scrolls to 3 -
      // 2 = 1, so columns 1 to 4 show. With a single column shown, the new one simply becomes the
      // left one.
      if (col - grid.LeftCol() >= shown - 1) grid.SetLeftCol(shown >= 2 ? col - (shown - 2) : col);
      MSfilesgrid_SelChange();
      grid.SetRedraw(true);
    }
  }
  // Set after every key, so the next press starts as a possible edge press unless a cell change
  // clears it first.
  GridEdgeFlag = true;
}

void SongListPanel::MSfilesGrid_KeyPress(int16_t& KeyAscii) {
  auto endTypedText = [this] {
    TypeAheadPause.stop();
    TextRS->clear();
    TextRS->hide();
  };
  if (KeyAscii == 13) {
    // During a crossfade Enter loads nothing, but it still ends the typed text.
    if (!Ui().CrossfadeRunning) emit LoadRequested();
    return endTypedText();
  }
  // Space and "+" are among the characters that end a search instead of extending it.
  if (!Searches(KeyAscii)) return endTypedText();
  const int mode = Settings().RicDigitazione;
  const SongGridModel& grid = FilesGrid();
  if (mode == 0) {
    ShowFoundCell(FindNextByKeyLetter(uint16_t(KeyAscii), grid.Col(), grid.Row()));
    return;
  }
  if (mode > 6) return;
  TextRS->show();
  TextRS->setText(TextRS->text() + QString::fromStdString(Cp1252ToUtf8(std::string(1, char(KeyAscii)))));
  const std::string typed = TextRS->text().toStdString();
  ShowFoundCell(mode <= 3 ? FindNextByTypedPrefix(typed, grid.Col(), grid.Row())
                          : FindNextContainingTypedText(typed, grid.Col(), grid.Row()));
  // Modes 1 to 3 match the start of the text and modes 4 to 6 match anywhere, each group pausing 1
  // to 3 seconds: mode 2 gives 2000 ms, and mode 5 gives 5000 - 3000 = 2000 ms.
  TypeAheadPause.start(mode <= 3 ? mode * 1000 : mode * 1000 - 3000);
}

void SongListPanel::ShowFoundCell(const std::string& found) {
  const size_t comma = found.find(',');
  // No comma means nothing was found, and the selection stays. Otherwise the column comes first,
  // so "2,15" is column 2, row 15, the reverse of SetCurrentCell's order.
  if (comma == std::string::npos) return;
  const int32_t col = std::stoi(found.substr(0, comma));
  const int32_t row = std::stoi(found.substr(comma + 1));
  SongGridModel& grid = FilesGrid();
  grid.SetRedraw(false);
  grid.SetCurrentCell(row, col);
  grid.SetLeftCol(col);
  grid.SetTopRow(row);
  grid.SetBackColorSel(std::max(grid.Cell(row, col).ForeColor, 0));
  grid.SetRedraw(true);
  grid.SetFocus();
  MSfilesgrid_SelChange();
}

void SongListPanel::MSfilesgrid_SelChange() {
  // While the grid is hidden, neither the shown entry nor ShownListNumber follows the selection.
  if (!MSfilesgrid->isVisible()) return;
  SongGridModel& grid = FilesGrid();
  // The selection bar takes the cell's text colour, with negative values replaced by 0.
  const int32_t colour = std::max(grid.Cell(grid.Row(), grid.Col()).ForeColor, 0);
  if (grid.BackColorSel() != colour) grid.SetBackColorSel(colour);
  const FileEntry& entry = CurrentGridEntry();
  emit EntryShown(QString::fromStdString(entry.Title + " - " + entry.SecondText));
  SongLists().ShownListNumber = entry.ListNumber;
  MirrorOnMonitor(false);
}

void SongListPanel::MSfilesgrid_LeaveCell() { GridEdgeFlag = false; }

void SongListPanel::MSfilesgrid_GotFocus() { emit GridFocusChanged(true); }

void SongListPanel::MSfilesgrid_LostFocus() { emit GridFocusChanged(false); }

void SongListPanel::MSfilesgrid_OLEDragDrop(const QStringList& files) { emit FilesDropped(files); }

}  // namespace tb
