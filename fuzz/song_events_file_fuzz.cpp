// A song's events file (.tevn) given the input. The events a load keeps, saved and loaded
// again, must be the same events.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "songdb/song_events_file.h"
#include "songdb/song_state.h"

namespace {

bool Same(const std::vector<tb::TimedSongEvent>& a, const std::vector<tb::TimedSongEvent>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].Time != b[i].Time || a[i].Kind != b[i].Kind || a[i].Data != b[i].Data || a[i].P1 != b[i].P1 ||
        a[i].P2 != b[i].P2 || a[i].P3 != b[i].P3 || a[i].P4 != b[i].P4)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = tb::fuzz::ScratchPath("input.tevn");
  const std::string copy = tb::fuzz::ScratchPath("saved.tevn");
  tb::fuzz::WriteFile(path, data, size);
  if (!tb::LoadSongEvents(path)) return 0;
  const std::vector<tb::TimedSongEvent> once = tb::SongEvents().List;
  TB_FUZZ_CHECK(tb::SaveSongEvents(copy));
  TB_FUZZ_CHECK(tb::LoadSongEvents(copy));
  TB_FUZZ_CHECK(Same(tb::SongEvents().List, once));
  return 0;
}
