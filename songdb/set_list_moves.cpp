/*
 * Puts songs into numbered set lists, by moving chosen records or importing a playlist, and counts
 * the songs in each list. Moves and imports check the list number before touching the database,
 * and changes to several rows go through AsOneChange. Neither updates the shared counts, so
 * CountSonglistItem has to run afterwards for them to be current.
 */
#include "songdb/set_list_moves.h"

#include "core/dialog_box.h"
#include "core/program_reset.h"
#include "platform/dao/database.h"
#include "songdb/chosen_records.h"
#include "songdb/database_controls.h"
#include "songdb/database_grid.h"
#include "songdb/database_path.h"
#include "songdb/grid_query.h"
#include "songdb/song_file_info.h"

namespace tb {

std::array<int32_t, 41>& SongListCounts() {
  static std::array<int32_t, 41> counts{};
  return counts;
}
const ProgramStateReset kSongListCountsReset("SongListCounts", [] { SongListCounts() = {}; });

void CountSonglistItem() {
  const std::string path = GetDatabasePath(false);
  try {
    // Counting into a local array keeps the shared one whole if the query fails halfway. A list
    // without songs yields no row and stays 0, and the BETWEEN condition keeps the index within
    // the 41 entries.
    std::array<int32_t, 41> counts{};
    dao::Database::Open(path)->ForEachRow(
        "SELECT SongList, count(ID) FROM Songs WHERE SongList BETWEEN 0 AND 40 GROUP BY SongList", {},
        [&](const dao::RowView& row) {
          counts[size_t(row.Long(0))] = int32_t(row.Long(1));
          return true;
        });
    SongListCounts() = counts;
  } catch (const dao::DaoError&) {
    // The counts stay as they were.
  }
}

bool RefuseBookingList(int n, void* owner) {
  if (n != 10) return false;
  DialogBox().QueryEx(owner, DbText("List F10 is reserved. ") + "\r\n" + DbText(" Choose another list"), DbText("Info"),
                      DialogBox().OKOnly(), 0, false);
  return true;
}

bool MoveToSongList(dbw::DatabaseGrid& grid, int n, void* owner) {
  // List 10 is tested first so that it gets its message; 0 or 41 is turned down silently.
  if (RefuseBookingList(n, owner) || n < 1 || n > 40) return false;
  dbw::DatabaseGridModel& model = grid.Model();
  dbw::DatabaseWindowState& state = grid.State();
  dao::Database& db = dbw::WindowDatabase();
  const bool currentRow = dbw::ScopeOf(state) == dbw::ChosenScope::kCurrentRow;
  if (currentRow) {
    // The record of the current row, its cell showing the list's number and name.
    if (model.Row() < 1) return false;
    // The column must be chosen first, because the call below is given only the value.
    model.SetCol(dbw::kColSonglist);
    grid.AGGIORNACampo(dao::Value(int64_t{n}));
    return true;
  }
  model.Redraw(false);
  emit grid.WaitShown("");
  // The chosen IDs are stored before the change starts, as its UPDATE picks its rows from that
  // table.
  dbw::LoadSelectionTable(db, dbw::ChosenRecordIds(grid, db));
  dbw::AsOneChange(owner, [n](dao::Database& change) {
    change.Execute(std::string("UPDATE Songs SET SongList = ?1 WHERE ID IN (SELECT ID FROM ") + dbw::kSelectionTable +
                       ")",
                   {dao::Value(int64_t{n})});
  });
  dbw::EndChosenRun(grid);
  return true;
}

int64_t ImportPlaylistIntoList(dbw::DatabaseGrid& grid, const std::vector<VplEntry>& entries, int n,
                               const std::string& listName, void* owner) {
  if (n < 1 || n > 40 || n == 10) return 0;
  // Clears the previous import's reports, so the invalid files shown below belong to this one.
  ImportReports().reset();
  emit grid.WaitShown("");
  int64_t added = 0;
  // The count is set inside the change, so it is put back to 0 when the change does not go
  // through.
  if (!dbw::AsOneChange(owner, [&](dao::Database& change) { added = ImportVplEntries(change, entries, n); })) added = 0;
  if (added > 0) grid.RefreshList("");
  DialogBox().QueryEx(owner, DbText("Import of ") + std::to_string(added) + " songs in " + listName, DbText("Info"),
                      DialogBox().OKOnly(), 0, false);
  if (!ImportReports().InvalidFileList.empty()) {
    DialogBox().QueryEx(owner, ImportReports().InvalidFileList, DbText("Error!"), DialogBox().OKOnly(), 0, false);
  }
  emit grid.WaitHidden();
  return added;
}

}  // namespace tb
