// A style file (its first byte sets skipPcg): a file that reads holds fewer events than the
// table, a resolution and times that never go back; a refused one leaves no events.
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "sound/styles/style_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("style.tsty");
  static const auto events = std::make_unique<tb::StyleEvents>();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const bool skipPcg = tb::fuzz::Take<uint8_t>(input) & 1;
  tb::fuzz::WriteFile(path, input);
  if (tb::ReadStyleEvents(path, skipPcg, *events) != tb::StyleFileError::None) {
    TB_FUZZ_CHECK(events->EventCount == 0 && events->Ppqn == 0);
    return 0;
  }
  TB_FUZZ_CHECK(events->Ppqn > 0);
  TB_FUZZ_CHECK(events->EventCount <= events->FileEventCount && events->FileEventCount < tb::kStyleEventSlots);
  for (int32_t i = 2; i <= events->EventCount; ++i) {
    TB_FUZZ_CHECK(events->Events[i].Tick >= events->Events[i - 1].Tick);
    if (skipPcg) TB_FUZZ_CHECK(events->Events[i].Status != 0xC0);
  }
  return 0;
}
