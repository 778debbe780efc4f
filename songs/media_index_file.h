#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// The result of the last sub-folder scan, kept between runs in "mediaindex.idx" in the
// program's data folder: one double-quoted value per CR LF line, the row count (header row
// included), the scanned folder, then one path per data row.

// IndexLines: element 0 the row count, 1 the folder, then the paths, then one empty element
// that is never written. Before the first scan of a run: two empty elements.
using MediaIndexLines = std::vector<std::string>;

std::string MediaIndexFilePath();

// The file's text. A value with a double quote goes bare when Input # reads it back whole; a
// path neither form can hold (a line feed, or a quote with a comma or spaces at its ends) is
// left out, and the count tells only the paths written, so the file reads back whole.
std::string MediaIndexText(const MediaIndexLines& lines);
// Writes the file atomically; false (the old file intact) when it could not. A list without
// a scan writes nothing and gives true.
bool WriteMediaIndexFile(const std::string& file, const MediaIndexLines& lines);

struct MediaIndex {
  std::string folder;
  int rows = 0;                    // grid rows, header included; never more than the paths held + 1
  std::vector<std::string> paths;  // those the file holds, up to rows - 1
  bool complete = false;           // every announced path was read
};
// The values of a file's text; nothing when it does not hold the count and the folder.
std::optional<MediaIndex> ParseMediaIndex(std::string_view text);
// Nothing when the file is missing or unreadable.
std::optional<MediaIndex> ReadMediaIndexFile(const std::string& file);

}  // namespace tb
