#pragma once
#include <string>

namespace tb {

// The file operations of the database tools: no song file is lost on the way.
// Two files hold the same bytes (their sizes and contents).
bool SameBytes(const std::string& a, const std::string& b);
// Moves a file to the desktop's trash (the freedesktop.org trash of its file system); false
// when it is still where it was.
bool MoveToTrash(const std::string& path);

}  // namespace tb
