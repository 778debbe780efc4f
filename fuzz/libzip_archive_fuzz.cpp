// An archive through the libzip layer, as the audio control opens a packed song: opened
// without and with a password, every entry named and extracted below one folder.
#include <filesystem>
#include <string>
#include <system_error>

#include "fuzz/fuzz_support.h"
#include "platform/archive/archive.h"

namespace {

namespace fs = std::filesystem;

void OpenAndExtract(const std::string& path, const std::string& password, const fs::path& target) {
  tb::archive::Archive archive;
  if (!archive.Open(path, password)) return;
  const int32_t count = archive.Count();
  for (int32_t i = 0; i < count; ++i) {
    bool folder = false;
    const std::string name = archive.Name(i, &folder);
    if (name.empty()) continue;
    archive.Extract(name, {}, target.string());
  }
  TB_FUZZ_CHECK(archive.Name(count, nullptr).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path scratch = tb::fuzz::ScratchFolder();
  static const std::string path = (scratch / "input.zip").string();
  static const fs::path target = scratch / "out";
  tb::fuzz::WriteFile(path, data, size);
  std::error_code ec;
  for (const char* password : {"", "secret"}) {
    fs::create_directories(target, ec);
    OpenAndExtract(path, password, target);
    // Nothing may be written beside the target folder.
    for (const auto& entry : fs::directory_iterator(scratch)) {
      TB_FUZZ_CHECK(entry.path() == target || entry.path() == path);
    }
    fs::remove_all(target, ec);
  }
  return 0;
}
