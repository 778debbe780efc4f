#include "songdb/database_export.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/dao/database.h"
#include "platform/os/files.h"

namespace tb {
namespace {

std::string WithoutSeparator(std::string value, const std::string& separator) {
  if (separator.empty()) return value;
  for (size_t at = value.find(separator); at != std::string::npos; at = value.find(separator, at)) {
    value.erase(at, separator.size());
  }
  return value;
}

bool IsLinkedFileField(const std::string& name) {
  for (const char* linked : {"file", "media", "textfile"}) {
    if (name.size() == std::char_traits<char>::length(linked) &&
        std::equal(name.begin(), name.end(), linked, [](char a, char b) { return std::tolower((unsigned char)a) == b; })) {
      return true;
    }
  }
  return false;
}

// One copy that fails does not stop the others: the list is what the companion needs first.
void CopyInto(const std::string& file, const std::string& folder) {
  std::error_code error;
  const std::filesystem::path from(file);
  if (file.empty() || !std::filesystem::is_regular_file(from, error)) return;
  std::filesystem::copy_file(from, std::filesystem::path(folder) / from.filename(),
                             std::filesystem::copy_options::overwrite_existing, error);
}

}  // namespace

bool ExportSongDatabase(const std::string& databasePath, const std::string& separator, const std::string& path,
                        const std::string& folder, bool copyFiles) {
  std::string text;
  try {
    const std::shared_ptr<dao::Database> db = dao::Database::Open(databasePath, true);
    dao::Recordset songs = db->OpenRecordset("SELECT * FROM Songs ORDER BY ID");
    for (; !songs.Eof(); songs.MoveNext()) {
      for (int i = 0; i < songs.FieldCount(); ++i) {
        const dao::Value& field = songs.Fields(i);
        const std::string value = field.IsNull() ? std::string() : field.AsText();
        if (i > 0) text += separator;
        text += WithoutSeparator(value, separator);
        if (copyFiles && IsLinkedFileField(songs.FieldName(i))) CopyInto(value, folder);
      }
      text += "\r\n";
    }
  } catch (const std::exception&) {
    return false;
  }
  return os::WriteFileAtomic(path, text);
}

}  // namespace tb
