// The background songs' list file (defbk.tbbktr). Whatever reads keeps at most the list's
// capacity; the list written again reads back the same, titles without their double quotes.
#include <string>
#include <vector>

#include "background/backtrack_list.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("defbk.tbbktr"), again = tb::fuzz::ScratchPath("again.tbbktr");
  tb::fuzz::WriteFile(path, data, size);
  tb::ClearBacktrackList();
  if (!tb::ReadBacktrackListFile(path)) {
    TB_FUZZ_CHECK(tb::BacktrackList().empty());
    return 0;
  }
  TB_FUZZ_CHECK(tb::BacktrackList().size() <= tb::kBacktrackCapacity);
  std::vector<tb::FileEntry> read = tb::BacktrackList();
  for (tb::FileEntry& e : read) std::erase(e.Title, '"');
  TB_FUZZ_CHECK(tb::WriteBacktrackListFile(again));
  tb::ClearBacktrackList();
  TB_FUZZ_CHECK(tb::ReadBacktrackListFile(again));
  TB_FUZZ_CHECK(tb::BacktrackList() == read);
  return 0;
}
