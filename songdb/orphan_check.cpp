/*
 * Finds the grid's records whose file is missing, then deletes them, shows them or gives them new
 * paths. A scan leaves its result both in the SEL column of Songs and in the returned
 * OrphanRecords. Deletion and the sub-folder search work from the returned IDs, while showing and
 * setting a new path go by the marks as they stand at that moment, so a scan has to come first.
 */
#include "songdb/orphan_check.h"

#include <QString>

#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/text_conversions.h"
#include "platform/dao/database.h"
#include "songdb/chosen_records.h"
#include "songdb/database_controls.h"
#include "songdb/database_grid.h"
#include "songdb/path_repair.h"
#include "songdb/record_deletion.h"

namespace tb::dbw {

OrphanRecords ScanOrphanRecords(DatabaseGrid& grid) {
  OrphanRecords found;
  grid.RefreshList("");
  const DatabaseGridModel& model = grid.Model();
  found.examined = model.Rows() - 1;
  AsOneChange(nullptr, [&](dao::Database& db) {
    db.Execute("UPDATE Songs SET SEL = 0");
    // Row 0 is the header, hence the start at 1 and the 1 taken off examined.
    for (int r = 1; r < model.Rows(); ++r) {
      const std::string path = model.TextMatrix(r, kColFile), id = model.TextMatrix(r, kColId);
      if (QString::fromStdString(model.TextMatrix(r, kColType)).toUpper() == QStringLiteral("YTB")) continue;
      // A path of two characters or fewer counts as missing without a look at the disk, so "ab"
      // gets marked.
      if (path.size() > 2 && FileExists(path)) continue;
      // stoll throws on text that holds no number, so other rows are passed over here; they still
      // count in examined.
      if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) continue;
      db.Execute("UPDATE Songs SET SEL = 1 WHERE ID = ?1", {dao::Value(int64_t{std::stoll(id)})});
      found.ids.push_back(std::stoll(id));
      found.paths.push_back(path);
    }
  });
  return found;
}

void DeleteOrphanRecords(DatabaseGrid& grid, const OrphanRecords& found, void* owner) {
  // By the IDs found rather than the marks, which another tool may have changed since.
  std::string list;
  for (const int64_t id : found.ids) list += std::to_string(id) + ",";
  if (list.empty()) return;
  grid.State().WholeGridSelected = false;
  grid.State().SelectionList = list;
  DELETE_fromDB(grid, owner);
  // Emptied after a refusal too, so these IDs do not stay selected for the next tool.
  grid.State().SelectionList.clear();
}

void ShowOrphanRecords(DatabaseGrid& grid) {
  grid.assoMultiselection("SEL");
  NEWPERC_fromDB(grid, "", true, "", "", false);
}

bool SetNewPathForOrphans(DatabaseGrid& grid, const std::string& folder) {
  if (folder.empty()) return false;
  grid.assoMultiselection("SEL");
  NEWPERC_fromDB(grid, folder, false, "", "", false);
  return true;
}

void nuovoPercorsoSubDir(DatabaseGrid& grid, const OrphanRecords& found, const std::string& folder,
                         const ScanPump& pump, void* owner) {
  if (folder.empty()) return;
  ShowOrphanRecords(grid);
  // A stop request left from an earlier scan would cut this walk short.
  ScanStopRequested = false;
  const int count = FindMovedFiles(found.ids, kColFile, folder, pump);
  DialogBox().QueryEx(owner, std::to_string(count) + DbText(" files"), DbText("Info"), DialogBox().OKOnly(), 0, false);
  grid.RefreshList("");
}

}  // namespace tb::dbw
