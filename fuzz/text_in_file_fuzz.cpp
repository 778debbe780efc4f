// The search for a text in the first bytes of a song file (the chord and sync marks). The
// input: the 1-based start and the window's size as 32-bit numbers, the text up to a NUL,
// then the file. A position found holds the text, wholly inside the window, at or after
// the start.
#include <algorithm>
#include <string>
#include <string_view>

#include "core/cp1252.h"
#include "fuzz/fuzz_support.h"
#include "settings/picture_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto start = tb::fuzz::Take<int32_t>(input);
  const int64_t maxBytes = tb::fuzz::Take<int32_t>(input);
  const std::string_view text = tb::fuzz::TakeUntilNul(input);
  const std::string_view file = input;
  const std::string path = tb::fuzz::ScratchPath("song.kar");
  tb::fuzz::WriteFile(path, file);

  const int32_t found = tb::FindTextInFile(path, text, start, maxBytes);
  if (found == 0) return 0;
  const std::string needle = tb::Utf8ToCp1252(text);
  const size_t window = maxBytes > 0 ? std::min<size_t>(size_t(maxBytes), file.size()) : file.size();
  TB_FUZZ_CHECK(found >= start && size_t(found - 1) + needle.size() <= window);
  TB_FUZZ_CHECK(file.substr(size_t(found - 1), needle.size()) == needle);
  return 0;
}
