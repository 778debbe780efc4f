// An archive through the ZIP class: opened from memory, every entry's fields, every entry
// extracted into memory and into a folder, then every entry copied into a new archive
// written to memory, which must open again with every entry copied.
#include <filesystem>
#include <string>
#include <system_error>
#include <variant>

#include "core/zip_archive.h"
#include "fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

// Nothing may be written beside the target folder.
void CheckOnlyTargetWritten(const fs::path& scratch, const fs::path& target) {
  for (const auto& entry : fs::directory_iterator(scratch)) {
    TB_FUZZ_CHECK(entry.path() == target);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const tb::ZipBytes archive(data, data + size);
  tb::cZipArchive zip;
  if (!zip.OpenArchive(archive)) return 0;
  for (int32_t i = 0; i < zip.FileCount(); ++i) zip.FileInfo(i, -1);

  for (int32_t i = 0; i < zip.FileCount(); ++i) {
    tb::ZipBytes out;
    zip.Extract(&out, i);
  }
  static const fs::path scratch = tb::fuzz::ScratchFolder();
  static const fs::path target = scratch / "out";
  std::error_code ec;
  fs::create_directories(target, ec);
  zip.Extract(target.string() + "/");
  CheckOnlyTargetWritten(scratch, target);
  fs::remove_all(target, ec);

  // An entry that cannot be copied is reported and left out; the others must read back.
  tb::cZipArchive copy;
  for (int32_t i = 0; i < zip.FileCount(); ++i) copy.AddFile(tb::ZipEntryRef{&zip, i});
  int32_t dropped = 0;
  copy.Error = [&dropped](int32_t, const std::string&, std::string&, bool&) { ++dropped; };
  tb::ZipBytes written;
  if (copy.CompressArchive(&written)) {
    tb::cZipArchive reread;
    TB_FUZZ_CHECK(reread.OpenArchive(written));
    TB_FUZZ_CHECK(reread.FileCount() == copy.FileCount() - dropped);
  }
  return 0;
}
