// dbg.opt, the developer console's switches: the input as the whole file, and the input
// after this machine's seal line, so that the switches behind the seal are read too.
#include <string>

#include "fuzz/settings_support.h"
#include "settings/debug_options.h"
#include "settings/program_settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tb::fuzz::UseScratchFolders();
  const std::string machineId = tb::fuzz::ScratchPath("machine-id");
  tb::fuzz::WriteFile(machineId, "0123456789abcdef0123456789abcdef\n");
  tb::SetMachineIdFile(machineId);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  static const std::string sealLine = "\"" + tb::DebugOptionsSeal() + "\"\r\n";
  for (const std::string& file : {input, sealLine + input}) {
    tb::fuzz::WriteFile(tb::DebugOptionsPath(), file);
    tb::Settings().reset();
    tb::LoadDebugOptions();
  }
  return 0;
}
