// The online copy's STORE archive as the sync's download unpacks it: whatever it holds, what
// comes out are plain files directly in the STORE folder, and nothing at all unless the
// whole archive could be taken.
#include <filesystem>
#include <string>
#include <system_error>

#include "core/named_paths.h"
#include "fuzz/fuzz_support.h"
#include "songdb/sync/sync_download.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path scratch = tb::fuzz::ScratchFolder();
  static const std::string zip = (scratch / "temp_store.zip").string();
  static const fs::path store = scratch / "STORE";
  std::error_code ec;
  fs::remove_all(store, ec);
  fs::create_directories(store, ec);
  tb::Paths().StoreFolderPath = store.string();
  tb::fuzz::WriteFile(zip, data, size);
  const bool unpacked = tb::UnpackSyncStore(zip);
  size_t files = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(scratch, ec)) {
    const fs::path p = e.path();
    if (p == zip || p == store) continue;
    TB_FUZZ_CHECK(p.parent_path() == store);
    TB_FUZZ_CHECK(e.is_regular_file() && !e.is_symlink());
    ++files;
  }
  if (!unpacked) TB_FUZZ_CHECK(files == 0);
  return 0;
}
