#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "songdb/database_grid.h"

namespace tb::dao {
class Database;
}

namespace tb::dbw {

// The records a database tool acts on, by the window's choice in this order: the whole query
// (every page), the "SEL" marker (the query's records whose SEL = 1), the listed IDs, the
// current row's record.
enum class ChosenScope { kWholeQuery, kSelMarker, kIdList, kCurrentRow };
ChosenScope ScopeOf(const DatabaseWindowState& state);
// The tools' statements read the IDs from the grid's selection table (LoadSelectionTable), not
// from a list in their text.
std::vector<int64_t> ChosenRecordIds(DatabaseGrid& grid, dao::Database& db);

// The grid rows of the page shown that a tool walks, in grid order: every row with the whole
// grid selected, else the rows the "SEL" marker or the list names, the current row's when
// neither does. visit
// returns false to stop.
void ForEachChosenRow(DatabaseGrid& grid, const std::function<bool(int row)>& visit);

// Row's cell in col shows text, which goes into the row's record (the grid's write-back).
void WriteCellAndRecord(DatabaseGrid& grid, int row, int col, const std::string& text);

// The window's database (its data control's connection).
dao::Database& WindowDatabase();
// Runs change as one transaction of the window's database; a database failure undoes all of
// it and is told (owner the window). False after a failure.
bool AsOneChange(void* owner, const std::function<void(dao::Database& db)>& change);
// The end of a tool's run over the chosen records: no selection left, the query run again, the
// busy state gone and the grid drawn.
void EndChosenRun(DatabaseGrid& grid);

}  // namespace tb::dbw
