#include "platform/archive/extract_limits.h"

#include <atomic>
#include <limits>

namespace tb::archive {

namespace {

const ExtractLimits kDefaults;
std::atomic<const ExtractLimits*> gLimits{&kDefaults};

}  // namespace

const ExtractLimits& CurrentExtractLimits() { return *gLimits.load(); }

void UseExtractLimits(const ExtractLimits* limits) { gLimits.store(limits ? limits : &kDefaults); }

std::int64_t EntryOutputBound(std::int64_t compressed, std::int64_t ratio) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  if (compressed < 0) compressed = 0;
  if (ratio < 0) ratio = 0;
  if (ratio != 0 && compressed > (kMax - 1024) / ratio) return kMax;
  return compressed * ratio + 1024;
}

}  // namespace tb::archive
