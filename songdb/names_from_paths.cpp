#include "songdb/names_from_paths.h"

#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "platform/dao/database.h"
#include "songdb/chosen_records.h"
#include "songdb/database_controls.h"
#include "songdb/database_grid.h"

namespace tb::dbw {

void SetTitleFromFileName(DatabaseGrid& grid, int row) {
  const std::string name = GetFileNameFromPath(grid.Model().TextMatrix(row, kColFile), true);
  if (name.size() < 4) return;
  WriteCellAndRecord(grid, row, kColTitle, name.substr(0, name.size() - 4));
}

void SetAuthorFromFolder(DatabaseGrid& grid, int row) {
  WriteCellAndRecord(grid, row, kColAuthor, GetFolderName(grid.Model().TextMatrix(row, kColFile), false));
}

void SetArtistFromFolder(DatabaseGrid& grid, int row) {
  WriteCellAndRecord(grid, row, kColArtist, GetFolderName(grid.Model().TextMatrix(row, kColFile), false));
}

void UsaNomeComeTitolo(DatabaseGrid& grid, void* owner) {
  DatabaseGridModel& model = grid.Model();
  DatabaseWindowState& state = grid.State();
  const bool whole = state.WholeGridSelected, listed = !whole && !SelectionEmpty(state.SelectionList);
  if (model.Row() < 1 && !whole) return;
  model.Redraw(false);
  if (whole) emit grid.WaitShown("");
  AsOneChange(owner, [&](dao::Database&) {
    if (whole || listed) {
      ForEachChosenRow(grid, [&](int r) {
        SetTitleFromFileName(grid, r);
        return true;
      });
    } else {
      SetTitleFromFileName(grid, model.Row());
    }
  });
  if (whole) {
    state.WholeGridSelected = false;
    state.ItemSelectMode = false;
    emit grid.SelectedCountShown(grid.SelectedCountText());
    emit grid.WaitHidden();
  }
  if (listed) {
    model.SetCol(state.HighlightedCol);
    if (state.HighlightedRow != 0 && state.HighlightedRow < model.Rows()) model.SetRow(state.HighlightedRow);
  }
  model.Redraw(true);
}

}  // namespace tb::dbw
