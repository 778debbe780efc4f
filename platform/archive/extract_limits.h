#pragma once
#include <cstdint>

namespace tb::archive {

// Bounds on what one extraction may write, against archives made to fill memory or disk.
struct ExtractLimits {
  // An entry gives at most this many bytes per compressed byte, plus 1024. The default is
  // deflate's own ceiling, so honest data never meets it; a lower value refuses more.
  std::int64_t InflateRatio = 1032;
  // Bytes that one extraction writes to files and streams, all entries together.
  std::int64_t TotalBytes = std::int64_t{16} << 30;
  // Bytes that one entry extracted into memory may hold.
  std::int64_t MemoryBytes = std::int64_t{1} << 30;
};

// The limits in force: those the program's settings registered, else the defaults above.
const ExtractLimits& CurrentExtractLimits();
// The settings register their own limits once; nullptr goes back to the defaults.
void UseExtractLimits(const ExtractLimits* limits);

// compressed x ratio + 1024, held at INT64_MAX instead of overflowing (Zip64 sizes reach 2^63).
std::int64_t EntryOutputBound(std::int64_t compressed, std::int64_t ratio);

}  // namespace tb::archive
