// online.ini, the service addresses: the input as the whole file.
#include <string>

#include "fuzz/settings_support.h"
#include "settings/online_addresses.h"
#include "settings/program_settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tb::fuzz::UseScratchFolders();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tb::fuzz::WriteFile(tb::OnlineAddressesPath(), std::string(reinterpret_cast<const char*>(data), size));
  tb::Settings().reset();
  tb::LoadOnlineAddresses();
  return 0;
}
