// An outside player's playlist: read from the file as from its bytes, never more entries
// than entry lines, and no title or path keeps a double quote.
#include <algorithm>
#include <string>

#include "fuzz/fuzz_support.h"
#include "songdb/vpl_playlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("input.vpl");
  tb::fuzz::WriteFile(path, data, size);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto entries = tb::ParseVplPlaylist(bytes);
  TB_FUZZ_CHECK(tb::ReadVplPlaylist(path).has_value() == entries.has_value());
  const auto lines = std::count(bytes.begin(), bytes.end(), '\r');
  TB_FUZZ_CHECK(entries.has_value() == (lines >= 3));
  if (!entries) return 0;
  TB_FUZZ_CHECK(static_cast<long>(entries->size()) <= lines - 2);
  for (const tb::VplEntry& e : *entries) {
    TB_FUZZ_CHECK(e.Title.find('"') == std::string::npos && e.File.find('"') == std::string::npos);
  }
  return 0;
}
