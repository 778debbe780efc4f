#pragma once
#include <memory>
#include <string>

struct sqlite3;

namespace tb::dao {

// The file starts with SQLite's header and passes SQLite's integrity check. Throws
// DaoError: 3024 missing, 3343 not a database, 3049 damaged.
void CheckDatabaseFile(const std::string& path);
bool IsValidDatabaseFile(const std::string& path);
// SQLite's integrity check (quick: without the indexes' contents) of an open connection. Where
// a table has computed columns or CHECK clauses, which the check would compute for every row,
// it checks a copy in memory whose tables are made plain as a file taken in is.
bool PassesIntegrityCheck(sqlite3* db, bool quick);

// Compaction of a closed source into a destination that must not exist (error 3204): the
// copy is made under a temporary name beside the destination, checked, and only then put in
// place, so a failure leaves nothing behind.
void CompactDatabase(const std::string& source, const std::string& destination);
// The same into a destination that may exist: the old file is replaced only once the new
// one is complete and checked, and stays as it was on any failure.
void CompactDatabaseReplacing(const std::string& source, const std::string& destination);
// The same for a database that comes from outside (opened, restored, downloaded): the copy
// keeps its tables and indexes and none of its triggers and views; a table with computed
// columns, CHECK clauses or defaults other than small literals is made again of its stored
// columns alone.
void TakeInDatabaseReplacing(const std::string& source, const std::string& destination);
// The same taken in under a temporary name beside the destination, for the caller to check
// and bring to its layout there before Place() puts it in the destination's place: a file
// refused on the way never replaces the destination. Gone again unless placed.
class TempDatabase;
class IncomingDatabase {
 public:
  IncomingDatabase(const std::string& source, const std::string& destination);
  ~IncomingDatabase();
  IncomingDatabase(const IncomingDatabase&) = delete;
  IncomingDatabase& operator=(const IncomingDatabase&) = delete;
  const std::string& path() const;
  // Every connection to path() must be closed first.
  void Place();

 private:
  std::unique_ptr<TempDatabase> temp_;
};
// A page-for-page copy (SQLite's backup API), replacing the destination the same way.
void CopyDatabaseFile(const std::string& source, const std::string& destination);
// The engine's repair of a closed file: it is rebuilt from what can be read and put back in
// place; error 3049 when nothing usable can be read.
void RepairDatabase(const std::string& path);

}  // namespace tb::dao
