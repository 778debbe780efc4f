// The RTF reader of the music stand: any bytes give HTML whose every tag is one of its own.
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "songs/rtf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string html = tb::RtfToHtml(std::string_view(reinterpret_cast<const char*>(data), size));
  // The document's own text never opens a tag: every "<" starts one the reader writes.
  for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
    const std::string_view tag = std::string_view(html).substr(at + 1, 5);
    TB_FUZZ_CHECK(tag.starts_with("p ") || tag.starts_with("/p>") || tag.starts_with("span ") ||
                  tag.starts_with("/span") || tag.starts_with("br>"));
  }
  return 0;
}
