// The database window's grid cells: the click and selection change, and the cell clipboard.
#include "controls/kaw_button.h"
#include "core/dialog_box.h"
#include "songdb/database_controls.h"
#include "songdb/view/database_cell_editors.h"
#include "songdb/view/database_info_and_wait.h"
#include "songdb/view/database_preview.h"
#include "songdb/view/database_side_panel.h"
#include "songdb/view/database_window.h"

namespace tb {
namespace {

using namespace dbw;

// The six free-text columns the clipboard and the clear command take.
bool ClipboardColumn(int col) {
  // Copy, paste and clear all pass this test, so a column added here is opened to all three at
  // once.
  return col == kColArtist || col == kColAuthor || col == kColGenre || col == kColChOff || col == kColMedia ||
         col == kColTextFile;
}

}  // namespace

// ---- the grid's click and selection change

void DataBaseW::DataGrid_Click() {
  // The column is noted first and set again at the end, because the calls between may move the
  // cursor.
  DatabaseGridModel& m = grid_->Model();
  DatabaseWindowState& s = State();
  const int col = m.Col();
  if (sidePanel_->SelectionMode()) {
    // The record's ID decides, not the row: with "2,3," listed, a click on record 2 leaves "3,".
    if (InSelection(s.SelectionList, m.TextMatrix(m.Row(), kColId))) grid_->UnselectCurrentRow();
    else grid_->AddRowToSelection(m.Row());
  } else {
    grid_->UnselectCurrentRow();
    if (sidePanel_->EditMode()) {
      cellEditors_->editcell();
      // The open editor keeps its own cell, whatever the refill below does to the grid.
      if (!SelectionEmpty(s.SelectionList)) grid_->ResetSelection();
    }
  }
  m.SetCol(col);
  infoAndWait_->ShowSelectedCount(grid_->SelectedCountText());
}

void DataBaseW::DataGrid_SelChange() {
  DatabaseGridModel& m = grid_->Model();
  DatabaseWindowState& s = State();
  // A plain move sets the anchor. While the range key is held the anchor stays, so each further
  // move selects from the same row.
  if (!s.RangeKeyHeld) {
    selectionAnchorRow_ = m.RowSel();
    cellEditors_->HideCellEditors();
    grid_->MoveRowHighlight();
    preview_->ShowRowInPreview();
    return;
  }
  m.Redraw(false);
  // From anchor 5 to row 2 the step is -1 and the walk takes 5, 4, 3, 2. With both equal, the loop
  // ends after that one row.
  const int end = m.RowSel(), step = selectionAnchorRow_ < end ? 1 : -1;
  int added = 0;
  for (int r = selectionAnchorRow_;; r += step) {
    const std::string id = m.TextMatrix(r, kColId);
    // Only IDs not yet listed count towards the limit. Past it the walk goes on to its end but
    // neither lists nor marks rows.
    if (!id.empty() && !InSelection(s.SelectionList, id) && ++added <= kSelectionWalkLimit) s.SelectionList += id + ",";
    if (added <= kSelectionWalkLimit) m.SetRowSelected(r, true);
    if (r == end) break;
  }
  infoAndWait_->ShowSelectedCount(grid_->SelectedCountText());
  m.Redraw(true);
}

// ---- cell clipboard

void DataBaseW::CopyCell() {
  const DatabaseGridModel& m = grid_->Model();
  if (!ClipboardColumn(m.Col())) return;
  State().CellClipboardText = m.TextMatrix(m.Row(), m.Col());
  State().CellClipboardColumn = m.Col();
}

void DataBaseW::PasteCell() {
  const DatabaseGridModel& m = grid_->Model();
  // Text goes back only into the column it was copied from.
  if (!ClipboardColumn(m.Col()) || m.Col() != State().CellClipboardColumn) return;
  AGGIORNACampo(dao::Value(State().CellClipboardText));
}

void DataBaseW::RemoveContents() {
  if (!ClipboardColumn(grid_->Model().Col())) return;
  if (DialogBox().QueryEx(this, DbText("Do I delete the contents in the cell?"), DbText("Warning!"), DialogBox().YesNo(),
                          0, false) == 1) {
    // Stores an empty string, not a null.
    AGGIORNACampo(dao::Value(std::string()));
  }
}

}  // namespace tb
