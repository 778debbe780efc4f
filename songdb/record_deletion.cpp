/*
 * Deletes songs from the database window in three ways: the chosen records, the chosen records
 * with their files, or the whole query. Each asks first and then goes through DeleteChosen, which
 * puts the IDs into the selection table and removes locators and songs as one change. Afterwards
 * the grid is filled again, either from the model's remaining query IDs or by a new query. Files
 * are moved before their records go, since the outcome of each move decides whether the record may
 * be deleted.
 */
#include "songdb/record_deletion.h"

#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "audio/multitrack.h"
#include "core/dialog_box.h"
#include "midi/play_stop.h"
#include "platform/dao/database.h"
#include "songdb/chosen_records.h"
#include "songdb/database_controls.h"
#include "songdb/grid_query.h"
#include "songdb/song_files.h"

namespace tb::dbw {
namespace {

bool Ask(void* owner, const std::string& text) {
  // Only the answer 1 counts as yes; any other result leaves everything as it is.
  return DialogBox().QueryEx(owner, text, DbText("Warning!"), DialogBox().YesNo(), 0, false) == 1;
}

// The records of ids and their locators, as one change; a failure is told and nothing is
// deleted.
bool DeleteChosen(dao::Database& db, const std::vector<int64_t>& ids, void* owner) {
  // Both deletes take their IDs from this table, so they work on the same set however long the
  // list is. It is filled through db but read through the connection AsOneChange hands in, so the
  // table must be visible there.
  LoadSelectionTable(db, ids);
  return AsOneChange(owner, [](dao::Database& change) {
    change.Execute(std::string("DELETE FROM Locatori WHERE ID_Song IN (SELECT ID FROM ") + kSelectionTable + ")");
    change.Execute(std::string("DELETE FROM Songs WHERE ID IN (SELECT ID FROM ") + kSelectionTable + ")");
  });
}

}  // namespace

void DELETE_fromDB(DatabaseGrid& grid, void* owner) {
  DatabaseGridModel& model = grid.Model();
  DatabaseWindowState& state = grid.State();
  model.Redraw(false);
  dao::Database& db = WindowDatabase();
  // The IDs are fixed before the question is asked, so the deletion covers what was chosen at that
  // moment.
  const std::vector<int64_t> ids = ChosenRecordIds(grid, db);
  const std::string question =
      ScopeOf(state) == ChosenScope::kCurrentRow
          ? DbText("Delete element ID = '") + (ids.empty() ? "" : std::to_string(ids[0])) + DbText(" from the database?")
          : DbText("Are you sure you want to delete the selected songs from the database?");
  // The order of the conditions matters: with nothing chosen no question appears, and the query
  // IDs are trimmed only after the deletion succeeded. If it fails, the grid keeps listing the
  // records that are still there.
  if (!ids.empty() && Ask(owner, question) && DeleteChosen(db, ids, owner)) {
    // The same query without the records that went.
    const std::unordered_set<int64_t> went(ids.begin(), ids.end());
    std::vector<int64_t> left;
    // Filtering keeps the order of the query, so the remaining rows do not move about and no new
    // query is needed.
    for (const int64_t id : model.QueryIds()) {
      if (!went.count(id)) left.push_back(id);
    }
    model.SetQueryIds(std::move(left));
  }
  // Both modes end here even when the answer was No.
  state.WholeGridSelected = false;
  state.ItemSelectMode = false;
  grid.Fill_DB_GRID();
  model.Redraw(true);
}

void REMOVE_fromDB(DatabaseGrid& grid, void* owner) {
  DatabaseGridModel& model = grid.Model();
  model.Redraw(false);
  dao::Database& db = WindowDatabase();
  // Filled here for the SELECT below; DeleteChosen fills it again later with only the records that
  // may go.
  LoadSelectionTable(db, ChosenRecordIds(grid, db));
  std::vector<std::pair<int64_t, std::string>> records;
  int existing = 0;
  db.ForEachRow(std::string("SELECT ID, File FROM Songs WHERE ID IN (SELECT ID FROM ") + kSelectionTable + ")", {},
                [&](const dao::RowView& row) {
                  records.emplace_back(row.Long(0), std::string(row.Text(1)));
                  std::error_code ec;
                  // The count serves only the question. With the error_code form a path that
                  // cannot be examined counts as not there instead of throwing out of the row
                  // callback.
                  if (std::filesystem::is_regular_file(records.back().second, ec)) ++existing;
                  return true;
                });
  const std::string question =
      DbText("Remove files from disk and delete them (s) from the database? ") + "\r\n" +
      DbText(" NB. The file will be physically deleted from the computer / hard disk and can no longer be restored. ") +
      "\r\n" + DbText(" Continue only if you are fully aware otherwise choose No") + "\r\n" +
      std::to_string(existing) + " " + DbText("file(s) will go to the trash.");
  if (!Ask(owner, question)) {
    grid.ResetSelection();
    model.Redraw(true);
    return;
  }
  // Players are stopped only after the yes, and before the first file moves, so a No leaves
  // playback running.
  StopSong();
  CloseMultitrackPlayers();
  std::vector<int64_t> gone;
  std::string kept;
  int trashed = 0;
  for (const auto& [id, file] : records) {
    emit grid.WaitShown(DbText("DELETING :") + file);
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // present and goes to the trash; following it would make it look missing.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
      gone.push_back(id);  // missing already: only the record goes
    } else if (MoveToTrash(file)) {
      gone.push_back(id);
      ++trashed;
    } else {
      kept += file + "\r\n";
    }
  }
  // Runs once after all moves, with only the IDs of trashed or missing files. Records of files
  // that stayed are not in the list and so keep their locators as well.
  DeleteChosen(db, gone, owner);
  // Emptied before the new query, so that it does not start with IDs of deleted records.
  grid.State().SelectionList.clear();
  grid.RefreshList("");
  // Counts files actually moved; a record whose file was already missing is not included.
  DialogBox().QueryEx(owner, std::to_string(trashed) + " " + DbText("Files removed from disk."), DbText("Info"),
                      DialogBox().OKOnly(), 0, false);
  if (!kept.empty()) {
    DialogBox().QueryEx(owner, DbText("Files not moved to the trash (their songs stay):") + "\r\n" + kept,
                        DbText("Warning!"), DialogBox().OKOnly(), 0, false);
  }
  emit grid.WaitHidden();
  grid.ResetSelection();
  model.Redraw(true);
}

void DeleteShownRecords(DatabaseGrid& grid, void* owner) {
  if (!Ask(owner, DbText("Are you sure you want to delete all the songs currently shown in the database?"))) return;
  DatabaseGridModel& model = grid.Model();
  // QueryIds holds the whole query and not just the page on screen. It is emptied only when the
  // deletion went through.
  if (DeleteChosen(WindowDatabase(), model.QueryIds(), owner)) model.SetQueryIds({});
  DialogBox().QueryEx(owner, DbText("Item (s) removed from the database."), DbText("Info"), DialogBox().OKOnly(), 0,
                      false);
  grid.Fill_DB_GRID();
}

}  // namespace tb::dbw
