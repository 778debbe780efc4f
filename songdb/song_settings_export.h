#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "songdb/grid_query.h"

namespace tb::dao {
class Database;
}

namespace tb {

// The per-song settings files of the mobile upload: for every song of the filter (empty, or
// " WHERE ..." with its values bound) that has a linked picture, PDF or text file or settings other than the
// defaults, its full record in the TMP folder and the older form in TMP/compat. The number
// of songs written; a row that cannot be written ends the run with the count so far.
int32_t ExportSongDatabaseLinked(dao::Database& db, const dbw::SqlQuery& filter);

// songlists.cfg in the TMP folder: 40 records of 72 bytes, the name of list n in 64
// Windows-1252 bytes filled with spaces, then its Stop and Melody-off flags (-1 set). Its path.
struct SongListConfigEntry {
  std::string name;
  bool stop = false, melodyOff = false;
};
std::string SaveSongListsConfig(const std::array<SongListConfigEntry, 40>& lists);

}  // namespace tb
