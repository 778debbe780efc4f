#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/folder_scans.h"

namespace tb::dbw {

class DatabaseGrid;

// The records of the grid's rows whose song file is gone (web video links never are), in
// grid order, and how many rows were looked at.
struct OrphanRecords {
  std::vector<int64_t> ids;
  std::vector<std::string> paths;
  int examined = 0;
};

// The query is run again, every record of the table unmarked, and the grid's records whose
// file is missing marked by SEL, as one change.
OrphanRecords ScanOrphanRecords(DatabaseGrid& grid);
// After the user's yes, takes out exactly the records the check found, with their locators.
void DeleteOrphanRecords(DatabaseGrid& grid, const OrphanRecords& found, void* owner);
// The grid shows only the marked records.
void ShowOrphanRecords(DatabaseGrid& grid);
// The marked records' File points into folder (no file moves); false for no folder.
bool SetNewPathForOrphans(DatabaseGrid& grid, const std::string& folder);
// Looks in folder and its sub-folders for the found records' file names and takes the paths
// found, telling how many; nothing for no folder.
void nuovoPercorsoSubDir(DatabaseGrid& grid, const OrphanRecords& found, const std::string& folder,
                         const ScanPump& pump, void* owner);

}  // namespace tb::dbw
