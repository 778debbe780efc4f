// The vendor's demo-song list, as its service answers. Whatever the answer, every name kept is
// one plain file name that stays inside the demo songs folder.
#include <filesystem>
#include <string>
#include <string_view>

#include "app/mainw/menu_help_demo.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  const auto names = tb::DemoSongNames(answer);
  TB_FUZZ_CHECK(names.has_value() == (answer.substr(0, 3) == "OK " && answer.find('|') != std::string_view::npos));
  if (!names) return 0;
  const std::filesystem::path folder("/demo/songs");
  for (const std::string& name : *names) {
    TB_FUZZ_CHECK(!name.empty() && name.find_first_of("/\\") == std::string::npos && name != "..");
    TB_FUZZ_CHECK(name.front() != '.');
    TB_FUZZ_CHECK((folder / name).lexically_normal().parent_path() == folder);
  }
  return 0;
}
