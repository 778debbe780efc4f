#include "karaoke/file_search.h"

#include <filesystem>
#include <fstream>
#include <new>

namespace tb {

namespace {
constexpr std::uintmax_t kLargestSearchedFile = 99999999;
}

std::string ReadSearchable(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size < 1 || size > kLargestSearchedFile) return {};
  try {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return {};
    return bytes;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

size_t FindPattern(std::string_view bytes, std::string_view pattern, size_t start) {
  if (start >= bytes.size()) return 0;
  const size_t at = bytes.find(pattern, start);
  return at == std::string_view::npos ? 0 : at + 1;
}

}  // namespace tb
