// An MP3's leading tag searched for an MP3+ second track, from the bytes and from the file.
#include "fuzz/fuzz_support.h"
#include "karaoke/mp3_plus_tag.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("input.mp3");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<uint8_t> track = tb::FindMp3PlusTrack(bytes);
  // The track lies inside the input, behind at least the tag and frame headers and the object's head.
  TB_FUZZ_CHECK(track.empty() || track.size() + 20 + 4 + 269 <= size);
  tb::fuzz::WriteFile(path, data, size);
  TB_FUZZ_CHECK(tb::ReadMp3PlusTrack(path) == track);
  return 0;
}
