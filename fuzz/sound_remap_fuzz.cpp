// A remap file (sremap.ini, .tmap) given the input. The tables it leaves, saved and read
// again, must be the same tables.
#include <array>
#include <string>

#include "fuzz/fuzz_support.h"
#include "sound/sound_remap.h"

namespace {

std::array<uint32_t, 256> Cells() {
  std::array<uint32_t, 256> cells{};
  const tb::SoundRemapTable& t = tb::SoundRemap();
  for (int k = 0; k < 128; ++k) {
    for (int drum = 0; drum < 2; ++drum) {
      const tb::SoundRemapEntry e = drum ? t.Drum(k) : t.Instrument(k);
      cells[2 * k + drum] = uint32_t{e.FromProgram} | uint32_t{e.FromBankMsb} << 8 |
                            uint32_t{e.ToProgram} << 16 | uint32_t{e.ToBankMsb} << 24;
    }
  }
  return cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = tb::fuzz::ScratchPath("input.tmap");
  const std::string copy = tb::fuzz::ScratchPath("saved.tmap");
  tb::fuzz::WriteFile(path, data, size);
  tb::LoadSoundRemap(path);
  const auto once = Cells();
  TB_FUZZ_CHECK(tb::SaveSoundRemap(copy));
  tb::LoadSoundRemap(copy);
  TB_FUZZ_CHECK(Cells() == once);
  return 0;
}
