#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "songdb/database_path.h"
#include "songs/song_grid.h"

namespace tb {

// One song of the set lists held in memory.
struct PushedEntry {
  FileEntry entry;  // KeyNumber stays 0
  bool IsFavourite = false;
};

// The set lists 1 to 40 (10 stays empty) as the last pre-load read them.
struct PushedListStore {
  std::array<std::vector<PushedEntry>, 41> PushedLists;
  std::array<int32_t, 41> PushedListCount{};
  void reset() { *this = PushedListStore{}; }
};
PushedListStore& PushedSongLists();  // the one instance

// BrowseW.AggiornaFilesDaDB_ALL: set list `list` from the database into memory; the grid is
// not touched. std::out_of_range for a list above 40; 0 and 10 read nothing.
void AggiornaFilesDaDB_ALL(uint8_t list);
// BrowseW.AggiornaFilesPushed: the grid from memory, a set list (1 to 40) or all of them one
// after the other (43). An empty list leaves the grid as it was and sets ListEmptyFlag.
void AggiornaFilesPushed(uint8_t slot);

// The pre-load's link: the memory side is here, the window side in the main window.
class SongListPreloader : public SongListPreloadLink {
 public:
  void ResizePreloadedLists(int64_t entries) override;
  void LoadListFromDatabase(int list) override;
};

}  // namespace tb
