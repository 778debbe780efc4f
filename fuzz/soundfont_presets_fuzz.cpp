// A user's SoundFont file: the names of its presets, each in a bank the format can hold
// and no longer than the format's 20 characters.
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/synth/soundfont_presets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("user.sf2");
  tb::fuzz::WriteFile(path, data, size);
  for (const auto& [key, name] : tb::synth::ReadSoundFontPresets(path)) {
    TB_FUZZ_CHECK(key.first >= 0 && key.first <= 65535 && key.second >= 0 && key.second <= 65535);
    TB_FUZZ_CHECK(name.size() <= 20);
  }
  return 0;
}
