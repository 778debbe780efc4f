// A user sounds file (UserSounds.tpg, .usr) and a user kits file (UserDrums.tud) given the
// input; then every sound and kit is sent, as the sequencer would send them.
#include <string>

#include "fuzz/fuzz_support.h"
#include "sound/user_sounds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = tb::fuzz::ScratchPath("input.usr");
  tb::fuzz::WriteFile(path, data, size);
  TB_FUZZ_CHECK(tb::ReadUserSoundsFile(path));
  TB_FUZZ_CHECK(tb::ReadUserDrumKitsFile(path));
  // A kit whose pans all read 0 was stored before pans were kept: it is centred.
  for (const tb::UserDrumKitRecord& kit : tb::UserSounds().Kits) {
    bool panless = true;
    for (const tb::UserDrumKitNote& note : kit.Notes) panless &= note.Pan == 0;
    TB_FUZZ_CHECK(!panless);
  }
  for (int n = 0; n <= 97; ++n) {
    tb::SendUserSound(1, n);
    tb::SendUserSound(10, n);
  }
  return 0;
}
