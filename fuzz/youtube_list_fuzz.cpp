// The published web-video list. Whatever the file holds, the reader either refuses it whole or
// keeps only videos whose identifier the player takes, in the order of their lines, each title
// without a comma.
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "songs/web_video_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto list = tb::ParseYoutubeList(bytes);
  if (!list) return 0;
  size_t lines = 0;
  for (size_t at = 0; at < bytes.size(); ++lines) {
    const size_t end = bytes.find("\r\n", at);
    at = end == std::string_view::npos ? bytes.size() : end + 2;
  }
  TB_FUZZ_CHECK(list->size() <= lines);
  for (const tb::YoutubeListEntry& e : *list) {
    TB_FUZZ_CHECK(tb::IsVideoId(e.VideoId));
    TB_FUZZ_CHECK(e.VideoTitle.find(',') == std::string::npos);
    TB_FUZZ_CHECK(e.VideoTitle.find("\r\n") == std::string::npos);
  }
  return 0;
}
