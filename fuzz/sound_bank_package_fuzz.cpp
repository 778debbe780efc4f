// A sound bank package (.tsf2) as the synth opens it: the archive opened with the bank
// password and its named member read whole into memory, kept only when it is a SoundFont.
#include <filesystem>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/audioctl/sound_bank_package.h"
#include "platform/synth/memory_soundfont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path scratch = tb::fuzz::ScratchFolder();
  static const std::string path = (scratch / "H_dataI.tsf2").string();
  tb::fuzz::WriteFile(path, data, size);
  for (const char* password : {"secret", "other"}) {
    const auto package = tb::audioctl::ReadSoundBankPackage(path, password, "H_dataI.dat");
    if (package.soundFont) TB_FUZZ_CHECK(tb::synth::LooksLikeSoundFont(*package.soundFont));
    else TB_FUZZ_CHECK(package.version.empty());
  }
  // Nothing is written beside the package: the member stays in memory.
  for (const auto& entry : std::filesystem::directory_iterator(scratch)) TB_FUZZ_CHECK(entry.path() == path);
  return 0;
}
