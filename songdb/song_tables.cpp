/*
 * Builds song databases from the shipped schema, checks existing ones and decodes their byte-coded
 * columns. The schema text is read anew for each use, both to create a database and to look up one
 * column. Failures travel as DaoError.
 */
#include "songdb/song_tables.h"

#include <sys/stat.h>

#include <cstdio>

#include "core/cp1252.h"
#include "core/file_helpers.h"
#include "platform/dao/database.h"
#include "platform/dao/database_files.h"
#include "platform/os/special_folders.h"
#include "songdb/database_path.h"

namespace tb {

std::string TemplateDatabasePath() { return os::ProgramDataFolder() + "/Database/TB6.tb6protmp"; }

namespace {

std::string ShippedSchema() {
  const std::string schemaPath = os::ProgramFolder() + "/res/db/schema.sql";
  std::string schema;
  ReadTextFileQuiet(schemaPath, schema);
  // A missing file and an empty one end in the same error.
  if (schema.empty()) {
    throw dao::DaoError(dao::kFileNotFound, "Could not find file '" + schemaPath + "'.");
  }
  return schema;
}

}  // namespace

std::string ShippedColumnDefinition(const std::string& table, const std::string& column) {
  const std::string schema = ShippedSchema();
  const size_t start = schema.find("CREATE TABLE " + table + " (");
  // When the table is not found, end becomes npos as well, so a single test covers both failures.
  // The slice keeps the closing bracket but not the semicolon.
  const size_t end = start == std::string::npos ? start : schema.find(");", start);
  const std::string definition =
      end == std::string::npos ? std::string() : dao::ColumnDefinition(std::string_view(schema).substr(start, end + 1 - start), column);
  if (definition.empty()) throw dao::DaoError(dao::kItemNotFound, "The shipped schema has no column " + table + "." + column + ".");
  return definition;
}

void CreateSongDatabase(const std::string& path) {
  const std::string schema = ShippedSchema();
  // Built under a temporary name: a half-made database never carries the real one's name.
  const std::string temp = path + ".new";
  // Clears what an interrupted run may have left under this name.
  std::remove(temp.c_str());
  try {
    auto db = dao::Database::Create(temp);
    db->ExecuteScript("BEGIN;" + schema + ";COMMIT;");
    db->Close();
    dao::CompactDatabase(temp, path);
  } catch (...) {
    std::remove(temp.c_str());
    throw;
  }
  std::remove(temp.c_str());
}

void EnsureShippedDatabases() {
  const std::string folder = os::ProgramDataFolder() + "/Database";
  if (!IsFolder(folder)) ::mkdir(folder.c_str(), 0755);
  // The template comes first because the working copy is made from it.
  if (!FileExistsByAttributes(TemplateDatabasePath())) CreateSongDatabase(TemplateDatabasePath());
  const std::string working = GetDatabasePath(true);
  if (!FileExistsByAttributes(working)) dao::CopyDatabaseFile(TemplateDatabasePath(), working);
}

void CheckSongDatabaseFile(const std::string& path) {
  dao::CheckDatabaseFile(path);
  auto db = dao::Database::Open(path, true);
  if (!db->TableExists("Songs")) {
    throw dao::DaoError(dao::kTableNotFound, "Cannot find the input table or query 'Songs'.");
  }
}

std::string ChannelCodes(const dao::Value& value, size_t width) {
  std::string bytes;
  if (value.IsBlob()) bytes = value.RawBytes();
  else if (value.IsText()) bytes = Utf8ToCp1252(value.RawBytes());
  // Three bytes at a width of 16 gain thirteen of 255; a longer value loses its tail.
  bytes.resize(width, '\xff');
  return bytes;
}

std::string KeyText(const dao::Value& extra1) {
  if (extra1.IsNull()) return {};
  const std::string bytes = extra1.IsBlob() ? extra1.RawBytes() : Utf8ToCp1252(extra1.RawBytes());
  // Compared after conversion, so four bytes of 255 are recognised whether stored as a blob or as
  // text.
  if (bytes == std::string(4, '\xff')) return "-";
  return extra1.IsBlob() ? Cp1252ToUtf8(bytes) : extra1.RawBytes();
}

}  // namespace tb
