#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace tb {

// The file's bytes for a pattern search, or the empty text when it is empty, larger than
// 99,999,999 bytes or unreadable: every search in it then finds nothing.
std::string ReadSearchable(const std::string& path);
// 1-based position of pattern searched from byte start + 1, or 0.
size_t FindPattern(std::string_view bytes, std::string_view pattern, size_t start);

}  // namespace tb
