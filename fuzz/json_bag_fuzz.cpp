// JSON text into a bag, in both number modes. Whatever reads, its JSON must read again and
// give the same text.
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/json_bag.h"
#include "fuzz/fuzz_support.h"

namespace {

void RoundTrip(std::string_view json, bool decimalMode) {
  tb::JsonBag bag;
  bag.SetDecimalMode(decimalMode);
  try {
    bag.SetJSON(json);
  } catch (const std::invalid_argument&) {
    return;
  }
  const std::string once = bag.JSON();
  tb::JsonBag again;
  again.SetDecimalMode(decimalMode);
  try {
    again.SetJSON(once);
  } catch (const std::invalid_argument&) {
    TB_FUZZ_CHECK(!"the bag's own JSON does not read back");
  }
  TB_FUZZ_CHECK(again.JSON() == once);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view json(reinterpret_cast<const char*>(data), size);
  RoundTrip(json, false);
  RoundTrip(json, true);
  return 0;
}
