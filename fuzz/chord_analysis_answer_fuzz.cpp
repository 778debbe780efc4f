// What the online chord analysis answers: "OK:", tempo and key fields and the chord block.
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "karaoke/online_chord_analysis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  for (int n = 0; n < 3; ++n) {
    const std::string field = tb::GetAnswerField(answer, n);
    TB_FUZZ_CHECK(field.size() <= size && answer.find(field) != std::string_view::npos);
    TB_FUZZ_CHECK(field.find(';') == std::string::npos);
  }
  const std::string block = tb::ExtractChordBlockFromAnswer(answer);
  TB_FUZZ_CHECK(block.empty() || (block.rfind("<TB5CHORD>", 0) == 0 && answer.ends_with(block)));
  return 0;
}
