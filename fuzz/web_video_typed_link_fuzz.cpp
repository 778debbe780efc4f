// A link typed or pasted into the search window, and a link the player is given: what comes
// out is a video identifier (the search window's) or a link (the player's) in the site's
// characters only, taken from the input itself.
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "songs/web_video_search.h"
#include "video/web_video.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto id = tb::VideoIdFromLink(text)) {
    TB_FUZZ_CHECK(!id->empty() && id->size() <= 64 && text.find(*id) != std::string_view::npos);
    TB_FUZZ_CHECK(id->find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_") == std::string::npos);
    TB_FUZZ_CHECK(tb::IsWebVideoLink(text));
  }
  if (const auto link = tb::video::CheckedVideoLink(text)) {
    TB_FUZZ_CHECK(*link == text);
    TB_FUZZ_CHECK(link->find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_?=&.") ==
                  std::string::npos);
  }
  return 0;
}
