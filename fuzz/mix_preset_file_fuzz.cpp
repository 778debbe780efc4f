// A crossfade preset file: one that reads holds only curves a mix can follow and writes back
// to the same table; one that does not leaves the table as it was.
#include <string>

#include "audio/dj/mixing_presets.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  tb::MixingPresetTableType table{};
  const tb::MixingPresetTableType before = table;
  if (!tb::ParseMixingPresetFile(input, &table)) {
    TB_FUZZ_CHECK(table == before);
    return 0;
  }
  for (size_t n = 0; n < table.size(); ++n) {
    for (size_t i = 0; i < 5; ++i) {
      TB_FUZZ_CHECK(table[n].FadeInPoints[i] >= 0 && table[n].FadeInPoints[i] <= 100);
      TB_FUZZ_CHECK(table[n].FadeOutPoints[i] >= 0 && table[n].FadeOutPoints[i] <= 100);
    }
    TB_FUZZ_CHECK(n >= size_t(tb::kOfferedMixPresets) ? table[n].MixTimeMs >= 0 : table[n].MixTimeMs > 0);
  }
  tb::MixingPresetTableType again{};
  TB_FUZZ_CHECK(tb::ParseMixingPresetFile(tb::MixingPresetFileBytes(table), &again));
  TB_FUZZ_CHECK(again == table);
  return 0;
}
