#include "songdb/song_search_index.h"

#include <malloc.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/dao/database.h"
#include "platform/dao/text_fold.h"

namespace tb {
namespace {

constexpr const char* kAlias = "tbsearch";
constexpr int64_t kFormat = 2;
// Each field its own FTS5 table: a phrase is then looked up in that field's trigrams alone,
// which a table of three columns filtered to one takes twice as long to do.
constexpr const char* kFields[] = {"Title", "Interpreter", "Author"};
constexpr const char* kSongTexts = "SELECT ID, Title, Interpreter, Author FROM Songs";
// More changed rows than this (an import, a list emptied) are compared on the index's thread.
constexpr size_t kChangesTakenInAtOnce = 2000;

using FileId = std::pair<dev_t, ino_t>;

std::optional<FileId> FileIdentity(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileId{st.st_dev, st.st_ino};
}

std::string Canonical(const std::string& path) {
  std::error_code ec;
  std::string c = std::filesystem::weakly_canonical(path, ec).string();
  return ec ? path : c;
}

// Bytes that are not UTF-8 become U+FFFD, so that the tokenizer never joins them to a
// neighbouring character.
std::string ValidUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const size_t len = b < 0x80 ? 1 : b >= 0xC2 && b < 0xE0 ? 2 : b >= 0xE0 && b < 0xF0 ? 3 : b >= 0xF0 && b < 0xF5 ? 4 : 0;
    bool ok = len > 0 && i + len <= s.size();
    for (size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    if (ok) {
      out.append(s.substr(i, len));
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}


size_t CodePoints(std::string_view s) {
  size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// A song's three texts as stored, a missing one apart from an empty one: held apart from the
// statement that read them, so that the songs file is not held while they are indexed.
struct SongTexts {
  int64_t id = 0;
  std::optional<std::string> texts[3];
  size_t Bytes() const {
    size_t n = 0;
    for (const auto& t : texts) n += t ? t->size() : 0;
    return n;
  }
};

SongTexts ReadSongTexts(const dao::RowView& row) {
  SongTexts song{row.Long(0), {}};
  for (int k = 0; k < 3; ++k) {
    if (!row.IsNull(k + 1)) song.texts[k] = std::string(row.Text(k + 1));
  }
  return song;
}

int64_t TextsHash(const SongTexts& song) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](unsigned char c) { h = (h ^ c) * 1099511628211ull; };
  for (const auto& text : song.texts) {
    if (!text) mix(0x1E);
    for (char c : text.value_or(std::string())) mix(static_cast<unsigned char>(c));
    mix(0x1F);
  }
  return static_cast<int64_t>(h);
}

// The FTS5 table of one field's texts.
std::string TextTable(std::string_view field) { return std::string("Search") + std::string(field); }

void CreateTables(dao::Database& idx) {
  std::string script = "CREATE TABLE IF NOT EXISTS Meta (Name TEXT PRIMARY KEY, Value);"
                       "CREATE TABLE IF NOT EXISTS RowHash (ID INTEGER PRIMARY KEY, Hash INTEGER);";
  for (const char* field : kFields)
    script += "CREATE VIRTUAL TABLE IF NOT EXISTS " + TextTable(field) + " USING fts5(Text, tokenize = 'trigram case_sensitive 1');";
  idx.ExecuteScript(script);
}

void DropTables(dao::Database& idx) {
  std::string script = "DROP TABLE RowHash;";
  for (const char* field : kFields) script += "DROP TABLE " + TextTable(field) + ";";
  idx.ExecuteScript(script);
}

std::shared_ptr<dao::Database> CreateIndexFile(const std::string& path) {
  auto idx = dao::Database::Create(path);
  idx->ExecuteScript("PRAGMA journal_mode = WAL");
  CreateTables(*idx);
  idx->Execute("INSERT OR REPLACE INTO Meta VALUES ('format', ?1)", {dao::Value(kFormat)});
  return idx;
}

void RemoveIndexFile(const std::string& path) {
  std::error_code ec;
  for (const char* tail : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path + tail, ec);
}

// The index file as this program writes it; a damaged file or another format is made anew.
std::shared_ptr<dao::Database> OpenIndexFile(const std::string& path) {
  if (!std::filesystem::exists(path)) return CreateIndexFile(path);
  try {
    auto idx = dao::Database::Open(path);
    bool whole = idx->TableExists("Meta") && idx->Scalar("SELECT Value FROM Meta WHERE Name = 'format'").AsLong() == kFormat &&
                 idx->TableExists("RowHash");
    for (const char* field : kFields) whole = whole && idx->TableExists(TextTable(field));
    if (whole) {
      idx->ExecuteScript("PRAGMA journal_mode = WAL");
      return idx;
    }
  } catch (const dao::DaoError&) {
  }
  RemoveIndexFile(path);
  return CreateIndexFile(path);
}

// One song's texts into the index, replacing what it held when known.
void PutSong(dao::Database& idx, const SongTexts& song, bool known) {
  const dao::Value id(song.id);
  for (int k = 0; k < 3; ++k) {
    const std::string table = TextTable(kFields[k]);
    if (known) idx.Execute("DELETE FROM " + table + " WHERE rowid = ?1", {id});
    idx.Execute("INSERT INTO " + table + " (rowid, Text) VALUES (?1, ?2)", {id, SongSearchText(song.texts[k].value_or(std::string()))});
  }
  idx.Execute("INSERT OR REPLACE INTO RowHash (ID, Hash) VALUES (?1, ?2)", {id, dao::Value(TextsHash(song))});
}

// The songs in the order of their IDs, read a batch at a time and each batch handed over once
// its read has ended: indexing long texts takes seconds, and a write to the songs file (an
// edit in the window, the grid's own index) then waits for one batch's read, not for them.
constexpr size_t kBatchRows = 500;
constexpr size_t kBatchBytes = 4 << 20;

void ForEachSongInBatches(dao::Database& songs, const std::atomic<bool>& stop,
                          const std::function<void(const SongTexts&)>& visit) {
  int64_t after = std::numeric_limits<int64_t>::min();
  while (!stop) {
    std::vector<SongTexts> batch;
    size_t bytes = 0;
    songs.ForEachRow(std::string(kSongTexts) + " WHERE ID > ?1 ORDER BY ID", {dao::Value(after)}, [&](const dao::RowView& row) {
      batch.push_back(ReadSongTexts(row));
      bytes += batch.back().Bytes();
      return batch.size() < kBatchRows && bytes < kBatchBytes;
    });
    if (batch.empty()) return;
    after = batch.back().id;
    for (const SongTexts& song : batch) {
      if (stop) return;
      visit(song);
    }
  }
}

void RemoveSong(dao::Database& idx, int64_t id) {
  for (const char* field : kFields) idx.Execute("DELETE FROM " + TextTable(field) + " WHERE rowid = ?1", {dao::Value(id)});
  idx.Execute("DELETE FROM RowHash WHERE ID = ?1", {dao::Value(id)});
}

struct IndexState {
  std::mutex mutex;
  std::condition_variable idle;
  std::thread worker;
  std::atomic<bool> stop{false};
  bool running = false;
  bool current = false;
  bool failed = false;  // the last bringing up to date of this file failed: not tried again
  std::string databasePath;  // canonical
  std::string indexPath;
  FileId file{};
  std::shared_ptr<dao::Database> writer;  // takes in the changes, on the searching thread
  std::string searchedName, searchedCanonical;  // the last searching connection's path

  // The listener's share, apart so that a writer never waits for a search.
  std::mutex dirtyMutex;
  std::string listenedPath;
  std::unordered_set<int64_t> dirty;
  bool listening = false;

  ~IndexState() {
    stop = true;
    if (worker.joinable()) worker.join();
  }
};

IndexState& State() {
  static IndexState s;
  return s;
}

// The whole comparison of the songs with the index; false when stopped or failed. When most
// rows differ the index is made anew: one insert a row costs less than a delete and an insert.
bool BringUpToDate(const std::string& databasePath, const std::string& indexPath, const std::atomic<bool>& stop) {
  std::shared_ptr<dao::Database> idx;
  try {
    auto songs = dao::Database::Open(databasePath, true);
    idx = OpenIndexFile(indexPath);
    std::unordered_map<int64_t, int64_t> known;
    idx->ForEachRow("SELECT ID, Hash FROM RowHash", {}, [&](const dao::RowView& r) {
      known.emplace(r.Long(0), r.Long(1));
      return true;
    });
    idx->ExecuteScript("BEGIN");
    std::unordered_map<int64_t, bool> changed;  // by ID: the index holds an older text
    size_t rows = 0;
    songs->ForEachRow(kSongTexts, {}, [&](const dao::RowView& row) {
      ++rows;
      const auto it = known.find(row.Long(0));
      if (it == known.end()) {
        changed.emplace(row.Long(0), false);
      } else {
        if (it->second != TextsHash(ReadSongTexts(row))) changed.emplace(row.Long(0), true);
        known.erase(it);
      }
      return !stop;
    });
    // A pass cut short by a stop saw only part of the songs: the rest would look removed, and
    // the index would be dropped for nothing.
    if (stop) {
      idx->ExecuteScript("ROLLBACK");
      return false;
    }
    const bool anew = changed.size() + known.size() > rows / 2 + 100;
    if (anew) {
      DropTables(*idx);
      CreateTables(*idx);
    }
    if (!stop && (anew || !changed.empty())) {
      ForEachSongInBatches(*songs, stop, [&](const SongTexts& song) {
        const auto it = anew ? changed.end() : changed.find(song.id);
        if (anew || it != changed.end()) PutSong(*idx, song, !anew && it->second);
      });
    }
    if (stop) {
      idx->ExecuteScript("ROLLBACK");
      return false;
    }
    if (anew) {
      // The segments of a table written row by row merged into one: a search then reads one
      // list of each trigram.
      for (const char* field : kFields) {
        const std::string table = TextTable(field);
        idx->ExecuteScript("INSERT INTO " + table + " (" + table + ") VALUES ('optimize')");
      }
    } else {
      for (const auto& [id, hash] : known) RemoveSong(*idx, id);
    }
    idx->ExecuteScript("COMMIT");
    return true;
  } catch (const std::exception&) {
    if (idx && idx->InTransaction()) {
      try {
        idx->ExecuteScript("ROLLBACK");
      } catch (const std::exception&) {
      }
    }
    return false;
  }
}

void Listen(IndexState& s) {
  if (s.listening) return;
  s.listening = true;
  dao::ListenToRowChanges("Songs", [](const std::string& path, const std::vector<int64_t>& ids) {
    IndexState& st = State();
    std::lock_guard<std::mutex> lock(st.dirtyMutex);
    if (path == st.listenedPath) st.dirty.insert(ids.begin(), ids.end());
  });
}

// Under s.mutex: a bringing up to date of the database file, unless one runs.
void StartLocked(IndexState& s, std::string canonicalPath) {
  if (s.running) return;
  if (s.worker.joinable()) s.worker.join();
  const std::optional<FileId> file = FileIdentity(canonicalPath);
  if (!file) return;
  {
    std::lock_guard<std::mutex> lock(s.dirtyMutex);
    Listen(s);
    s.listenedPath = canonicalPath;
    s.dirty.clear();  // the comparison sees every change committed so far
  }
  s.running = true;
  s.current = false;
  s.failed = false;
  s.writer.reset();
  s.stop = false;
  s.databasePath = canonicalPath;
  s.indexPath = SongSearchIndexPath(canonicalPath);
  s.file = *file;
  s.worker = std::thread([&s, db = s.databasePath, index = s.indexPath] {
    const bool ok = BringUpToDate(db, index, s.stop);
    // The comparison's tables of 100,000 rows were freed into this thread's own heap, which
    // would keep them: they go back to the system.
    ::malloc_trim(0);
    std::lock_guard<std::mutex> lock(s.mutex);
    s.running = false;
    s.current = ok;
    s.failed = !ok && !s.stop;
    s.idle.notify_all();
  });
}

// Under s.mutex: the changes committed since the last search into the index, read from db.
bool TakeInChanges(IndexState& s, dao::Database& db) {
  std::vector<int64_t> ids;
  {
    std::lock_guard<std::mutex> lock(s.dirtyMutex);
    ids.assign(s.dirty.begin(), s.dirty.end());
    s.dirty.clear();
  }
  if (ids.empty()) return true;
  try {
    if (!s.writer) s.writer = OpenIndexFile(s.indexPath);
    dao::Database& idx = *s.writer;
    idx.ExecuteScript("BEGIN");
    for (const int64_t id : ids) {
      std::optional<SongTexts> song;
      db.ForEachRow(std::string(kSongTexts) + " WHERE ID = ?1", {dao::Value(id)}, [&](const dao::RowView& row) {
        song = ReadSongTexts(row);
        return false;
      });
      if (song) PutSong(idx, *song, true);
      else RemoveSong(idx, id);
    }
    idx.ExecuteScript("COMMIT");
    return true;
  } catch (const std::exception&) {
    if (s.writer && s.writer->InTransaction()) {
      try {
        s.writer->ExecuteScript("ROLLBACK");
      } catch (const std::exception&) {
      }
    }
    std::lock_guard<std::mutex> lock(s.dirtyMutex);
    s.dirty.insert(ids.begin(), ids.end());
    return false;
  }
}

std::string QuotedPhrase(const std::string& run) {
  std::string q = "\"";
  for (char c : run) {
    q.push_back(c);
    if (c == '"') q.push_back('"');
  }
  return q + "\"";
}

}  // namespace

std::string SongSearchText(std::string_view value) { return ValidUtf8(dao::FoldText(value)); }

std::string SongSearchMatch(std::string_view likePattern, char escape) {
  std::string match;
  for (const std::string& run : FoldedLiteralRuns(likePattern, escape)) {
    if (!match.empty()) match += " AND ";
    match += QuotedPhrase(run);
  }
  return match;
}

std::string SongSearchCandidates::Sql(std::string_view mark) const {
  const std::string table = TextTable(field);
  return "ID IN (SELECT rowid FROM " + std::string(kAlias) + "." + table + " WHERE " + table + " MATCH " +
         std::string(mark) + ")";
}

std::string SongSearchIndexPath(const std::string& databasePath) { return databasePath + ".tbsearch"; }

void StartSongSearchIndex(const std::string& databasePath) {
  IndexState& s = State();
  const std::string path = Canonical(databasePath);
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.current && s.databasePath == path && FileIdentity(path) == s.file) return;
  StartLocked(s, path);
}

bool WaitForSongSearchIndex() {
  IndexState& s = State();
  std::unique_lock<std::mutex> lock(s.mutex);
  s.idle.wait(lock, [&] { return !s.running; });
  return s.current;
}

void StopSongSearchIndex() {
  IndexState& s = State();
  std::unique_lock<std::mutex> lock(s.mutex);
  s.stop = true;
  s.idle.wait(lock, [&] { return !s.running; });
  if (s.worker.joinable()) s.worker.join();
  s.current = false;
  s.writer.reset();
  s.databasePath.clear();
  std::lock_guard<std::mutex> dirtyLock(s.dirtyMutex);
  s.listenedPath.clear();
  s.dirty.clear();
}

std::vector<std::string> FoldedLiteralRuns(std::string_view likePattern, char escape) {
  std::vector<std::string> runs;
  std::string run;
  auto endRun = [&] {
    std::string folded = ValidUtf8(dao::FoldText(run));
    if (CodePoints(folded) >= 3) runs.push_back(std::move(folded));
    run.clear();
  };
  for (size_t i = 0; i < likePattern.size(); ++i) {
    char c = likePattern[i];
    const bool escaped = c == escape && i + 1 < likePattern.size();
    if (escaped) c = likePattern[++i];
    // No FTS5 phrase holds a NUL: the pieces either side of one are runs of their own.
    if ((!escaped && (c == '%' || c == '_')) || c == '\0') {
      endRun();
    } else {
      run.push_back(c);
    }
  }
  endRun();
  return runs;
}

std::optional<SongSearchCandidates> SongSearchCondition(dao::Database& db, std::string_view column,
                                                        std::string_view likePattern, char escape) {
  SongSearchCandidates c;
  for (const char* f : kFields) {
    if (column.size() == std::string_view(f).size() &&
        sqlite3_strnicmp(column.data(), f, static_cast<int>(column.size())) == 0) {
      c.field = f;
    }
  }
  if (c.field.empty() || !db.IsOpen() || db.InTransaction()) return std::nullopt;
  c.match = SongSearchMatch(likePattern, escape);
  if (c.match.empty()) return std::nullopt;

  IndexState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.running || s.databasePath.empty()) return std::nullopt;
  const std::optional<FileId> file = FileIdentity(s.databasePath);
  if (file == s.file && s.failed) return std::nullopt;
  if (file != s.file || !s.current) {
    // Another file at the path (restored, chosen): compared afresh, LIKE alone meanwhile.
    StartLocked(s, s.databasePath);
    return std::nullopt;
  }
  // A search's connection is mostly the last one's: its path is made canonical once.
  if (db.Name() != s.searchedName) {
    s.searchedName = db.Name();
    s.searchedCanonical = Canonical(db.Name());
  }
  if (s.searchedCanonical != s.databasePath) return std::nullopt;
  try {
    if (!sqlite3_db_filename(db.Handle(), kAlias)) {
      db.Execute(std::string("ATTACH DATABASE ?1 AS ") + kAlias, {dao::Value(s.indexPath)});
    }
  } catch (const dao::DaoError&) {
    return std::nullopt;
  }
  bool many = false;
  {
    std::lock_guard<std::mutex> dirtyLock(s.dirtyMutex);
    many = s.dirty.size() > kChangesTakenInAtOnce;
  }
  if (many) {
    StartLocked(s, s.databasePath);
    return std::nullopt;
  }
  if (!TakeInChanges(s, db)) return std::nullopt;
  return c;
}

}  // namespace tb
