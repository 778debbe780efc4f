// Set lists read from the song database's rows: rows of any stored types and any search
// give entries the grid can show, as many as the count statement finds.
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/dao/database.h"
#include "platform/os/special_folders.h"
#include "settings/song_list_layout.h"
#include "songs/set_list_fill.h"
#include "songs/song_grid.h"

namespace {

tb::dao::Database& SongDatabase() {
  static const std::shared_ptr<tb::dao::Database> db = [] {
    auto made = tb::dao::Database::Create(tb::fuzz::ScratchPath("songs.tdb"));
    std::ifstream in(tb::os::ProgramFolder() + "/res/db/schema.sql", std::ios::binary);
    made->ExecuteScript(std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    return made;
  }();
  return *db;
}

// A value of any of SQLite's storage classes, as a performer's older database can hold it.
tb::dao::Value TakeValue(std::string_view& input) {
  switch (tb::fuzz::Take<uint8_t>(input) % 5) {
    case 0: return {};
    case 1: return tb::fuzz::Take<int64_t>(input);
    case 2: return tb::fuzz::Take<double>(input);
    case 3: return tb::fuzz::TakeUntilNul(input);
    default: return tb::dao::Value::Blob(tb::fuzz::TakeUntilNul(input));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  tb::dao::Database& db = SongDatabase();
  db.Execute("DELETE FROM Songs");
  const uint8_t slot = tb::fuzz::Take<uint8_t>(input) % 44;
  const auto second = static_cast<tb::SecondTextField>(tb::fuzz::Take<uint8_t>(input) % 7);
  tb::SetListSearch search;
  search.minimumTempo = tb::fuzz::Take<int8_t>(input);
  search.maximumTempo = tb::fuzz::Take<int8_t>(input);
  for (std::string* text : {&search.interpreter, &search.author, &search.title, &search.id, &search.types,
                            &search.genre, &search.karaoke})
    *text = tb::fuzz::TakeUntilNul(input);
  for (int row = 0; row < 64 && !input.empty(); ++row) {
    std::vector<tb::dao::Value> values;
    for (int column = 0; column < 9; ++column) values.push_back(TakeValue(input));
    try {
      db.Execute("INSERT INTO Songs (SongList, Title, Interpreter, Author, File, Type, Karaoke, Tempo, Extra3) "
                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                 values);
    } catch (const tb::dao::DaoError&) {
      // A value the column's rules refuse: the database holds no such row either.
    }
  }
  std::optional<tb::BoundStatement> st;
  try {
    st = tb::SetListStatement(db, slot, search);
  } catch (const std::invalid_argument&) {
    return 0;
  }
  if (!st) return 0;
  const std::vector<tb::SongRecord> records = tb::ReadSongRecords(db, *st, second);
  TB_FUZZ_CHECK(records.size() <= size_t(tb::kSongGridMaxEntries));
  TB_FUZZ_CHECK(int64_t(records.size()) == db.Scalar(st->countSql, st->params).AsLong());
  for (const tb::SongRecord& r : records) TB_FUZZ_CHECK(!r.entry.Title.empty());
  return 0;
}
