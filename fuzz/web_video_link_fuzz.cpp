// A web-video link file: each line holds no line break, a text without CR LF has none, and
// the link is the first line unscrambled.
#include <string>

#include "core/cp1252.h"
#include "core/md5_digest.h"
#include "fuzz/fuzz_support.h"
#include "songdb/web_video_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("input.ytb");
  tb::fuzz::WriteFile(path, data, size);
  const std::string text = tb::DecodeText(std::string(reinterpret_cast<const char*>(data), size));
  const bool lines = text.find("\r\n") != std::string::npos;
  for (int line = 0; line <= 5; ++line) {
    const std::string value = tb::ReadYoutubeSongInfo(path, line);
    TB_FUZZ_CHECK(value.find("\r\n") == std::string::npos);
    TB_FUZZ_CHECK(lines || value.empty());
  }
  TB_FUZZ_CHECK(tb::ReadYoutubeLink(path) == tb::UnscrambleText(text.substr(0, text.find("\r\n"))));
  return 0;
}
