#include "songdb/song_record_insertion.h"

#include <sqlite3.h>

#include <cstdint>
#include <vector>

#include "core/cp1252.h"
#include "core/file_helpers.h"
#include "platform/dao/database.h"
#include "songdb/midi_file_info.h"
#include "songdb/song_file_info.h"
#include "songdb/web_video_link.h"

namespace tb {
namespace {

using E = SongFileInfoRecord;
using Columns = std::vector<std::pair<std::string, dao::Value>>;

// The ID after this thread's last row, while nothing else has changed a row through that
// connection inside the same transaction: an import's rows then skip the largest ID's query.
// The insert checks the ID it got in any case.
struct LastSongInsert {
  sqlite3* connection = nullptr;
  int64_t changes = 0;
  int64_t nextId = 0;
};
thread_local LastSongInsert lastInsert;

dao::Value NextSongId(dao::Database& db) {
  sqlite3* connection = db.Handle();
  if (lastInsert.connection == connection && db.InTransaction() && lastInsert.changes == sqlite3_total_changes64(connection)) {
    return dao::Value(lastInsert.nextId);
  }
  return db.Scalar("SELECT ifnull(max(ID), 0) + 1 FROM Songs");  // a real past the largest
}

// One insert of the named columns and, unless they hold it, its Ordine ID x 10, or neither:
// a row never lacks its order. The insert's text is written into one buffer kept for the
// thread, and the values are moved, not copied: an import runs this for every row.
int64_t InsertRow(dao::Database& db, Columns columns) {
  thread_local std::string sql;
  sql.assign("INSERT INTO Songs (");
  bool ordered = false;
  std::vector<dao::Value> values;
  values.reserve(columns.size() + 1);
  for (auto& [name, value] : columns) {
    ordered = ordered || name == "Ordine";
    if (!values.empty()) sql += ',';
    sql += name;
    values.push_back(std::move(value));
  }
  if (!ordered) sql += ",Ordine";
  sql += ") VALUES (?";
  for (size_t i = ordered ? 1 : 0; i < values.size(); ++i) sql += ",?";
  sql += ')';
  if (ordered) return db.Scalar(sql + " RETURNING ID", values).AsLong();
  // The order is written with the row where the new ID is the next one, as it is but for a
  // table that reached the largest ID; otherwise it is set once the ID is known. The ID is
  // asked of the connection: a RETURNING clause costs a table of its own each time.
  const dao::Value next = NextSongId(db);
  values.emplace_back(next.AsDouble() * 10);
  db.Execute(sql, values);
  const int64_t id = sqlite3_last_insert_rowid(db.Handle());
  if (next.IsInteger() && next.AsLong() == id) {
    if (id < INT64_MAX) lastInsert = {db.Handle(), sqlite3_total_changes64(db.Handle()), id + 1};
    return id;
  }
  try {
    db.Execute("UPDATE Songs SET Ordine = ?1 WHERE ID = ?2", {dao::Value(double(id) * 10), dao::Value(id)});
  } catch (...) {
    // No row stays without its order.
    db.Execute("DELETE FROM Songs WHERE ID = ?1", {dao::Value(id)});
    throw;
  }
  return id;
}

dao::Value Number(const std::string& digits) {
  return digits.empty() ? dao::Value() : dao::Value(static_cast<int64_t>(std::stoll(digits)));
}

bool IsOneOf(const std::string& type, std::initializer_list<const char*> types) {
  for (const char* t : types) {
    if (type == t) return true;
  }
  return false;
}

}  // namespace

namespace {

// The row of the classified file (SongFileInfo()). With nullForMissing a missing tempo or author
// is a Null of its own, as it is left out where the table gives those columns no default: the
// rows of one kind of file then name the same columns.
Columns ImportedColumns(const std::string& path, const std::string& fileName, const ImportRecordOptions& options,
                        bool nullForMissing) {
  SongFileInfoRecord& info = SongFileInfo();
  if (SkipMidiTags(info[E::kTitle]) || options.titleFromFileName) {
    info[E::kTitle] = fileName.substr(0, fileName.size() - std::min<size_t>(fileName.size(), 4));
  }
  const std::string& type = info[E::kType];
  const bool link = type == "YTB";
  Columns c;
  c.reserve(14);
  c.emplace_back("SongList", dao::Value(int64_t{options.targetList}));
  c.emplace_back("File", dao::Value(Utf8Left(link ? ReadYoutubeLink(path) : path, 255)));
  c.emplace_back("Title", dao::Value(Utf8Left(info[E::kTitle], 255)));
  c.emplace_back("Interpreter", dao::Value(options.interpreterFromFolder ? GetFolderName(Utf8Left(path, 255), false)
                                                                         : Utf8Left(info[E::kInterpreter], 255)));
  const bool karaoke = info[E::kKaraoke].rfind("Y", 0) == 0;
  c.emplace_back("Karaoke", dao::Value((karaoke ? "K," : "") + info[E::kExtras]));
  if (IsOneOf(type, {"MID", "KAR"})) c.emplace_back("ChOff", dao::Value(options.mutedChannels));
  if (!info[E::kTempo].empty() || nullForMissing) c.emplace_back("Tempo", Number(info[E::kTempo]));
  if (!info[E::kAuthor].empty()) {
    c.emplace_back("Author", dao::Value(Utf8Left(info[E::kAuthor], 255)));
  } else if (nullForMissing) {
    c.emplace_back("Author", dao::Value());
  }
  if (link) c.emplace_back("Extra1", dao::Value::Blob(Utf8ToCp1252(ReadYoutubeSongInfo(path, 4))));
  if (IsOneOf(type, {"MID", "KAR", "MP3"})) c.emplace_back("Extra1", dao::Value::Blob(Utf8ToCp1252(info.key)));
  if (type == "TMT") c.emplace_back("Extra2", dao::Value(int64_t{info.multitrackValue}));
  c.emplace_back("Type", dao::Value(type));
  if (IsOneOf(type, {"MID", "KAR", "MGV"})) c.emplace_back("TempoP", Number(info[E::kTempo]));
  c.emplace_back("Extra3", dao::Value(info[E::kGenre]));
  return c;
}

}  // namespace

int64_t AddImportedSongRecord(dao::Database& db, const std::string& path, const std::string& fileName,
                              const ImportRecordOptions& options) {
  return InsertRow(db, ImportedColumns(path, fileName, options, false));
}

ImportedSongRows::ImportedSongRows(dao::Database& db, int64_t& written)
    : db_(db),
      written_(written),
      nullForMissing_(db.Scalar("SELECT count(*) FROM pragma_table_info('Songs') "
                                "WHERE lower(name) IN ('tempo', 'author') AND dflt_value IS NULL")
                          .AsLong() == 2),
      triggers_(db.Scalar("SELECT (SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'Songs' "
                          "COLLATE NOCASE) + (SELECT count(*) FROM sqlite_temp_master WHERE type = 'trigger' AND "
                          "tbl_name = 'Songs' COLLATE NOCASE)")
                    .AsLong() > 0) {}

void ImportedSongRows::Add(const std::string& path, const std::string& fileName, const ImportRecordOptions& options) {
  Columns row = ImportedColumns(path, fileName, options, nullForMissing_);
  const bool sameColumns = !held_.empty() && std::equal(row.begin(), row.end(), held_.front().begin(), held_.front().end(),
                                                        [](const auto& a, const auto& b) { return a.first == b.first; });
  if (!held_.empty() && !sameColumns) Flush();
  held_.push_back(std::move(row));
  if (held_.size() == kRowsPerInsert) Flush();
}

void ImportedSongRows::Flush() {
  std::vector<Columns> rows;
  rows.swap(held_);  // a row that fails ends the run: those after it are not written
  // Runs of fewer rows go in halves: an insert of each size is prepared once.
  for (size_t at = 0, n = kRowsPerInsert; at < rows.size(); at += n) {
    while (n > rows.size() - at) n /= 2;
    Write(rows.begin() + std::ptrdiff_t(at), rows.begin() + std::ptrdiff_t(at + n));
  }
}

void ImportedSongRows::Write(std::vector<Columns>::iterator first, std::vector<Columns>::iterator last) {
  const auto oneByOne = [&] {
    for (auto row = first; row != last; ++row) {
      InsertRow(db_, std::move(*row));
      ++written_;
    }
  };
  const auto n = int64_t(last - first);
  if (n == 1 || triggers_) return oneByOne();
  // Without triggers that add rows of their own, the rows get the IDs past the largest, one
  // after the other: their order is written with them. The largest is read afresh, as another
  // connection may have added a row since this one's last.
  const dao::Value next = db_.Scalar("SELECT ifnull(max(ID), 0) + 1 FROM Songs");
  if (!next.IsInteger() || next.AsLong() > INT64_MAX - n) return oneByOne();
  thread_local std::string sql;
  sql.assign("INSERT INTO Songs (");
  for (const auto& column : *first) sql += column.first + ",";
  sql += "Ordine) VALUES ";
  std::vector<dao::Value> values;
  values.reserve(size_t(n) * (first->size() + 1));
  for (auto row = first; row != last; ++row) {
    sql += row == first ? "(" : ",(";
    for (auto& column : *row) {
      sql += "?,";
      values.push_back(column.second);
    }
    sql += "?)";
    values.emplace_back(double(next.AsLong() + (row - first)) * 10);
  }
  try {
    db_.Execute(sql, values);
  } catch (const dao::DaoError&) {
    // The statement was taken back: one by one, the rows before the one that fails stay.
    if (!db_.InTransaction()) throw;
    return oneByOne();
  }
  written_ += n;
  const int64_t lastId = sqlite3_last_insert_rowid(db_.Handle());
  if (lastId == next.AsLong() + n - 1) {
    lastInsert = {db_.Handle(), sqlite3_total_changes64(db_.Handle()), lastId + 1};
    return;
  }
  // The table gave IDs of its own (one that counts on past deleted rows): the order follows
  // them, or the rows go, as none stays without its order.
  const std::vector<dao::Value> range{dao::Value(lastId - n + 1), dao::Value(lastId)};
  try {
    db_.Execute("UPDATE Songs SET Ordine = ID * 10.0 WHERE ID BETWEEN ?1 AND ?2", range);
  } catch (...) {
    db_.Execute("DELETE FROM Songs WHERE ID BETWEEN ?1 AND ?2", range);
    written_ -= n;
    throw;
  }
}

int64_t AddSongRecordFromTags(dao::Database& db, int targetList, const std::string& link, const std::string& title,
                              const std::string& artist, const std::string& author, const std::string& key) {
  SongFileInfo()[E::kTitle] = title;
  return InsertRow(db, {{"SongList", dao::Value(int64_t{targetList})},
                        {"File", dao::Value(Utf8Left(link, 255))},
                        {"Title", dao::Value(Utf8Left(title, 255))},
                        {"Author", dao::Value(author)},
                        {"Karaoke", dao::Value("K")},
                        {"ChOff", dao::Value("")},
                        {"Interpreter", dao::Value(artist)},
                        {"Extra1", dao::Value::Blob(Utf8ToCp1252(key))},
                        {"Type", dao::Value("YTB")}});
}

int64_t AddDataRow(dao::Database& db, const SongDataRow& row) {
  std::vector<std::pair<std::string, dao::Value>> c = {
      {"SongList", dao::Value(row.SongList)}, {"File", dao::Value(row.File)},
      {"Title", dao::Value(row.Title)},       {"Interpreter", dao::Value(row.Interpreter)},
      {"Author", dao::Value(row.Author)},     {"Karaoke", dao::Value(row.Karaoke == "Y" ? "K" : "")},
      {"Type", dao::Value(row.Type)},         {"ChOff", dao::Value(row.ChOff)},
      {"Transpose", dao::Value(row.Transpose)}};
  for (const auto& [name, bytes] : {std::pair{"TrackPCG", &row.TrackPCG}, {"trackBANK", &row.TrackBANK},
                                    {"TrackVol", &row.TrackVol}, {"TrackRev", &row.TrackRev},
                                    {"TrackCho", &row.TrackCho}, {"TrackMDL", &row.TrackMDL}}) {
    if (!bytes->empty()) c.emplace_back(name, dao::Value::Blob(*bytes));
  }
  if (row.Volume != 100) c.emplace_back("Volume", dao::Value(row.Volume));
  if (row.Tempo > 0) c.emplace_back("Tempo", dao::Value(row.Tempo));
  if (row.TempoP > 0) c.emplace_back("TempoP", dao::Value(row.TempoP));
  // The row keeps the order it had where it came from.
  c.emplace_back("Ordine", dao::Value(double(row.Ordine)));
  return InsertRow(db, std::move(c));
}

}  // namespace tb
