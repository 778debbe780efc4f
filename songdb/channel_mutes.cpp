/*
 * Writes one muted-channels text into the chosen MIDI records after a confirmation, then refills
 * the grid and ends the selection. The wait display and the stopped redraw set at the start are
 * undone at the end on both answers.
 */
#include "songdb/channel_mutes.h"

#include "core/dialog_box.h"
#include "platform/dao/database.h"
#include "songdb/chosen_records.h"
#include "songdb/database_controls.h"
#include "songdb/database_grid.h"
#include "songdb/grid_query.h"

namespace tb::dbw {

void SetMidiChannelsOff(DatabaseGrid& grid, const std::string& value, void* owner) {
  DatabaseGridModel& model = grid.Model();
  DatabaseWindowState& state = grid.State();
  emit grid.WaitShown("");
  model.Redraw(false);
  // Taken before the refill and the resets below change the state it is read from.
  const bool listed = ScopeOf(state) != ChosenScope::kWholeQuery;
  if (DialogBox().QueryEx(owner, DbText("Septum dumb channels for selection?"), DbText("Warning!"), DialogBox().YesNo(), 0,
                          false) == 1) {
    dao::Database& db = WindowDatabase();
    LoadSelectionTable(db, ChosenRecordIds(grid, db));
    AsOneChange(owner, [&](dao::Database& change) {
      // UPPER lets a type stored as "kar" match. MGV is not in the list, so such records keep
      // their mutes.
      change.Execute(std::string("UPDATE Songs SET ChOff = ?1 WHERE UPPER(Type) IN ('MID', 'KAR') AND ID IN (SELECT ID FROM ") +
                         kSelectionTable + ")",
                     {dao::Value(value)});
    });
    grid.Fill_DB_GRID();
    if (listed) {
      state.SelectionList.clear();
      model.SetCol(state.HighlightedCol);
      // The cursor returns to its old row only if the refilled grid still has it.
      if (state.HighlightedRow != 0 && state.HighlightedRow < model.Rows()) model.SetRow(state.HighlightedRow);
    }
  }
  state.ItemSelectMode = false;
  state.WholeGridSelected = false;
  emit grid.SelectedCountShown(grid.SelectedCountText());
  emit grid.WaitHidden();
  model.Redraw(true);
}

}  // namespace tb::dbw
