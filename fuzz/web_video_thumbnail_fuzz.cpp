// A web video's preview as a server's bytes: whatever they hold, a picture comes out only
// within the preview's bounds.
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "songs/web_video_search.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QImage picture = tb::ThumbnailFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!picture.isNull()) {
    TB_FUZZ_CHECK(picture.width() <= tb::kLargestThumbnailSide && picture.height() <= tb::kLargestThumbnailSide);
  }
  return 0;
}
