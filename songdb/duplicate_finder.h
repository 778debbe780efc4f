#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/folder_scans.h"
#include "songdb/grid_query.h"

namespace tb::dbw {

class DatabaseGrid;

// The finder's choices: the compared field and the priority by the captions of its options
// ("File" or "Title"; "ID", "Songlist", "ID desc" or "Songlist desc"), and the list searched
// (0 every list).
struct DuplicateSearch {
  std::string field = "File";
  std::string priority = "ID";
  int list = 0;
};

// The IDs of the records whose field value occurs more than once (in the list, when one is
// given), compared as the database folds texts (no case, no accents), each group in the
// priority's order so that the record to keep comes first. Nothing for a caption not offered.
std::optional<SqlQuery> DuplicateQuery(const DuplicateSearch& search);

// Puts the duplicate query into the database window's grid; the number of records shown.
int Check_Duplicati(DatabaseGrid& grid, const DuplicateSearch& search);

// Runs the query again, then walks its records: one that repeats the record before it (by
// criterion 0 the file path, 1 the title and the file's name, 2 the title; folded as the query
// groups) is marked at once when automatic, else after a yes (Cancel ends the walk). The
// marked records go after a last yes; a stop request during the walk deletes nothing. The
// marks are cleared in every record before and after. The number of records marked.
int Operation_Duplicati(DatabaseGrid& grid, const DuplicateSearch& search, int criterion, bool automatic,
                        const ScanPump& pump, void* owner);

}  // namespace tb::dbw
