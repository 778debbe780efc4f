// The main track's name in a multitrack header file, read from the file and from its bytes.
#include <string>

#include "audio/multitrack.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("_tmtheader.h");
  tb::fuzz::WriteFile(path, data, size);
  const std::string fromFile = tb::ReadTmtMainTrackName(path);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string fromBytes = tb::TmtMainTrackNameOf(bytes);
  TB_FUZZ_CHECK(fromFile == fromBytes);
  // 255 bytes of Windows-1252 take at most three bytes each in UTF-8, with no edge space.
  TB_FUZZ_CHECK(fromBytes.size() <= 255 * 3);
  TB_FUZZ_CHECK(fromBytes.empty() || (fromBytes.front() != ' ' && fromBytes.back() != ' '));
  return 0;
}
