// A bank file (Bank.tbk, .pbk) given the input: the channels' fixed banks it leaves are bank
// selects of seven bits, and the table saved and read again is the same table.
#include <string>

#include "fuzz/fuzz_support.h"
#include "midi/song_model.h"
#include "sound/channel_banks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = tb::fuzz::ScratchPath("input.pbk");
  const std::string copy = tb::fuzz::ScratchPath("saved.pbk");
  tb::fuzz::WriteFile(path, data, size);
  tb::ChannelBankSelection() = {};
  TB_FUZZ_CHECK(tb::LoadChannelBankFile(path));
  for (int ch = 1; ch <= 16; ++ch) {
    const tb::ChannelEntry& c = tb::Channels().ChannelState[size_t(ch)];
    TB_FUZZ_CHECK(c.FixedBankMsb < 128 && c.FixedBankLsb < 128);
    TB_FUZZ_CHECK(c.BankMsbFixed == (tb::ChannelBankSelection()[size_t(ch)].UseMsb != 0));
  }
  const auto once = tb::ChannelBankSelection();
  std::remove(copy.c_str());
  TB_FUZZ_CHECK(tb::SaveChannelBankFile(copy));
  TB_FUZZ_CHECK(tb::LoadChannelBankFile(copy));
  for (int ch = 1; ch <= 16; ++ch) {
    const tb::ChannelBankEntry &a = once[size_t(ch)], &b = tb::ChannelBankSelection()[size_t(ch)];
    TB_FUZZ_CHECK(a.UseMsb == b.UseMsb && a.UseLsb == b.UseLsb && a.Msb == b.Msb && a.Lsb == b.Lsb);
  }
  return 0;
}
