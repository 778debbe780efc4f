// quickcfg.qic, the quick-icon bar. Whatever the table holds after the load, saved and
// loaded again it must be the same table.
#include <array>
#include <string>

#include "fuzz/settings_support.h"
#include "settings/quick_icons.h"

namespace {

bool Same(const tb::QuickIconRecord& a, const tb::QuickIconRecord& b) {
  return a.code == b.code && a.caption == b.caption && a.function == b.function &&
         a.colour == b.colour && a.argument == b.argument;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tb::fuzz::UseScratchFolders();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tb::fuzz::WriteFile(tb::QuickIconsPath(), data, size);
  auto& table = tb::QuickIconTable();
  table = {};
  tb::LoadQuickIcons();
  const auto loaded = table;
  tb::SaveQuickIcons();
  table = {};
  tb::LoadQuickIcons();
  for (int k = 0; k < tb::kQuickIconCount; ++k) TB_FUZZ_CHECK(Same(table[k], loaded[k]));
  return 0;
}
