// The download list of the database sync service: every file it names lands inside its local
// folder, with an address that cannot leave the id's online folder.
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "settings/program_settings.h"
#include "songdb/sync/sync_download.h"
#include "songdb/sync/sync_service.h"

namespace {

bool HasParentPart(std::string_view path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == ".." || path.substr(start, end - start) == ".") return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  tb::Settings().OnlineAddresses.VendorHost = "https://h";
  const tb::SyncDownloadFolders folders{"/songs", "/linked"};
  const auto entries = tb::ParseSyncDownloadList(input);
  if (!entries) return 0;
  for (const tb::SyncListEntry& e : *entries) {
    TB_FUZZ_CHECK(e.name.find_first_of("/\\") == std::string::npos);
    const auto place = tb::PlaceSyncEntry(e, folders);
    if (!place) continue;
    const std::string_view local = place->local;
    TB_FUZZ_CHECK(local.starts_with("/songs/") || local.starts_with("/linked/"));
    TB_FUZZ_CHECK(!HasParentPart(local.substr(1)) && local.find('\\') == std::string_view::npos);
    const std::string url = tb::OnlineCopyAddress("ID", place->remote);
    TB_FUZZ_CHECK(url.starts_with("https://h/tbsync/ID/"));
    TB_FUZZ_CHECK(url.find_first_of("?#\\ \r\n") == std::string::npos && !HasParentPart(url.substr(8)));
  }
  return 0;
}
