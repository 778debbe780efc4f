#include "platform/dao/database_files.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <regex>
#include <string_view>
#include <vector>

#include "platform/dao/busy_wait.h"
#include "platform/dao/dao_value.h"
#include "platform/dao/database.h"
#include "platform/dao/text_fold.h"
#include "platform/os/files.h"

namespace tb::dao {
namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

[[noreturn]] void FileError(const std::string& what, const std::string& path, int err) {
  if (err == ENOSPC) throw DaoError(kDiskFull, "System resource exceeded (" + path + ").");
  if (err == ENOENT || err == ENOTDIR) throw DaoError(kInvalidPath, "'" + path + "' isn't a valid path.");
  throw DaoError(kNotUpdatable, what + " '" + path + "': " + std::strerror(err));
}

std::string Fold(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The rows of a query as texts (NULL as empty).
std::vector<std::vector<std::string>> Rows(sqlite3* db, const std::string& sql, const std::string& bound = {}) {
  std::vector<std::vector<std::string>> rows;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    throw DaoError(kCannotOpen, sqlite3_errmsg(db));
  }
  if (!bound.empty()) sqlite3_bind_text(st, 1, bound.c_str(), -1, SQLITE_TRANSIENT);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    std::vector<std::string>& row = rows.emplace_back();
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      const unsigned char* text = sqlite3_column_text(st, i);
      row.push_back(text ? reinterpret_cast<const char*>(text) : "");
    }
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) throw DaoError(kCannotOpen, sqlite3_errmsg(db));
  return rows;
}

void Run(sqlite3* db, const std::string& sql) {
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) throw DaoError(kCannotOpen, sqlite3_errmsg(db));
}

// The word CHECK anywhere outside the quotes and comments of a CREATE TABLE text.
bool HasCheckClause(std::string_view sql) {
  for (size_t i = 0; i < sql.size();) {
    const char c = sql[i];
    if (c == '\'' || c == '"' || c == '`' || c == '[') {
      const size_t end = sql.find(c == '[' ? ']' : c, i + 1);
      i = end == std::string_view::npos ? sql.size() : end + 1;
    } else if (sql.substr(i, 2) == "--") {
      const size_t end = sql.find('\n', i);
      i = end == std::string_view::npos ? sql.size() : end + 1;
    } else if (sql.substr(i, 2) == "/*") {
      const size_t end = sql.find("*/", i + 2);
      i = end == std::string_view::npos ? sql.size() : end + 2;
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$') {
      size_t end = i;
      while (end < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[end])) || sql[end] == '_' || sql[end] == '$')) ++end;
      if (end - i == 5 && Fold(sql.substr(i, 5)) == "check") return true;
      i = end;
    } else {
      ++i;
    }
  }
  return false;
}

// A default we keep: a plain literal of a few bytes, such as ours (100, '', FALSE, X'FFFF'),
// which costs nothing to give. An expression (randomblob(200000000)) or a huge literal would
// be stored again in every row we add.
bool IsLiteral(const std::string& text) {
  constexpr size_t kLongest = 1000;  // checked first: the pattern recurses over the text
  static const std::regex literal(R"(NULL|TRUE|FALSE|[-+]?[0-9]+(\.[0-9]*)?|'([^']|'')*'|[Xx]'[0-9A-Fa-f]*')", std::regex::icase);
  return text.size() <= kLongest && std::regex_match(text, literal);
}

bool HasCostlyDefault(sqlite3* db, const std::string& table) {
  const auto defaults = Rows(db, "SELECT dflt_value FROM pragma_table_xinfo(?1) WHERE dflt_value IS NOT NULL", table);
  return std::any_of(defaults.begin(), defaults.end(), [](const auto& d) { return !IsLiteral(d[0]); });
}

// The tables of a copy that would make every read or every edit of ours pay or fail: a
// computed column costs what it computes at every row read and every check, a default other
// than a small literal what it gives at every row we add, a CHECK clause, a NOT NULL column,
// a key or a unique index can refuse every row we add, and an index over an expression or
// part of the rows computes at every row we add.
std::vector<std::string> TablesToRebuild(sqlite3* db) {
  std::vector<std::string> tables;
  for (const auto& t : Rows(db, "SELECT name, sql FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                "AND sql NOT LIKE 'CREATE VIRTUAL%'")) {
    if (HasCheckClause(t[1]) || HasCostlyDefault(db, t[0]) ||
        !Rows(db, "SELECT 1 FROM pragma_table_xinfo(?1) WHERE hidden IN (2, 3) OR \"notnull\" = 1", t[0]).empty() ||
        !Rows(db, "SELECT 1 FROM pragma_index_list(?1) AS i WHERE i.\"unique\" = 1 OR i.partial = 1 OR EXISTS "
                  "(SELECT 1 FROM pragma_index_xinfo(i.name) WHERE key = 1 AND cid < 0)", t[0]).empty()) {
      tables.push_back(t[0]);
    }
  }
  return tables;
}

// The table made again of its stored columns alone, each with its type, collation and a
// small literal default; an integer key stays the row's ID. Constraints and computed columns
// stay behind, and so do indexes other than plain ones over stored columns.
void RebuildPlain(sqlite3* db, const std::string& table) {
  const std::string name = QuoteIdentifier(table);
  static const std::regex plainType(R"([A-Za-z0-9_ (),+-]*)");
  std::string defs, columns;
  const auto info = Rows(db, "SELECT name, type, dflt_value, pk, hidden FROM pragma_table_xinfo(?1) ORDER BY cid", table);
  const auto keys = std::count_if(info.begin(), info.end(), [](const auto& c) { return c[3] != "0"; });
  for (const auto& c : info) {
    if (c[4] != "0") continue;
    std::string def = QuoteIdentifier(c[0]);
    if (std::regex_match(c[1], plainType)) def += " " + c[1];
    const char* collation = nullptr;
    int autoIncrement = 0;
    sqlite3_table_column_metadata(db, "main", table.c_str(), c[0].c_str(), nullptr, &collation, nullptr, nullptr, &autoIncrement);
    if (keys == 1 && c[3] != "0" && Fold(c[1]) == "integer") def += autoIncrement ? " PRIMARY KEY AUTOINCREMENT" : " PRIMARY KEY";
    if (collation && Fold(collation) != "binary") def += " COLLATE " + QuoteIdentifier(collation);
    if (!c[2].empty() && IsLiteral(c[2])) def += " DEFAULT " + c[2];
    defs += (defs.empty() ? "" : ", ") + def;
    columns += (columns.empty() ? "" : ", ") + QuoteIdentifier(c[0]);
  }
  std::vector<std::string> indexes;
  for (const auto& index : Rows(db, "SELECT name FROM pragma_index_list(?1) WHERE origin = 'c' AND partial = 0", table)) {
    std::string keyList;
    bool plain = true;
    for (const auto& k : Rows(db, "SELECT cid, name, desc, coll FROM pragma_index_xinfo(?1) WHERE key = 1", index[0])) {
      const auto column = std::find_if(info.begin(), info.end(), [&](const auto& c) { return c[0] == k[1]; });
      plain = plain && k[0] != "-1" && k[0] != "-2" && column != info.end() && (*column)[4] == "0";
      keyList += (keyList.empty() ? "" : ", ") + QuoteIdentifier(k[1]) + " COLLATE " + QuoteIdentifier(k[3]) + (k[2] == "1" ? " DESC" : "");
    }
    if (plain) indexes.push_back("CREATE INDEX " + QuoteIdentifier(index[0]) + " ON " + name + " (" + keyList + ")");
  }
  Run(db, "CREATE TABLE \"_tb_plain\" (" + defs + ")");
  Run(db, "INSERT INTO \"_tb_plain\" (" + columns + ") SELECT " + columns + " FROM " + name);
  Run(db, "DROP TABLE " + name);
  Run(db, "ALTER TABLE \"_tb_plain\" RENAME TO " + name);
  for (const std::string& sql : indexes) Run(db, sql);
}

// Every table that would make us pay or refuse made plain, in one transaction.
int MakeTablesPlain(sqlite3* db) {
  try {
    const std::vector<std::string> tables = TablesToRebuild(db);
    if (tables.empty()) return SQLITE_OK;
    Run(db, "BEGIN");
    try {
      for (const std::string& t : tables) RebuildPlain(db, t);
      Run(db, "COMMIT");
    } catch (const DaoError&) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
    return SQLITE_OK;
  } catch (const DaoError&) {
    return SQLITE_ERROR;
  }
}

[[noreturn]] void NotADatabase(const std::string& name) {
  throw DaoError(kCannotOpen, "Cannot open database '" + name +
                                  "'. It may not be a database that your application "
                                  "recognizes, or the file may be corrupt.");
}

void QuickCheck(Database& db) {
  if (!PassesIntegrityCheck(db.Handle(), true)) NotADatabase(db.Name());
}

// Every trigger and view of the copy dropped, in one transaction: what a file brings along
// never runs on our edits.
int DropCode(sqlite3* db) {
  std::vector<std::string> drops;
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_schema WHERE type IN ('trigger', 'view')", -1, &st, nullptr);
  while (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
    const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    const unsigned char* name = sqlite3_column_text(st, 1);
    drops.push_back((type == "view" ? "DROP VIEW " : "DROP TRIGGER ") + QuoteIdentifier(name ? reinterpret_cast<const char*>(name) : ""));
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_OK || drops.empty()) return rc;
  std::string script = "BEGIN;";
  for (const std::string& d : drops) script += d + ";";
  rc = sqlite3_exec(db, (script + "COMMIT;").c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return rc;
}

}  // namespace

// A database file being written under a temporary name in the destination's folder; gone
// again unless Commit put it in place. It keeps the mode of the file it replaces.
class TempDatabase {
 public:
  explicit TempDatabase(const std::string& destination) : destination_(destination), file_(destination) {
    if (!file_.ok()) FileError("Cannot write", destination, errno);
  }
  const std::string& path() const { return file_.TempPath(); }

  // Fills the file from source page by page, compacting it when asked, and checks it.
  // outside: the source comes from elsewhere; its triggers and views stay behind, and its
  // tables that would make our reads or edits pay or fail (TablesToRebuild) are made plain.
  void FillFrom(const std::string& source, bool compact, bool checkSource, bool outside) {
    if (checkSource) CheckDatabaseFile(source);
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    auto closeBoth = [&] {
      sqlite3_close_v2(src);
      sqlite3_close_v2(dst);
    };
    int rc = sqlite3_open_v2(source.c_str(), &src, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_open_v2(path().c_str(), &dst, SQLITE_OPEN_READWRITE, nullptr);
    std::string failure;
    if (rc == SQLITE_OK) {
      SetUpConnection(src);
      SetUpConnection(dst);
      WaitWhenBusy(src);
      sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
      if (!b) {
        rc = sqlite3_errcode(dst);
      } else {
        rc = sqlite3_backup_step(b, -1);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        const int finish = sqlite3_backup_finish(b);
        if (rc == SQLITE_OK) rc = finish;
      }
      if (rc == SQLITE_OK && outside) rc = DropCode(dst);
      if (rc == SQLITE_OK && outside) rc = MakeTablesPlain(dst);
      if (rc == SQLITE_OK && compact) rc = sqlite3_exec(dst, "VACUUM", nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) failure = sqlite3_errmsg(dst);
    }
    closeBoth();
    if (rc != SQLITE_OK) {
      if ((rc & 0xFF) == SQLITE_FULL) throw DaoError(kDiskFull, "System resource exceeded.");
      throw DaoError(kCannotOpen, "Cannot open database '" + source +
                                      "'. It may not be a database that your application "
                                      "recognizes, or the file may be corrupt. (" + failure + ")");
    }
    auto copy = Database::Open(path());
    QuickCheck(*copy);
    copy->Close();
  }

  // Puts the file in place; replace false refuses an existing destination.
  void Commit(bool replace) {
    // A journal left by a crash beside the old file would be played into the new one.
    ::unlink((destination_ + "-journal").c_str());
    if (file_.Commit(replace)) return;
    if (errno == EEXIST) throw DaoError(kDatabaseExists, "Database already exists: '" + destination_ + "'.");
    FileError(replace ? "Cannot replace" : "Cannot write", destination_, errno);
  }

 private:
  std::string destination_;
  os::AtomicFile file_;
};

namespace {

void CopyInto(const std::string& source, const std::string& destination, bool compact, bool replace,
              bool checkSource = true) {
  if (!replace && Exists(destination)) {
    throw DaoError(kDatabaseExists, "Database already exists: '" + destination + "'.");
  }
  TempDatabase temp(destination);
  temp.FillFrom(source, compact, checkSource, false);
  temp.Commit(replace);
}

}  // namespace

bool PassesIntegrityCheck(sqlite3* db, bool quick) {
  const char* check = quick ? "PRAGMA quick_check" : "PRAGMA integrity_check";
  try {
    if (TablesToRebuild(db).empty()) return Rows(db, check) == std::vector<std::vector<std::string>>{{"ok"}};
    // The check would compute every computed column and CHECK clause: it reads a plain copy.
    sqlite3* opened = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &opened, SQLITE_OPEN_READWRITE, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> copy(opened, sqlite3_close_v2);
    if (rc != SQLITE_OK || !SetUpConnection(copy.get())) return false;
    sqlite3_backup* b = sqlite3_backup_init(copy.get(), "main", db, "main");
    bool ok = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
    ok = sqlite3_backup_finish(b) == SQLITE_OK && ok;
    return ok && MakeTablesPlain(copy.get()) == SQLITE_OK &&
           Rows(copy.get(), check) == std::vector<std::vector<std::string>>{{"ok"}};
  } catch (const DaoError&) {
    return false;
  }
}

void CheckDatabaseFile(const std::string& path) {
  try {
    auto db = Database::Open(path, true);
    QuickCheck(*db);
  } catch (const DaoError& e) {
    if (e.number == kFileNotFound || e.number == kUnrecognizedFormat || e.number == kCannotOpen) throw;
    // Whatever else a file with SQLite's header makes SQLite say (a schema format it does not
    // know, a schema it cannot read) is damage to the caller.
    throw DaoError(kCannotOpen, "Cannot open database '" + path +
                                    "'. It may not be a database that your application "
                                    "recognizes, or the file may be corrupt. (" + e.what() + ")");
  }
}

bool IsValidDatabaseFile(const std::string& path) {
  try {
    CheckDatabaseFile(path);
    return true;
  } catch (const DaoError&) {
    return false;
  }
}

void CompactDatabase(const std::string& source, const std::string& destination) {
  CopyInto(source, destination, true, false);
}

void CompactDatabaseReplacing(const std::string& source, const std::string& destination) {
  CopyInto(source, destination, true, true);
}

void TakeInDatabaseReplacing(const std::string& source, const std::string& destination) {
  IncomingDatabase(source, destination).Place();
}

IncomingDatabase::IncomingDatabase(const std::string& source, const std::string& destination)
    : temp_(std::make_unique<TempDatabase>(destination)) {
  temp_->FillFrom(source, true, true, true);
}

IncomingDatabase::~IncomingDatabase() = default;

const std::string& IncomingDatabase::path() const { return temp_->path(); }

void IncomingDatabase::Place() { temp_->Commit(true); }

void CopyDatabaseFile(const std::string& source, const std::string& destination) {
  CopyInto(source, destination, false, true);
}

void RepairDatabase(const std::string& path) {
  auto db = Database::Open(path);
  // Indexes are rebuilt from their tables first: damage there is the kind that can be mended.
  try {
    db->ExecuteScript("REINDEX");
  } catch (const DaoError&) {
  }
  db->Close();
  CopyInto(path, path, true, true, false);
}

}  // namespace tb::dao
