// What the PDF renderer hands back for a page count: a count of at least 1 that stands in
// the answer as its digits, or -1.
#include <string>

#include "fuzz/fuzz_support.h"
#include "songs/pdf_pages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  const int32_t count = tb::PdfPageCountOf(answer);
  TB_FUZZ_CHECK(count == -1 || (count >= 1 && answer.find(std::to_string(count)) != std::string_view::npos));
  return 0;
}
