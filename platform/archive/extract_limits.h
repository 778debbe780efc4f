#pragma once
#include <cstdint>
#include <string>

namespace tb::archive {

// Bounds on what one extraction may write, against archives made to fill memory or disk.
struct ExtractLimits {
  // An entry gives at most this many bytes per compressed byte, plus 1024, or SmallEntryBytes.
  // No song, text or picture of a song archive packs a hundredfold.
  std::int64_t InflateRatio = 100;
  // Bytes that one extraction writes to files and streams, all entries together.
  std::int64_t TotalBytes = std::int64_t{16} << 30;
  // Bytes that one entry extracted into memory may hold.
  std::int64_t MemoryBytes = std::int64_t{1} << 30;
  // What any entry may give however well it packs (a CD+G song with few pictures).
  std::int64_t SmallEntryBytes = std::int64_t{16} << 20;
};

// The limits in force: those the program's settings registered, else the defaults above.
const ExtractLimits& CurrentExtractLimits();
// The settings register their own limits once; nullptr goes back to the defaults.
void UseExtractLimits(const ExtractLimits* limits);

// compressed x InflateRatio + 1024 and at least SmallEntryBytes, held at INT64_MAX instead of
// overflowing (Zip64 sizes reach 2^63).
std::int64_t EntryOutputBound(std::int64_t compressed, const ExtractLimits& limits);

// Whether the file system of folder has room for bytes more (an unreadable one has none).
bool FitsFreeSpace(const std::string& folder, std::int64_t bytes);

}  // namespace tb::archive
