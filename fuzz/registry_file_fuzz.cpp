// registry.ini in the USER folder, the program's stand-in for registry values.
#include "core/named_paths.h"
#include "core/system_info.h"
#include "fuzz/settings_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tb::fuzz::UseScratchFolders();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tb::fuzz::WriteFile(tb::Paths().UserFolderPath + "/registry.ini", data, size);
  tb::ReadRegistryDword("HKEY_LOCAL_MACHINE", "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", "~MHz");
  tb::ReadRegistryDword("HKEY_CURRENT_USER", "Software\\Tamboro", "a");
  return 0;
}
