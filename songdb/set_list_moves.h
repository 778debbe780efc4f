#pragma once
#include <array>
#include <cstdint>

namespace tb {

// Entry n: the number of songs of set list n (0 to 40) as of the last CountSonglistItem; a
// move, copy, deletion or import leaves it as it was.
std::array<int32_t, 41>& SongListCounts();
// Counts the songs of every list of the working database in one query on a connection of its
// own. A failure keeps the counts as they were; a missing file is told as GetDatabasePath
// tells it.
void CountSonglistItem();

}  // namespace tb
