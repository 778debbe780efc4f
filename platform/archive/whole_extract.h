#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace tb::archive {

struct WholeExtractResult {
  int32_t code = 0;  // 0, or the first failure's Archive code
  std::string error;
};

// Unpacks every file of the ZIP into target, each by its base name. The archive is refused
// whole, before anything is written, when an entry climbs out (".."), is absolute, names a
// drive or is a link; the files are unpacked beside target and moved in only once all are
// out. beforeReplace runs once the archive checked out, before target changes.
WholeExtractResult ExtractWholeByBaseName(const std::string& zipPath, const std::string& password,
                                          const std::string& target, const std::function<void()>& beforeReplace = {});

}  // namespace tb::archive
