#pragma once
// For tests only: what the song grid lists.
#include <string>
#include <vector>

#include "songs/song_grid.h"

namespace tb::testing {

// The titles of the grid's entries in list order, up to the first blank one.
inline std::vector<std::string> ListedTitles() {
  std::vector<std::string> titles;
  const SongGridModel& grid = FilesGrid();
  for (int c = 0; c < grid.Cols(); ++c) {
    for (int r = 0; r < grid.Rows(); ++r) {
      const FileEntry& e = SongLists().GridEntries.At(r, c);
      if (e.Title.empty()) return titles;
      titles.push_back(e.Title);
    }
  }
  return titles;
}

}  // namespace tb::testing
