// STORE/<song ID>.locimg, the files and key shifts attached to a song's locators.
#include <string>

#include "core/named_paths.h"
#include "fuzz/settings_support.h"
#include "songdb/song_locators.h"
#include "songdb/song_state.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tb::fuzz::UseScratchFolders();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path =
      tb::Paths().StoreFolderPath + "/" + std::to_string(tb::CurrentSongSlot().Id) + ".locimg";
  tb::fuzz::WriteFile(path, data, size);
  tb::Locators().reset();
  tb::LoadLocatorImages();
  return 0;
}
