#pragma once
#include <cstdint>

namespace tb::dao {
class Database;
}

namespace tb::dbw {

class DatabaseGrid;

// After the user's yes, copies the chosen records of the page shown (the whole page, the
// listed IDs or the current row) in grid order, into targetList or, with 0, each into its
// source's list, as one change; then the grid is queried again with the selection emptied.
void DUPLICA(DatabaseGrid& grid, int32_t targetList, void* owner);
// One copy of record id, its song file shared, with a copy of its locator row; the copy's ID.
int64_t Duplica_record(dao::Database& db, int64_t id, int32_t targetList);
// The locator row of sourceId copied to newId; the source keeps its own.
void DuplicateMarkers(dao::Database& db, int64_t sourceId, int64_t newId);

}  // namespace tb::dbw
