// The options file, as start-up reads it. Whatever it holds, once the program has written
// the options they read back whole (no recovery, no message) and, past the values forced
// at every load, as the very same options.
#include <string>

#include "core/dialog_box.h"
#include "core/named_paths.h"
#include "fuzz/settings_support.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"

namespace {

// Counts the messages the load shows.
class CountingBox : public tb::DialogBoxView {
 public:
  int shown = 0;
  int QueryEx(void*, const std::string&, const std::string&, const std::string&, int, bool) override {
    ++shown;
    return 1;
  }
  tb::InputAnswer InputQueryEx(void*, const std::string&, const std::string&, const std::string&,
                           const std::string&, int, bool) override {
    ++shown;
    return {};
  }
  bool LastFlashing() const override { return false; }
};

CountingBox g_box;

// Loads the options file again, as a fresh start does; gives the options as the file then
// holds them.
std::string LoadSaved() {
  tb::Settings().reset();
  const int shown = g_box.shown;
  tb::LoadOptions(9999, false);
  TB_FUZZ_CHECK(g_box.shown == shown);
  return tb::FormatOptionsFile();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tb::fuzz::UseScratchFolders();
  tb::SetDialogBoxView(&g_box);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tb::fuzz::WriteFile(tb::Paths().OptionsFilePath, data, size);
  tb::Settings().reset();
  tb::LoadOptions(9999, false);
  tb::SaveOptions();
  const std::string once = LoadSaved();
  // What the second save would write is the text just formatted: written as it is, it costs
  // no second format.
  tb::fuzz::WriteFile(tb::Paths().OptionsFilePath, once);
  TB_FUZZ_CHECK(LoadSaved() == once);
  return 0;
}
