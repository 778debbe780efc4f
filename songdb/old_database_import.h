#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace tb::dao {
class Database;
struct JetTable;
}  // namespace tb::dao

namespace tb {

// The older program versions' databases, by the last four characters of the file name.
enum class OldDatabaseFamily { None, Pro4x, V50, V55 };
OldDatabaseFamily OldDatabaseFamilyOf(const std::string& path);

// The rows of an older database's tables into target (in the caller's transaction).
// 4.x tblSongs, read by position; skipPcg leaves the channel settings unset.
void ImportTblSongs(dao::Database& target, const dao::JetTable& tblSongs, bool skipPcg);
// 5.0 Songs, read by name.
void ImportOldSongsTable(dao::Database& target, const dao::JetTable& songs);
// Rows copied column by column by name into the target table's columns of the same name;
// the ID too when keepId (5.5 songs keep their IDs, which their locators name).
void CopyRowsByName(dao::Database& target, const std::string& table, const dao::JetTable& rows, bool keepId);

// What an import or a merge tells the user: nothing when text is empty.
struct DatabaseImportReport {
  bool changed = false;
  std::string text, title;
};

// Imports the older database at path into a copy of the working database, emptied first,
// which becomes the working database only when every row came across; the source is opened
// before anything else, so a file that is not a database changes nothing.
DatabaseImportReport ImportOlderVersionDatabase(const std::string& path, bool skipPcg);

// A list answer of the merge: a whole number and nothing else.
std::optional<int> ParseListAnswer(const std::string& answer);
// Appends the songs of another database (all when songList < 1, else those of that list)
// with new IDs, column by name; a SQLite file through dao, an older Jet one through its
// reader. Nothing appended when any row fails.
DatabaseImportReport MergeDatabaseList(const std::string& path, int songList);

// The database window's commands: the questions, the file choice and the report.
namespace dbw {
void ImportFrom47_Click();
// index 0: the whole database; 1: one list.
void PopDBadd_Click(int index);
}  // namespace dbw

}  // namespace tb
