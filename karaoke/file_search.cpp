/*
 * Loads a whole file into memory and finds byte patterns in it; a failed load, even for want of
 * memory, becomes an empty text.
 */
#include "karaoke/file_search.h"

#include <new>

#include "platform/os/input_file.h"

namespace tb {

namespace {
constexpr size_t kLargestSearchedFile = 99999999;
}

std::string ReadSearchable(const std::string& path) {
  try {
    return os::ReadInputFile(path, kLargestSearchedFile).value_or(std::string());
  } catch (const std::bad_alloc&) {
    return {};
  }
}

size_t FindPattern(std::string_view bytes, std::string_view pattern, size_t start) {
  if (start >= bytes.size()) return 0;
  const size_t at = bytes.find(pattern, start);
  // The added 1 tells a match at byte 0, returned as 1, from no match.
  return at == std::string_view::npos ? 0 : at + 1;
}

}  // namespace tb
