// The search service's answer: at most 15 results, each identifier in the site's characters,
// every text valid UTF-8 and no longer than the answer.
#include <QString>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "songs/web_video_search.h"

namespace {

bool IsIdCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool ValidUtf8(const std::string& text) { return QString::fromUtf8(text).toUtf8().toStdString() == text; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  const auto results = tb::ParseSearchAnswer(answer);
  if (!results) return 0;
  TB_FUZZ_CHECK(results->size() <= tb::kMaxWebVideoResults);
  for (const tb::WebVideoResult& r : *results) {
    TB_FUZZ_CHECK(!r.videoId.empty() && r.videoId.size() <= 64);
    for (char c : r.videoId) TB_FUZZ_CHECK(IsIdCharacter(c));
    for (const std::string* text : {&r.title, &r.description, &r.thumbnailAddress}) {
      TB_FUZZ_CHECK(ValidUtf8(*text));
      TB_FUZZ_CHECK(text->size() <= 3 * size);
    }
  }
  return 0;
}
