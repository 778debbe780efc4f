// The media explorer's saved-edits file. Every record it holds writes back to the same 130
// bytes' meaning, and a load keeps only records that carry an edit and leaves a file that
// reads as exactly those records.
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "songs/media_saved_edits.h"

namespace {

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto records = tb::ParseSavedEdits(bytes);
  TB_FUZZ_CHECK(records.size() == size / tb::kSavedEditRecordBytes);
  for (const tb::SavedEdit& e : records) {
    TB_FUZZ_CHECK(e.key.size() == tb::kSavedEditFieldBytes);
    const std::string back = tb::SavedEditBytes(e);
    TB_FUZZ_CHECK(back.size() == tb::kSavedEditRecordBytes);
    const auto again = tb::ParseSavedEdits(back);
    TB_FUZZ_CHECK(again.size() == 1 && again[0] == e);
  }

  static const std::string path = tb::fuzz::ScratchPath("mediasaves.tmsvs");
  tb::fuzz::WriteFile(path, data, size);
  tb::SavedEditsTable table(path);
  table.LoadSavedEdits();
  for (const tb::SavedEdit& e : table.Records()) TB_FUZZ_CHECK(e.keyShift != 0 || !e.note.empty());
  if (!table.Records().empty() && size >= tb::kSavedEditRecordBytes) {
    std::string file;
    for (const tb::SavedEdit& e : table.Records()) file += tb::SavedEditBytes(e);
    const auto reread = tb::ParseSavedEdits(FileBytes(path).substr(0, file.size()));
    TB_FUZZ_CHECK(reread == table.Records());
  }
  return 0;
}
