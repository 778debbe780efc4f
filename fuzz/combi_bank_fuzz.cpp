// A COMBI bank or single COMBI file (its first byte picks which): a file that reads leaves
// every played part on a channel 1-16 and writes back to what it read; one that does not
// changes no slot of the bank.
#include <cstdio>
#include <string>

#include "fuzz/fuzz_support.h"
#include "sound/piano/combi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("bank.cbt");
  static const std::string copy = tb::fuzz::ScratchPath("copy.cbt");
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const bool single = tb::fuzz::Take<uint8_t>(input) & 1;
  tb::fuzz::WriteFile(path, input);
  for (tb::Combi& c : tb::CombiBank()) tb::ResetCombiLayout(c, 1);
  const tb::CombiBankType before = tb::CombiBank();
  if (!tb::LoadCOMBIBANK(path, single)) {
    TB_FUZZ_CHECK(tb::CombiBank() == before);
    return 0;
  }
  const auto playable = [](const tb::Combi& c) {
    for (int p = 0; p < tb::kCombiParts; ++p)
      if (c.Channel[p] < 1 || c.Channel[p] > 16) return false;
    return true;
  };
  if (single) {
    TB_FUZZ_CHECK(playable(tb::CurrentCombi()));
  } else {
    for (const tb::Combi& c : tb::CombiBank()) TB_FUZZ_CHECK(playable(c));
  }
  std::remove(copy.c_str());
  TB_FUZZ_CHECK(tb::WriteCombiFile(copy, single));
  const tb::CombiBankType read = tb::CombiBank();
  const tb::CombiRecord current = tb::CombiToRecord(tb::CurrentCombi());
  TB_FUZZ_CHECK(tb::LoadCOMBIBANK(copy, single));
  TB_FUZZ_CHECK(single ? tb::CombiToRecord(tb::CurrentCombi()) == current : tb::CombiBank() == read);
  return 0;
}
