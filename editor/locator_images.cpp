/*
 * Reads and writes a song's ten locator image rows as lines of quoted, comma-separated text,
 * leaving the parsing to ParseLocatorImages.
 */
#include "editor/locator_images.h"

#include <filesystem>
#include <system_error>

#include "core/file_helpers.h"
#include "platform/os/files.h"
#include "songdb/song_locators.h"

namespace tb {
namespace {

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

}  // namespace

LocatorImageRows ReadLocatorImages(int32_t songId) {
  std::string text;
  ReadTextFileQuiet(LocatorImagesFile(songId), text);
  const auto lines = ParseLocatorImages(text);
  LocatorImageRows rows;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Parsed lines are numbered from 1 like the locators, rows from 0. A line without a result
    // leaves its row at the defaults.
    if (!lines[i + 1]) continue;
    rows[i].Path = lines[i + 1]->Path;
    rows[i].KeyShift = std::stoi(lines[i + 1]->KeyShift);
  }
  return rows;
}

bool WriteLocatorImages(int32_t songId, const LocatorImageRows& rows) {
  std::string text;
  for (const LocatorImageEntry& row : rows) {
    text += Quoted(row.Path) + ",\"\"," + std::to_string(row.KeyShift) + ",0,0\r\n";
  }
  const std::string path = LocatorImagesFile(songId);
  std::error_code ec;
  // A failure here does not throw; the result of the write below is what the caller gets.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  return os::WriteFileAtomic(path, text);
}

}  // namespace tb
