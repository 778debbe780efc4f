/*
 * Finds, deletes and repoints Songs rows by their exact File text, each call opening the database
 * itself, and strips reserved characters from names.
 */
#include "songdb/song_record_maintenance.h"

#include "platform/dao/database.h"
#include "songdb/database_path.h"

namespace tb {

// Paths compare byte for byte: on Linux two spellings of a name are two files.

int64_t DeleteSongByFile(const std::string& path, bool deleteToo) {
  const std::shared_ptr<dao::Database> db = dao::Database::Open(GetDatabasePath(false));
  const dao::Value file(path);
  const int64_t count = db->Scalar("SELECT count(*) FROM Songs WHERE File = ?1 COLLATE BINARY", {file}).AsLong();
  if (!deleteToo || count == 0) return count;
  db->Execute("BEGIN");
  try {
    // Locators go first: the subquery finds their songs through Songs, and would match nothing
    // once those rows were gone.
    db->Execute("DELETE FROM Locatori WHERE ID_Song IN (SELECT ID FROM Songs WHERE File = ?1 COLLATE BINARY)", {file});
    db->Execute("DELETE FROM Songs WHERE File = ?1 COLLATE BINARY", {file});
    db->Execute("COMMIT");
  } catch (...) {
    // SQLite ends the transaction itself on some errors; a ROLLBACK then would fail and hide the
    // first error.
    if (db->InTransaction()) db->Execute("ROLLBACK");
    throw;
  }
  return count;
}

void RenameSongFile(const std::string& oldPath, const std::string& newPath) {
  dao::Database::Open(GetDatabasePath(false))
      ->Execute("UPDATE Songs SET File = ?1 WHERE File = ?2 COLLATE BINARY", {dao::Value(newPath), dao::Value(oldPath)});
}

std::string RemoveInvalidFileNameChars(std::string_view text) {
  std::string kept;
  for (const char c : text) {
    // Bytewise is enough for UTF-8: every byte of a multi-byte character is 0x80 or above, so none
    // matches.
    if (std::string_view("\\/:*?\"<>|").find(c) == std::string_view::npos) kept += c;
  }
  return kept;
}

}  // namespace tb
