// One user drum kit file (.udk) given the input, imported into a slot: a file that holds the
// kit whole is taken, pans all 0 become the centre, the kit exported and imported again is the
// same kit, and it is sent as the sequencer sends it.
#include <string>

#include "fuzz/fuzz_support.h"
#include "sound/user_sounds.h"

namespace {

// Names as stored: 32 characters, padded with blanks.
std::string Stored(std::string name) {
  name.resize(32, ' ');
  return name;
}

bool SameKit(const tb::UserDrumKitRecord& a, const tb::UserDrumKitRecord& b) {
  if (Stored(a.Name) != Stored(b.Name) || a.BaseKit != b.BaseKit || a.BankMsb != b.BankMsb || a.BankLsb != b.BankLsb) return false;
  for (int n = 0; n < 128; ++n) {
    const tb::UserDrumKitNote &x = a.Notes[size_t(n)], &y = b.Notes[size_t(n)];
    if (x.SoundKey != y.SoundKey || x.Volume != y.Volume || x.Tune != y.Tune || x.Pan != y.Pan ||
        x.Cutoff != y.Cutoff || x.Resonance != y.Resonance || x.ReverbAdd != y.ReverbAdd ||
        x.ChorusAdd != y.ChorusAdd || x.Spare1 != y.Spare1 || x.Spare2 != y.Spare2)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = tb::fuzz::ScratchPath("input.udk");
  const std::string copy = tb::fuzz::ScratchPath("saved.udk");
  tb::fuzz::WriteFile(path, data, size);
  tb::UserSounds().Kits[5] = tb::DefaultUserDrumKit(5);
  const bool taken = tb::ImportUserDrumKit(5, path);
  TB_FUZZ_CHECK(taken == (size >= 128 * 128 + 1));
  const tb::UserDrumKitRecord kit = tb::UserSounds().Kits[5];
  bool panless = true;
  for (const tb::UserDrumKitNote& note : kit.Notes) panless &= note.Pan == 0;
  TB_FUZZ_CHECK(!panless);
  std::remove(copy.c_str());
  TB_FUZZ_CHECK(tb::ExportUserDrumKit(5, copy));
  TB_FUZZ_CHECK(tb::ImportUserDrumKit(5, copy));
  TB_FUZZ_CHECK(SameKit(tb::UserSounds().Kits[5], kit));
  tb::SendUserSound(10, 5);
  return 0;
}
