// The text codecs every reader of outside bytes goes through: UTF-8 checks and repair,
// Windows-1252, the decoding of text files, HTML entities and URLs.
#include <string>
#include <string_view>

#include "core/cp1252.h"
#include "core/text_encodings.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TB_FUZZ_CHECK(tb::IsValidUtf8(tb::ReplaceInvalidUtf8(bytes)));
  TB_FUZZ_CHECK(tb::IsValidUtf8(tb::DecodeText(bytes)));
  TB_FUZZ_CHECK(tb::IsValidUtf8(tb::Utf8BytesToText(bytes)));
  const std::string utf8 = tb::Cp1252ToUtf8(bytes);
  TB_FUZZ_CHECK(tb::IsValidUtf8(utf8));
  TB_FUZZ_CHECK(tb::Utf8ToCp1252(utf8) == bytes);  // every byte survives the round trip
  tb::TextToAnsiNoNul(bytes);

  const size_t n = size ? data[0] : 0;
  const std::string left = tb::Utf8Left(bytes, n);
  TB_FUZZ_CHECK(bytes.substr(0, left.size()) == left);
  const std::string cut = tb::Utf8CutToBytes(bytes, n);
  TB_FUZZ_CHECK(cut.size() <= n && bytes.substr(0, cut.size()) == cut);
  tb::Utf8Length(bytes);

  tb::DecodeHtmlEntities(bytes);
  tb::ParseUrl(bytes);
  for (char c : tb::UrlEncodeUtf8(bytes)) TB_FUZZ_CHECK((c >= '(' && c <= '~') || c == '%');
  return 0;
}
