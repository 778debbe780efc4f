/*
 * Keeps the extraction limits in force as one process-wide pointer, and works out from them how
 * many bytes an entry may unpack to; a separate check compares a size with the free disk space.
 */
#include "platform/archive/extract_limits.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <limits>

namespace tb::archive {

namespace {

const ExtractLimits kDefaults;
std::atomic<const ExtractLimits*> gLimits{&kDefaults};

}  // namespace

const ExtractLimits& CurrentExtractLimits() { return *gLimits.load(); }

// Only the pointer is kept, so the caller's limits must outlive their use; null brings back the
// defaults.
void UseExtractLimits(const ExtractLimits* limits) { gLimits.store(limits ? limits : &kDefaults); }

std::int64_t EntryOutputBound(std::int64_t compressed, const ExtractLimits& limits) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  const std::int64_t ratio = std::max<std::int64_t>(limits.InflateRatio, 0);
  if (compressed < 0) compressed = 0;
  // Dividing first finds an overflow before the multiplication could cause it.
  if (ratio != 0 && compressed > (kMax - 1024) / ratio) return kMax;
  return std::max(compressed * ratio + 1024, limits.SmallEntryBytes);
}

bool FitsFreeSpace(const std::string& folder, std::int64_t bytes) {
  // A folder still to be made is measured by the nearest one that exists on its way.
  std::string at = folder.empty() ? "." : folder;
  struct statvfs fs {};
  while (::statvfs(at.c_str(), &fs) != 0) {
    const size_t slash = at.find_last_of('/');
    if (errno != ENOENT || at == "/" || at == ".") return false;
    at = slash == std::string::npos ? "." : slash == 0 ? "/" : at.substr(0, slash);
  }
  // 128 bits hold the product of block count and block size without overflow.
  const auto room = static_cast<unsigned __int128>(fs.f_bavail) * fs.f_frsize;
  return bytes <= 0 || room >= static_cast<unsigned __int128>(bytes);
}

}  // namespace tb::archive
