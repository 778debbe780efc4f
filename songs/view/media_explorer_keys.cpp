// The media explorer's search, keys and the grid's pop-up menu.
#include "songs/view/media_explorer_ctl.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

#include "controls/window_effects.h"
#include "core/commands.h"
#include "core/cp1252.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "midi/midi_events.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "songdb/song_file_info.h"
#include "songs/booking_list.h"
#include "songs/file_locations.h"
#include "songdb/booked_song.h"
#include "songs/song_road.h"
#include "songs/view/explorer_action_bar.h"
#include "songs/view/explorer_f10_pane.h"
#include "songs/view/explorer_folder_pane.h"
#include "songs/view/explorer_grid_view.h"
#include "songs/view/explorer_search_bar.h"

namespace tb {
namespace {

// Widths in column order: kind, title, key shift, note and path. A double click on the header puts
// them back.
constexpr std::array<int32_t, kMediaColumns> kDefaultColumnWidths{42, 280, 52, 220, 1000};

}  // namespace

// ---- keys and search ----

void MediaExplorerCtl::Search() {
  // Spaces are dropped from the wanted text and from each cell, so "lovesong" finds "love song"
  // and the other way round.
  const std::string text = searchBar_->SearchText();
  auto squeeze = [](std::string s) {
    std::erase(s, ' ');
    return QString::fromStdString(s);
  };
  const QString wanted = squeeze(text);
  const int start = CurrentRow(), rows = grid_.Rows();
  for (int k = 1; k < rows; ++k) {
    // Row 0 is the heading, so the walk covers rows 1 to rows - 1, begins after the current row
    // and ends on it. With start 3 and rows 6 it visits 4, 5, 1, 2, 3. With the heading alone the
    // loop never runs, so the modulus is never zero.
    const int r = (start - 1 + k) % (rows - 1) + 1;
    for (int col : {1, 3}) {
      const QString cell = squeeze(grid_.Text(r, col));
      // An empty search steps to the next row that has a title or a note. The test for a filled
      // cell is needed because QString::contains finds an empty string in every text.
      if ((wanted.isEmpty() && !cell.isEmpty()) || (!wanted.isEmpty() && cell.contains(wanted, Qt::CaseInsensitive))) {
        Flex_Media->ShowRowAtTop(r);
        Flex_Media->setFocus();
        return;
      }
    }
  }
  // Without a match the current row stays, and the grid still gets the keys.
  Flex_Media->setFocus();
}

void MediaExplorerCtl::FOCAL() { Flex_Media->setFocus(); }

// The marked rows, else the current one: from the F10 list, or with their files from the disk.
void MediaExplorerCtl::DeleteRows(bool fromDisk) {
  // Marks win over the current row. Action 0 removes the files from the disk, action 3 takes the
  // rows out of the F10 list.
  if (grid_.CountMarkedRows() > 0) {
    RunOnMarkedRows(fromDisk ? 0 : 3);
  } else {
    DeleteCurrentExplorerRow(fromDisk, false);
  }
}

// ---- the grid's pop-up menu ----

void MediaExplorerCtl::Flex_Media_MouseDown(Qt::MouseButton button, QPoint at, bool inHeader) {
  // This comes before the button test, so a right press over column 0 sorts first and then opens
  // the menu. The second argument of SortRows means ascending, and the flag flips after each sort
  // so that the next press reverses the order.
  if (inHeader && at.x() <= Flex_Media->columnWidth(0)) {
    grid_.SortRows(0, !headerSortDescending_);
    headerSortDescending_ = !headerSortDescending_;
  }
  if (button != Qt::RightButton || !hooks_.flexMenu) return;
  const std::string title = grid_.Text(CurrentRow(), 1);
  // Titles below 16 characters stand whole, longer ones keep 12 and get dots: "Eleven_char.mid"
  // (15) is unchanged, "Twelve_chars.mid" (16) becomes "Twelve_chars...".
  const std::string shortTitle = Utf8Length(title) < 16 ? title : Utf8Left(title, 12) + "...";
  const std::string marks = searchBar_->MarkedCountShown() ? searchBar_->MarkedCountText() : shortTitle;
  // The order is a contract with RunGridMenuItem: the entry at index i is item i + 1, and the
  // separator counts as item 16. Hidden and disabled entries stay in the list so that the numbers
  // don't shift. After the caption come the visible and the enabled flag.
  const std::vector<FlexMenuItem> items{
      {"Play :" + shortTitle},
      {Tx("book_a_song", "Book a Song:") + shortTitle},
      {Tx("add_to_f10", "Add to F10") + " : " + marks, true, !f10Mode_},
      {Tx("put_all_songs_in_f10_max", "Put all songs in F10 (max 2000)"), true, !f10Mode_},
      {Tx("remove_song", "Remove Song") + " [CANC] : " + marks, f10Mode_},
      {Tx("empty_f10", "Empty F10")},
      {Tx("locate_the_file_on_the_disk", "Locate the file on the disk")},
      {"Play next:" + (hooks_.nextTitle ? hooks_.nextTitle() : std::string())},
      {Tx("order_a_z", "Order A-> Z")},
      {Tx("order_z_a", "Order Z-> A")},
      {"Info :" + shortTitle},
      {Tx("rename", "Rename") + " [Ctrl + R] : " + shortTitle},
      {Tx("remove_files_from_disk", "Remove files from disk") + " [Ctrl + CANC] : " + marks, !f10Mode_},
      {Tx("import_into_database", "Import into Database") + " : " + marks},
      {Tx("send_note_field_to_karaoke_monitor", "Send NOTE field to Karaoke monitor SUBTITLES")},
      {"-"},
      {Tx("select_all", "Select all") + " [Ctrl + A]"},
      {Tx("reset_selection", "Reset selection") + " [Ctrl + N]"}};
  RunGridMenuItem(hooks_.flexMenu(items));
}

// Items are numbered from 1. The separator's 16, and 0 for no choice, fall through to the default
// and do nothing. Row and path are read before the action, which may sort or refill the grid.
void MediaExplorerCtl::RunGridMenuItem(int item) {
  const int row = CurrentRow();
  const std::string path = grid_.Text(row, 4);
  switch (item) {
    case 1: PlayExplorerFile(path, grid_.KeyShift(row)); break;
    case 2:
      BookExplorerRow();
      if (Ui().MediaExplorerShown) Flex_Media->setFocus();
      break;
    case 3: ButtonToF10_Click(); break;
    case 4: AddAllMediaRowsToF10(); break;
    case 5: DeleteRows(false); break;
    case 6:
      if (ClearF10List(this)) FillF10Grid();
      break;
    case 7:
      ShowFileInFolder(path);
      window()->showMinimized();
      break;
    case 8: actions_->cmdPlayNext_Click(); break;
    case 9:
    // Without a current cell the column is -1, which max() turns into column 0. Item 9 sorts
    // ascending, item 10 descending.
    case 10: grid_.SortRows(std::max(Flex_Media->currentIndex().column(), 0), item == 9); break;
    case 11: ShowSongInfo(); break;
    case 12: Flex_Media->EditTitle(); break;
    case 13: DeleteRows(true); break;
    case 14: CmdImport_Click(); break;
    case 15:
      if (hooks_.subtitles) hooks_.subtitles(grid_.Text(row, 3));
      break;
    case 17:
    case 18:
      grid_.MarkAllRows(item == 17);
      UpdateCountLabel();
      break;
    default: break;
  }
}

void MediaExplorerCtl::ShowSongInfo() {
  const int row = CurrentRow();
  // The check must run first: the text below is read from the shared SongFileInfo() record, which
  // would otherwise still describe an earlier song.
  MDCheck(grid_.Text(row, 4));
  const SongFileInfoRecord& info = SongFileInfo();
  using E = SongFileInfoRecord;
  std::string text = "Filename :" + grid_.Text(row, 1) + "\r\n";
  if (info[E::kStatus] != "ko") {
    text += "Type :" + info[E::kType] + "\r\nTitle  :" + info[E::kTitle] + "\r\nArtist :" + info[E::kInterpreter] +
            "\r\nAuthor  :" + info[E::kAuthor] + "\r\nLyrics :" + info[E::kKaraoke] + "\r\nTempo(midi)  :" +
            info[E::kTempo] + "\r\nGenre  :" + info[E::kGenre];
  } else {
    text += "INVALID OR MISSING FILE!";
  }
  DialogBox().QueryEx(this, text, "INFO SONG", DialogBox().OKOnly(), 0, false);
}

// Returns true when the key is used up; false lets eventFilter pass it on to the grid. The
// modifiers are compared exactly, so Ctrl+Shift counts neither as ctrl nor as none.
bool MediaExplorerCtl::GridKey(int key, Qt::KeyboardModifiers modifiers) {
  const bool ctrl = modifiers == Qt::ControlModifier, none = modifiers == Qt::NoModifier;
  switch (key) {
    case Qt::Key_Left: {
      // Column 0 only names the kind: a second Left in the titles leaves the grid.
      if (Flex_Media->currentIndex().column() > 1) return false;
      const bool leave = leaveLeft_;
      leaveLeft_ = !leave;
      if (leave && f10Mode_) {
        f10Files_->FocusFiles();
      } else if (leave) {
        folders_->FocusFolders();
      }
      return true;
    }
    case Qt::Key_End:
      ClearBookedSong();
      return false;  // the grid goes to the last column as well
    case Qt::Key_F10:
      ButtonOpenF10_Click();
      return true;
    case Qt::Key_T:
      // Without Ctrl the break leads to the title jump below, so a plain T still works as a
      // letter; R, A and N do the same. In F10 mode Ctrl+T is used up without a scan.
      if (!ctrl) break;
      if (!f10Mode_) Check_ScanSubDir_Click();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (ctrl) {
        actions_->cmdPlayNext_Click();
      } else {
        PlayExplorerFile(grid_.Text(CurrentRow(), 4), grid_.KeyShift(CurrentRow()));
      }
      return true;
    case Qt::Key_Space:
      BookExplorerRow();
      return true;
    case Qt::Key_Delete:
      // In F10 mode Delete touches the list and not the disk, whatever modifiers are held.
      // Elsewhere files go only with Ctrl, while a plain Delete resets the key shift to 0 or
      // empties the note, and does nothing in the other columns.
      if (f10Mode_ || ctrl) {
        DeleteRows(!f10Mode_);
      } else if (none) {
        const int col = Flex_Media->currentIndex().column();
        if (col == 2 || col == 3) CommitCell(col, col == 2 ? "0" : "");
      }
      return true;
    case Qt::Key_R:
      if (!ctrl) break;
      Flex_Media->EditTitle();
      return true;
    case Qt::Key_A:
    case Qt::Key_N:
      if (!ctrl) break;
      grid_.MarkAllRows(key == Qt::Key_A);
      UpdateCountLabel();
      return true;
    default:
      break;
  }
  // Outside the key and note columns a letter or digit jumps to the next title it begins.
  const bool jumpKey = (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z);
  const int col = Flex_Media->currentIndex().column();
  // In the key and note columns characters belong to the cell editor, so the key goes back to the
  // grid, which opens it.
  if (!none || !jumpKey || col == 2 || col == 3) return false;
  // Qt's codes for these keys equal the ASCII codes of the digits and capital letters, so the cast
  // yields the character itself.
  const char letter = static_cast<char>(key);
  const int start = CurrentRow(), rows = grid_.Rows();
  for (int k = 1; k < rows; ++k) {
    // Same wrap as in Search(): the current row comes last, so repeated presses cycle through the
    // matching titles.
    const int r = (start - 1 + k) % (rows - 1) + 1;
    std::string title = grid_.Text(r, 1);
    std::erase(title, ' ');
    if (!title.empty() && title.front() == letter) {
      Flex_Media->ShowRowAtTop(r);
      break;
    }
  }
  // Taken even without a match, which keeps the view's own keyboard search from running.
  return true;
}

// The keys of the whole control: F1 to F9 open favourite 1 to 9 of the mode's list; Ctrl with K,
// Y or Q shows the karaoke monitor, crossfades to the booked song or fades the playing one.
bool MediaExplorerCtl::ExplorerKey(int key, Qt::KeyboardModifiers modifiers) {
  if (modifiers == Qt::ControlModifier) {
    if (key == Qt::Key_K && hooks_.karaokeMonitor) hooks_.karaokeMonitor();
    if (key == Qt::Key_Y) RunCommand(CommandName::Mix);
    if (key == Qt::Key_Q) RunCommand(CommandName::Fade);
    // The three keys count as taken even if no monitor hook is set. Other Ctrl keys go on to
    // GridKey.
    return key == Qt::Key_K || key == Qt::Key_Y || key == Qt::Key_Q;
  }
  if (key < Qt::Key_F1 || key > Qt::Key_F9) return false;
  const int n = key - Qt::Key_F1 + 1;
  if (!f10Mode_) {
    folders_->OpenFavouriteFolderByKey(n);
  } else if (!Favourites(kFavouriteF10Lists).Paths[static_cast<size_t>(n)].empty() && MayLeaveEditedF10List()) {
    // An empty slot fails before MayLeaveEditedF10List() is called, so a key without a favourite
    // doesn't put the edited list in question.
    f10Files_->OpenFavouriteF10ListByKey(n);
  }
  return true;
}

// Returning true stops the event before the watched widget sees it. Mouse and wheel events arrive
// at the viewports, focus and keys at the grid itself, hence the different comparisons.
bool MediaExplorerCtl::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == Flex_Media && type == QEvent::FocusIn) {
    Ui().SongCheckRequested = true;
    // The main window's wheel handler scrolls the grid (SCROLL_FLEX) while it has the keys.
    if (auto* form = dynamic_cast<MouseWheelForm*>(window()); form && HookMouseWheel(window(), form) == 0)
      wheelHooked_ = true;
  }
  // Only a hook that succeeded here is undone, so the two calls stay paired.
  if (watched == Flex_Media && type == QEvent::FocusOut && wheelHooked_) {
    UnhookMouseWheel();
    wheelHooked_ = false;
  }
  // While the hook scrolls the grid, the view must not scroll for the same wheel turn too.
  if (watched == Flex_Media->viewport() && type == QEvent::Wheel && wheelHooked_) return true;
  const bool header = watched == Flex_Media->horizontalHeader()->viewport();
  if ((header || watched == Flex_Media->viewport()) && type == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    Flex_Media_MouseDown(mouse->button(), mouse->position().toPoint(), header);
    // A left press goes on to the view, which selects the row. A right press ends here, so the
    // menu speaks of the row that was already current.
    if (mouse->button() == Qt::RightButton) return true;
  }
  if (header && type == QEvent::MouseButtonDblClick) {
    Flex_Media->ApplyColumnWidths(kDefaultColumnWidths);
    Flex_Media->setFocus();
    return true;
  }
  // Backspace outside the text boxes starts a new search.
  if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace &&
      (watched == Flex_Media || watched == this)) {
    searchBar_->StartNewSearch();
    return true;
  }
  if (const auto* mouse = forms::AsMouseEvent(event); mouse && watched == PictureExplorerScroll) {
    // The position is mapped to the window, whose coordinates stay put if the dragged strip itself
    // moves.
    if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton))
      PictureExplorerScroll_MouseMove(PictureExplorerScroll->mapTo(window(), mouse->position().toPoint()).x());
    if (type == QEvent::MouseButtonRelease) PictureExplorerScroll_MouseUp();
  }
  if (event->type() == QEvent::KeyPress && (watched == Flex_Media || watched == this)) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The short circuit lets a key run in one of the two handlers at most, ExplorerKey first.
    const bool taken = ExplorerKey(key->key(), key->modifiers()) || GridKey(key->key(), key->modifiers());
    // Ctrl+Alt keys in the grid are the main window's commands (the database, the layouts).
    const bool modifierAlone = key->key() == Qt::Key_Shift || key->key() == Qt::Key_Control || key->key() == Qt::Key_Alt;
    // Insert and the plus keys are the main window's as well (the row into the F10 list): the
    // grid's type-ahead keeps them not.
    if (watched == Flex_Media && !taken &&
        (key->key() == Qt::Key_Insert || key->key() == Qt::Key_Plus || key->key() == Qt::Key_Equal)) {
      // Both steps are needed: true keeps the key from the grid, and the ignored event makes Qt
      // offer it to the parent widgets.
      event->ignore();
      return true;
    }
    // The mask drops flags such as the keypad's. Ctrl+Alt must be held without Shift, and pressing
    // the modifiers themselves sends no command.
    const Qt::KeyboardModifiers held = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (watched == Flex_Media && held == (Qt::ControlModifier | Qt::AltModifier) && !modifierAlone &&
        hooks_.keyCommand) {
      hooks_.keyCommand(*key);
      return true;
    }
    if (taken) return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tb
