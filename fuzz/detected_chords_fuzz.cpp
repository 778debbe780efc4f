// What the chord detector prints in its detailed form ("position|measure|part|name;").
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "karaoke/chord_detector.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int32_t count = tb::ParseDetectedChords(std::string_view(reinterpret_cast<const char*>(data), size));
  TB_FUZZ_CHECK(count >= 0 && count <= tb::kDetectedChords);
  for (int32_t i = 0; i < count; ++i) TB_FUZZ_CHECK(!tb::DetectedChordTable()[size_t(i)].Name.empty());
  return 0;
}
