// The rows of an older version's song tables as the import takes them over: any cell texts,
// in the 4.x positional table, the 5.0 table by name or the 5.5 copy by name, go into a song
// database or are refused with a database error, never a fault; the import adds at most one
// song per row.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/dao/database.h"
#include "platform/dao/jet_reader.h"
#include "songdb/old_database_import.h"
#include "songdb/song_tables.h"

namespace {

const char* const kNamedColumns[] = {"ID", "SongList", "Title", "File", "Karaoke", "Type", "Tempo", "TempoP",
                                     "Transpose", "Interpreter", "Author", "Ordine", "ChOff", "Locatori"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("target.tdb");
  static std::shared_ptr<tb::dao::Database> db = [] {
    tb::CreateSongDatabase(path);
    return tb::dao::Database::Open(path);
  }();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const uint8_t mode = tb::fuzz::Take<uint8_t>(input) % 3;
  tb::dao::JetTable table;
  table.textBytes = mode == 0;
  const size_t width = mode == 0 ? 22 : 1 + tb::fuzz::Take<uint8_t>(input) % std::size(kNamedColumns);
  if (mode == 0) {
    table.columns.resize(width);
  } else {
    table.columns.assign(std::begin(kNamedColumns), std::begin(kNamedColumns) + width);
  }
  while (!input.empty() && table.rows.size() < 16) {
    std::vector<std::string> row;
    for (size_t c = 0; c < width && !input.empty(); ++c) row.emplace_back(tb::fuzz::TakeUntilNul(input));
    table.rows.push_back(std::move(row));
  }
  db->Execute("DELETE FROM Songs");
  try {
    if (mode == 0) tb::ImportTblSongs(*db, table, false);
    if (mode == 1) tb::ImportOldSongsTable(*db, table);
    if (mode == 2) tb::CopyRowsByName(*db, "Songs", table, true);
  } catch (const tb::dao::DaoError&) {
    return 0;
  }
  TB_FUZZ_CHECK(db->Scalar("SELECT count(*) FROM Songs").AsDouble() <= double(table.rows.size()));
  return 0;
}
