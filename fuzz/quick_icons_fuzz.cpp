// quickcfg.qic, the quick-icon bar. Whatever the table holds after the load, saved and
// loaded again it must be the same table. The same bytes as a bank file: an import either
// refuses them and leaves the program's file as it was, or takes them whole.
#include <array>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/settings_support.h"
#include "settings/quick_icons.h"

namespace {

bool Same(const tb::QuickIconRecord& a, const tb::QuickIconRecord& b) {
  return a.code == b.code && a.caption == b.caption && a.function == b.function &&
         a.colour == b.colour && a.argument == b.argument;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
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

  const std::string bank = tb::fuzz::ScratchPath("bank.tqb");
  tb::fuzz::WriteFile(bank, data, size);
  const std::string before = Contents(tb::QuickIconsPath());
  try {
    tb::ImportQuickIconBank(bank);
    TB_FUZZ_CHECK(Contents(tb::QuickIconsPath()) == std::string(reinterpret_cast<const char*>(data), size));
    const auto imported = table;
    tb::LoadQuickIcons();
    for (int k = 0; k < tb::kQuickIconCount; ++k) TB_FUZZ_CHECK(Same(table[k], imported[k]));
  } catch (const std::exception&) {
    TB_FUZZ_CHECK(Contents(tb::QuickIconsPath()) == before);
  }
  return 0;
}
