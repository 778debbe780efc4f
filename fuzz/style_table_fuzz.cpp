// The style table's lines: whatever they hold, each entry lands at its own group and slot of
// the table, and its time signature gives a beat count without a fault.
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "sound/styles/style_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  tb::StyleListType& list = tb::StyleList();
  list.fill(std::string());
  for (size_t i = 0; i < list.size() && !input.empty(); ++i) {
    const size_t lf = std::min(input.find('\n'), input.size());
    list[i] = std::string(input.substr(0, lf));
    input.remove_prefix(std::min(lf + 1, input.size()));
  }
  tb::StyleTable() = {};
  tb::ReadStyleList();
  for (size_t g = 0; g < tb::StyleTable().size(); ++g) {
    for (size_t s = 0; s < tb::StyleTable()[g].size(); ++s) {
      const tb::StyleEntry& e = tb::StyleTable()[g][s];
      if (e.Name.empty() && e.File.empty()) continue;
      TB_FUZZ_CHECK(e.SlotNo == s);
      (void)tb::TimeSigBeats(e.TimeSig);
    }
  }
  return 0;
}
