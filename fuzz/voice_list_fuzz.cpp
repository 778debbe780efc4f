// A voice list (ExtraSND.texv, .tbvl) given the input. The table it leaves, saved and read
// again, must be the same table, and every family's menu and name lookup must hold. A load
// replaces the whole table, so no run starts from another's.
#include <algorithm>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "sound/sound_tables.h"

namespace {

// The table as its file holds it, without the padding: 24 bytes of name (NULs when empty,
// else cut or padded with blanks), program, MSB, LSB.
std::string Flat() {
  std::string out(17 * 129 * 27, '\0');
  char* at = out.data();
  for (const tb::SoundFamily& family : tb::SoundTables().ExtraSounds)
    for (const tb::ExtraSound& s : family) {
      if (!s.Empty()) {
        const size_t n = std::min<size_t>(s.Name.size(), 24);
        std::memcpy(at, s.Name.data(), n);
        std::memset(at + n, ' ', 24 - n);
      }
      at += 24;
      *at++ = char(s.Program);
      *at++ = char(s.BankMsb);
      *at++ = char(s.BankLsb);
    }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = tb::fuzz::ScratchPath("input.tbvl");
  const std::string copy = tb::fuzz::ScratchPath("saved.tbvl");
  tb::fuzz::WriteFile(path, data, size);
  TB_FUZZ_CHECK(tb::LoadExtraSounds(path));
  const std::string once = Flat();
  std::remove(copy.c_str());
  TB_FUZZ_CHECK(tb::SaveExtraSounds(copy));
  TB_FUZZ_CHECK(tb::LoadExtraSounds(copy));
  TB_FUZZ_CHECK(Flat() == once);
  for (int f = 0; f <= 17; ++f) TB_FUZZ_CHECK(tb::FillExtraVoiceMenu(f).size() == 128);
  // The first record's sound: the one the input reaches whatever its length.
  const tb::ExtraSound& first = tb::SoundTables().ExtraSounds[0][1];
  const std::string name = tb::GetInstrumentName(first.Program, first.BankMsb, first.BankLsb, false);
  TB_FUZZ_CHECK(name.size() == 24 || name.size() == 26);
  return 0;
}
