#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tb {

// One language file: UTF-8 lines of the form
//   slot_id="text"
// where the text runs to the last quote of the line and may hold the escapes \r \n \t \" \\.
// Blank lines and lines starting with "#" are comments. A file with any bad line is damaged
// as a whole, so a half-read language never reaches the table.
struct LanguageFile {
  std::vector<std::pair<std::string, std::string>> texts;  // in file order
  std::string error;  // empty when the file read cleanly; else what was wrong, with the line
  bool ok() const { return error.empty(); }
};

LanguageFile ParseLanguageFile(std::string_view content);
LanguageFile ReadLanguageFile(const std::string& path);

// The line that ParseLanguageFile reads back as this slot and text.
std::string FormatLanguageLine(std::string_view slot, std::string_view text);

}  // namespace tb

namespace tb {

// Writes every text of the file into InterfaceTexts(), replacing "{ApplicationName}" by
// ApplicationName(). A missing or damaged file writes nothing, says why on stderr and
// gives false.
bool WriteLanguageFileToTable(const std::string& path);

// Begins reading the file on a worker: the next WriteLanguageFileToTable of the same path
// takes what it read instead of reading and parsing on the caller's thread.
void ReadLanguageFileAhead(const std::string& path);

}  // namespace tb
