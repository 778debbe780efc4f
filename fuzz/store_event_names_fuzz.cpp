// The files a downloaded events file links, as the sync's download places them below its
// "_tevn_linked_files_" folder: for each picture or sound event of the file (and for the
// input taken as one such path), a place taken is one folder and one name inside it.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "songdb/song_events_file.h"
#include "songdb/sync/sync_download.h"

namespace {

void CheckPlace(std::string_view data) {
  const auto place = tb::PlaceLinkedEventFile(data);
  if (!place) return;
  for (const std::string* part : {&place->folder, &place->name}) {
    TB_FUZZ_CHECK(!part->empty() && *part != "." && *part != "..");
    TB_FUZZ_CHECK(part->find_first_of(std::string_view("/\\:\0", 4)) == std::string::npos);
  }
  const std::filesystem::path root = "/linked/_tevn_linked_files_";
  const std::filesystem::path local = (root / place->folder / place->name).lexically_normal();
  TB_FUZZ_CHECK(local.parent_path().parent_path() == root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("linked.tevn");
  tb::fuzz::WriteFile(path, data, size);
  CheckPlace(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<tb::TimedSongEvent> list;
  tb::LoadSongEvents(path, list);
  for (const tb::TimedSongEvent& e : list) {
    if (e.Kind == 5 || e.Kind == 8) CheckPlace(e.Data);
  }
  return 0;
}
