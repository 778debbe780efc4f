#include "songdb/set_list_moves.h"

#include "core/program_reset.h"
#include "platform/dao/database.h"
#include "songdb/database_path.h"

namespace tb {

std::array<int32_t, 41>& SongListCounts() {
  static std::array<int32_t, 41> counts{};
  return counts;
}
const ProgramStateReset kSongListCountsReset("SongListCounts", [] { SongListCounts() = {}; });

void CountSonglistItem() {
  const std::string path = GetDatabasePath(false);
  try {
    std::array<int32_t, 41> counts{};
    dao::Database::Open(path)->ForEachRow(
        "SELECT SongList, count(ID) FROM Songs WHERE SongList BETWEEN 0 AND 40 GROUP BY SongList", {},
        [&](const dao::RowView& row) {
          counts[size_t(row.Long(0))] = int32_t(row.Long(1));
          return true;
        });
    SongListCounts() = counts;
  } catch (const dao::DaoError&) {
    // The counts stay as they were.
  }
}

}  // namespace tb
