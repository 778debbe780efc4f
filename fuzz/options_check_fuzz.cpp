// The options window's checks of outside text: an options file chosen for import, and the
// song-start SysEx list as typed or pasted. An options file the program itself wrote from
// what it read always passes the import check.
#include <string>
#include <string_view>

#include "core/named_paths.h"
#include "fuzz/settings_support.h"
#include "options/options_file_checks.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tb::fuzz::UseScratchFolders();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tb::IsReadableOptionsFile(bytes);
  tb::IsSongStartSysExText(bytes);
  tb::fuzz::WriteFile(tb::Paths().OptionsFilePath, data, size);
  tb::Settings().reset();
  tb::LoadOptionsUntold(9999, false);
  TB_FUZZ_CHECK(tb::IsReadableOptionsFile(tb::FormatOptionsFile()));
  return 0;
}
