#include "karaoke/sync_block_edit.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "core/byte_file_edit.h"
#include "core/cp1252.h"
#include "karaoke/file_search.h"

namespace tb {
namespace {

constexpr size_t kLongestBlock = 64000;
constexpr size_t kLongestLocatorBlock = 32000;
constexpr size_t kShortestSpan = 20;
constexpr std::uintmax_t kId3v1Size = 128;

[[noreturn]] void Fail(const std::string& path) {
  throw std::system_error(std::make_error_code(std::errc::io_error), "cannot rewrite " + path);
}

void RemoveBlock(const std::string& path, const std::string& tag, size_t limit) {
  RemoveMarkedSpan(path, tag, "/" + tag, limit);
}

void Insert(const std::string& path, const std::string& bytes, std::uintmax_t position) {
  if (bytes.empty()) return;
  if (!InsertBytesInFile(path, std::vector<uint8_t>(bytes.begin(), bytes.end()), static_cast<int32_t>(position))) Fail(path);
}

std::uintmax_t SizeOf(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::exists(path, ec) ? std::filesystem::file_size(path, ec) : 0;
  if (ec) Fail(path);
  return size;
}

}  // namespace

std::string BlockBytes(const std::string& text) { return IsValidUtf8(text) ? Utf8ToCp1252(text) : text; }

bool RemoveMarkedSpan(const std::string& path, const std::string& begin, const std::string& end, size_t limit) {
  const std::string bytes = ReadSearchable(path);
  const size_t s = FindPattern(bytes, begin, 0);
  const size_t e = FindPattern(bytes, end, 0);
  if (s == 0 || e == 0 || e + end.size() <= s) return false;
  const size_t length = e + end.size() - s;
  if (length < kShortestSpan || length > limit) return false;
  if (!DeleteBytesFromFile(path, static_cast<int32_t>(s), static_cast<int32_t>(length))) Fail(path);
  return true;
}

void RemoveSyncBlock(const std::string& path) { RemoveBlock(path, "<TB5SYNCT>", kLongestBlock); }
void RemoveChordBlock(const std::string& path) { RemoveBlock(path, "<TB5CHORD>", kLongestBlock); }
void RemoveLocatorBlock(const std::string& path) { RemoveBlock(path, "<TB5LOCAT>", kLongestLocatorBlock); }

void InsertBlockBeforeId3v1(const std::string& path, const std::string& text, bool appendOnly) {
  const std::uintmax_t size = SizeOf(path);
  if (!appendOnly && size >= kId3v1Size) {
    const std::string bytes = ReadSearchable(path);
    if (bytes.size() == size && bytes.compare(size - kId3v1Size, 3, "TAG") == 0) {
      Insert(path, BlockBytes(text), size - kId3v1Size + 1);
      return;
    }
  }
  Insert(path, BlockBytes(text), size + 1);
}

std::string WithCrLf(const std::string& text) {
  std::string wide;
  for (const char c : text) {
    wide += c;
    if (c == '\r') wide += '\n';
  }
  return wide;
}

void AppendTextToFile(const std::string& path, std::string& text) {
  text = WithCrLf(text);
  if (text.empty()) {
    if (!std::ofstream(path, std::ios::binary | std::ios::app)) Fail(path);
    return;
  }
  Insert(path, BlockBytes(text), SizeOf(path) + 1);
}

}  // namespace tb
