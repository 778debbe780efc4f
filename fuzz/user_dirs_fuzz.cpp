// user-dirs.dirs of the XDG configuration, where the Documents, Desktop and Music folders
// are found.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/os/special_folders.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string config = tb::fuzz::ScratchPath("config");
  std::filesystem::create_directories(config);
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  ::setenv("HOME", tb::fuzz::ScratchFolder().c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("config/user-dirs.dirs");
  tb::fuzz::WriteFile(path, data, size);
  for (const std::string& folder : {tb::os::DocumentsFolder(), tb::os::DesktopFolder(), tb::os::MusicFolder()}) {
    TB_FUZZ_CHECK(!folder.empty() && folder[0] == '/');
  }
  return 0;
}
