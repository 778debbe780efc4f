#pragma once
#include <array>
#include <cstdint>
#include <optional>

namespace tb {

// How the song list spreads over the main window's grid, as the song-list layout last worked
// it out; the song list panel fills the grid by it.
struct SongGridShape {
  int32_t SongGridColumnCount = 0;    // grid columns the list is spread over
  int32_t SongGridRowsPerColumn = 0;  // entries per column; 120000 puts everything in one
  int32_t SongGridRowHeight = 0;      // twips, the height of every grid row

  void reset() { *this = SongGridShape{}; }
};

SongGridShape& SongGrid();  // the one instance

// A list never holds more entries than this; one column of this many holds them all.
inline constexpr int32_t kSongGridMaxEntries = 120000;

// "SongListInterprPos" values that show the interpreter on a second line of the cell.
bool IsTwoLineLayout(uint8_t songListInterprPos);

// Columns of the bottom band for rowsPerColumn rows each (two spare), to the nearest whole
// number; none for 0 rows, which the options window never stores.
std::optional<int32_t> BandColumnCount(int32_t rowsPerColumn);

// The names of sort-order codes 1 to 19, as the windows list them.
const std::array<const char*, 19>& SortOrderNames();

}  // namespace tb
