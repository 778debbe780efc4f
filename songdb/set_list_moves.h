#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "songdb/vpl_playlist.h"

namespace tb {

namespace dbw {
class DatabaseGrid;
}

// Entry n: the number of songs of set list n (0 to 40) as of the last CountSonglistItem; a
// move, copy, deletion or import leaves it as it was.
std::array<int32_t, 41>& SongListCounts();
// Counts the songs of every list of the working database in one query on a connection of its
// own. A failure keeps the counts as they were; a missing file is told as GetDatabasePath
// tells it.
void CountSonglistItem();

// Puts the chosen records of the database window (the whole query, the "SEL" marker, the
// listed IDs or the current row) into set list n in one change, then shows the query again.
// List 10, the booking list's, is refused with a message: false, and nothing changes.
bool MoveToSongList(dbw::DatabaseGrid& grid, int n, void* owner);
// A read playlist's entries become rows of set list n (1 to 40) as one change; the count is
// told with the list's name, then the files left out. The query runs again when any came in.
// The rows added.
int64_t ImportPlaylistIntoList(dbw::DatabaseGrid& grid, const std::vector<VplEntry>& entries, int n,
                               const std::string& listName, void* owner);
// The message of a refused list 10; true when n is 10.
bool RefuseBookingList(int n, void* owner);

}  // namespace tb
