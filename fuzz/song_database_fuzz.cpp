// A song database file the user opens or restores: the file check decides, with one of its
// three errors, and a file it passes is taken in as the program takes it and its copy reads
// whole, every table and its columns, and takes a row of defaults in each: nothing the file
// computes is paid for.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/dao/dao_value.h"
#include "platform/dao/database.h"
#include "platform/dao/database_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("songs.tdb");
  tb::fuzz::WriteFile(path, data, size);
  try {
    tb::dao::CheckDatabaseFile(path);
  } catch (const tb::dao::DaoError& e) {
    TB_FUZZ_CHECK(e.number == 3343 || e.number == 3049);
    TB_FUZZ_CHECK(!tb::dao::IsValidDatabaseFile(path));
    return 0;
  }
  TB_FUZZ_CHECK(tb::dao::IsValidDatabaseFile(path));
  static const std::string taken = tb::fuzz::ScratchPath("taken.tdb");
  try {
    tb::dao::TakeInDatabaseReplacing(path, taken);
  } catch (const tb::dao::DaoError&) {
    return 0;  // what the check passes may still fail to copy (a table's own damage)
  }
  try {
    auto db = tb::dao::Database::Open(taken, true);
    std::vector<std::string> tables;
    db->ForEachRow("SELECT name FROM sqlite_master WHERE type = 'table'", {}, [&](const tb::dao::RowView& row) {
      tables.emplace_back(row.Text(0));
      return true;
    });
    for (const std::string& table : tables) {
      if (!db->TableExists(table)) continue;
      for (const tb::dao::FieldDef& f : db->TableDefs(table).Fields()) TB_FUZZ_CHECK(!f.Name.empty());
      db->OpenRecordset(table);
    }
    // A row we add gets no more than the small literals a default may give: nothing computed.
    db = tb::dao::Database::Open(taken);
    for (const std::string& table : tables) {
      if (!db->TableExists(table)) continue;
      const std::vector<tb::dao::FieldDef> fields = db->TableDefs(table).Fields();
      std::string size = "0";
      for (const tb::dao::FieldDef& f : fields) size += " + ifnull(length(" + tb::dao::QuoteIdentifier(f.Name) + "), 0)";
      db->ExecuteScript("SAVEPOINT fuzz_row");
      try {
        db->Execute("INSERT INTO " + tb::dao::QuoteIdentifier(table) + " DEFAULT VALUES");
        TB_FUZZ_CHECK(db->Scalar("SELECT " + size + " FROM " + tb::dao::QuoteIdentifier(table) +
                                 " WHERE rowid = last_insert_rowid()").AsLong() <= int64_t(1000 * fields.size()));
      } catch (const tb::dao::DaoError&) {
        // A table that takes no such row (a virtual one, a key without a value) adds none.
      }
      db->ExecuteScript("ROLLBACK TO fuzz_row; RELEASE fuzz_row");
    }
  } catch (const tb::dao::DaoError&) {
    // What the check cannot see (a table's own damage) is told by the read, as an error.
  }
  return 0;
}
