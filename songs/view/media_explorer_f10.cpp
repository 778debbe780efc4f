// The media explorer's F10 list mode: the grid as a working copy of the F10 list.
#include "songs/view/media_explorer_ctl.h"


#include <algorithm>

#include "core/dialog_box.h"
#include "songs/booking_list.h"
#include "songs/media_f10_lists.h"
#include "songs/view/explorer_action_bar.h"
#include "songs/view/explorer_f10_pane.h"
#include "songs/view/explorer_folder_pane.h"
#include "songs/view/explorer_grid_view.h"
#include "songs/view/explorer_search_bar.h"

namespace tb {

// ---- F10 list mode ----

void MediaExplorerCtl::ButtonOpenF10_Click() {
  if (!actions_->ModeSwitchEnabled()) return;
  if (f10Mode_) {
    // The edited rows go back to the booking list first; the snapshot loaded below overwrites the
    // grid, and changes made there would be lost.
    CopyGridToF10List();
    f10Mode_ = false;
    f10Row_ = CurrentRow();
    grid_.SetRedraw(false);
    grid_.SetCols(kMediaColumns);
    grid_.SetRows(static_cast<int>(explorerSnapshot_.size()));
    // Starts at 1 because row 0 is the header, which SetGridHeaders writes anew. A snapshot of 4
    // rows brings back 3 files.
    for (size_t r = 1; r < explorerSnapshot_.size(); ++r) grid_.SetRow(static_cast<int>(r), explorerSnapshot_[r]);
    SetGridHeaders();
    grid_.SetRedraw(true);
    SetCurrentRow(snapshotRow_);
  } else {
    f10Mode_ = true;
    snapshotRow_ = CurrentRow();
    explorerSnapshot_.clear();
    // The header row is kept too, so that an index in the snapshot equals its grid row and the
    // size serves directly as the row count on the way back.
    for (int r = 0; r < grid_.Rows(); ++r) explorerSnapshot_.push_back(grid_.RowAt(r));
    FillF10Grid();
  }
  actions_->ShowModeCaption(f10Mode_);
  Flex_Media->ShowHeaderColour(f10Mode_);
  ShowTotal();
  folders_->setVisible(!f10Mode_);
  f10Files_->setVisible(f10Mode_);
  actions_->EnableAddToF10(!f10Mode_);
  searchBar_->EnableScanAndStop(!f10Mode_);
  Flex_Media->setFocus();
}

void MediaExplorerCtl::FillF10Grid() {
  const BookingList& b = Booking();
  grid_.SetRedraw(false);
  grid_.SetCols(kF10Columns);
  // An empty list still gets one blank data row under the header. Its empty path in column 4 is
  // how CopyGridToF10List recognises that there is nothing to copy.
  grid_.SetRows(std::max(b.F10Count + 1, 2));
  grid_.Clear();
  SetGridHeaders();
  for (int i = 0; i < b.F10Count; ++i) grid_.SetRow(i + 1, F10RowOfEntry(b.F10List[static_cast<size_t>(i)]));
  grid_.SetRedraw(true);
  Flex_Media->setColumnHidden(5, true);
  Flex_Media->setColumnHidden(6, true);
  // The list may have shrunk since the row was noted: row 5 with 2 entries left (3 grid rows)
  // becomes row 1.
  if (f10Row_ >= grid_.Rows()) f10Row_ = 1;
  SetCurrentRow(f10Row_);
}

void MediaExplorerCtl::CopyGridToF10List() {
  if (grid_.Rows() <= 1 || grid_.Text(1, 4).empty()) return;
  BookingList& b = Booking();
  // Row r goes to slot r - 1, so 3 grid rows give 2 entries. Rows beyond kF10Slots are not copied.
  const int count = std::min(grid_.Rows() - 1, kF10Slots);
  for (int r = 1; r <= count; ++r)
    b.F10List[static_cast<size_t>(r - 1)] = F10EntryOfRow(grid_.RowAt(r), b.F10List[static_cast<size_t>(r - 1)]);
  b.F10Count = count;
}

void MediaExplorerCtl::ButtonToF10_Click() {
  if (f10Mode_) return;
  if (grid_.CountMarkedRows() > 0) {
    if (RunOnMarkedRows(2) && hooks_.notice) hooks_.notice(searchBar_->MarkedCountText() + " --> inserted in F10");
  } else {
    AddMediaRowToF10();
  }
  f10Edited_ = true;
  Flex_Media->setFocus();
}

void MediaExplorerCtl::InserisciInF10Media() {
  if (!f10Mode_) ButtonToF10_Click();
}

void MediaExplorerCtl::AddMediaRowToF10() { AddRowToF10(CurrentRow()); }

void MediaExplorerCtl::AddRowToF10(int row) {
  const std::string& path = grid_.Text(row, 4);
  // A blank row has an empty path and adds nothing.
  if (path.size() < 4) return;
  AddSongToF10(path, grid_.KeyShift(row), grid_.Text(row, 3));
}

void MediaExplorerCtl::AddAllMediaRowsToF10() {
  setCursor(Qt::WaitCursor);
  const int noted = CurrentRow();
  if (hooks_.notice) hooks_.notice("Insert All songs in F10");
  grid_.SetRedraw(false);
  // The limit counts grid rows, not entries added, so a row that AddRowToF10 skips uses up one
  // place too.
  const int last = std::min(grid_.Rows() - 1, kF10AddLimit);
  for (int r = 1; r <= last; ++r) AddRowToF10(r);
  grid_.SetRedraw(true);
  SetCurrentRow(noted);
  Flex_Media->setEnabled(true);
  Flex_Media->setFocus();
  f10Edited_ = true;
  unsetCursor();
}

void MediaExplorerCtl::ShowF10List(bool opened) {
  // Must come before FillF10Grid, which selects the row noted here.
  if (opened) f10Row_ = 1;
  FillF10Grid();
  if (opened) ShowTotal();
}

void MediaExplorerCtl::StoreGridInF10List() {
  // CopyGridToF10List returns early on an empty first path and leaves the count alone, so an
  // emptied grid has to set it to 0 here; otherwise the former entries would stay in the list.
  if (f10Mode_ && grid_.Text(1, 4).empty() && grid_.Rows() <= 2) Booking().F10Count = 0;
  CopyGridToF10List();
}

bool MediaExplorerCtl::MayLeaveEditedF10List() {
  return !f10Edited_ || DialogBox().QueryEx(this, "The edited list was not saved. Upload a new list?", "Warning!",
                                            DialogBox().YesNo(), 0, false) == 1;
}

}  // namespace tb
