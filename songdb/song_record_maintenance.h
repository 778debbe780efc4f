#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tb {

// The number of song records whose File is exactly path; with deleteToo they go, with their
// locator rows, as one change. Failures go to the caller.
int64_t DeleteSongByFile(const std::string& path, bool deleteToo);
// Points every record of oldPath at newPath.
void RenameSongFile(const std::string& oldPath, const std::string& newPath);
// The text without the characters no file name may hold: \ / : * ? " < > |
std::string RemoveInvalidFileNameChars(std::string_view text);

}  // namespace tb
