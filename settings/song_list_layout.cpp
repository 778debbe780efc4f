/*
 * Holds the one shared shape of the song grid and answers fixed layout questions: which positions
 * take two lines, how many columns the band needs and what the sort orders are called.
 */
#include "settings/song_list_layout.h"

#include "core/program_reset.h"

#include <cmath>

namespace tb {

SongGridShape& SongGrid() {
  static SongGridShape shape;
  return shape;
}
const ProgramStateReset kSongGridReset("SongGrid", [] { SongGrid().reset(); });

bool IsTwoLineLayout(uint8_t songListInterprPos) {
  switch (songListInterprPos) {
    case 2: case 3: case 6: case 7: case 10: case 11: case 12: case 13: case 14: case 15:
      return true;
    default:
      return false;
  }
}

std::optional<int32_t> BandColumnCount(int32_t rowsPerColumn) {
  // Dividing by 0 would give infinity, which has no defined conversion to int32_t. For 7 rows,
  // 17142.86 + 2 rounds to 17145.
  if (rowsPerColumn == 0) return std::nullopt;
  // Halves go to the even neighbour, as every conversion to a whole number here does.
  return static_cast<int32_t>(std::nearbyint(double(kSongGridMaxEntries) / rowsPerColumn + 2));
}

const std::array<const char*, 19>& SortOrderNames() {
  // Codes start at 1 and the array at 0, so code n is entry n - 1.
  static constexpr std::array<const char*, 19> kNames{
      "ID",           "TITLE",        "INTERPRETER",       "AUTHOR",           "TYPE,ID",
      "TYPE,TITLE",   "TYPE,INTERPRETER", "TYPE,AUTHOR",   "INTERPRETER,TITLE", "AUTHOR,TITLE",
      "CUSTOM_ORDER", "TEMPO,TITLE",  "ID DESC",           "TITLE DESC",       "CUSTOM_ORDER DESC",
      "TEMPO DESC,TITLE", "GENRE_NOTES", "GENRE_NOTES,TITLE", "TYPE,GENRE_NOTES"};
  return kNames;
}

}  // namespace tb
