#include "platform/dao/database_files.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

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

void QuickCheck(Database& db) {
  const Value result = db.Scalar("PRAGMA quick_check");
  if (result.IsNull() || result.AsText() != "ok") {
    throw DaoError(kCannotOpen, "Cannot open database '" + db.Name() +
                                    "'. It may not be a database that your application "
                                    "recognizes, or the file may be corrupt.");
  }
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

// A database file being written under a temporary name in the destination's folder; gone
// again unless Commit put it in place. It keeps the mode of the file it replaces.
class TempDatabase {
 public:
  explicit TempDatabase(const std::string& destination) : destination_(destination), file_(destination) {
    if (!file_.ok()) FileError("Cannot write", destination, errno);
  }
  const std::string& path() const { return file_.TempPath(); }

  // Fills the file from source page by page, compacting it when asked, and checks it.
  // outside: the source comes from elsewhere, and its triggers and views stay behind.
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
      sqlite3_busy_timeout(src, 3000);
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

void CopyInto(const std::string& source, const std::string& destination, bool compact, bool replace,
              bool checkSource = true, bool outside = false) {
  if (!replace && Exists(destination)) {
    throw DaoError(kDatabaseExists, "Database already exists: '" + destination + "'.");
  }
  TempDatabase temp(destination);
  temp.FillFrom(source, compact, checkSource, outside);
  temp.Commit(replace);
}

}  // namespace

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
  CopyInto(source, destination, true, true, true, true);
}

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
