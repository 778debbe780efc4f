// The medley's export taking its parts' lyrics or chords: the parts (a count, then each
// part's start and end as the project gives them), the mode, then the part songs' file with
// its sync blocks. Every taken entry lies within its part, at a time of 0 or more, and the
// joined list, however long the parts, is built without a fault.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/settings_support.h"
#include "karaoke/sync_edit_list.h"
#include "midi/song_model.h"
#include "settings/default_settings.h"
#include "songdb/medley_sync.h"
#include "songdb/song_params_link.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tb::fuzz::UseScratchFolders();
  tb::SetDefaultOptions(0);
  static tb::SongDbLoadParams params;  // as the start-up registers it
  tb::CurrentSongParamsSlot.Set(&params);
  // A song that takes no sync: the entries are built, not stored into a song.
  tb::Song().SongKind = tb::kDocumentSong;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("part.wav");
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto head = tb::fuzz::Take<uint8_t>(input);
  std::vector<tb::MedleyPart> parts;
  for (int p = 0; p <= head % 4; ++p) {
    const int32_t start = tb::fuzz::Take<int32_t>(input) & INT32_MAX;
    const int32_t end = tb::fuzz::Take<int32_t>(input);
    // The export takes only the parts whose span ends after 0.
    if (end > 0) parts.push_back({path, start, end});
  }
  tb::fuzz::WriteFile(path, input);
  tb::SyncEditListModel& list = tb::SyncEditList();
  list.reset();
  list.UnattendedSyncSave = true;
  list.ChordMode = (head & 0x80) != 0;
  for (const tb::MedleyPart& part : parts) {
    list.EmptyEntries();
    tb::ImportAudioSyncRange(part.path, 1.0, part.start, part.start, part.end, true);
    for (size_t s = 0; s < list.Times.size(); ++s) {
      TB_FUZZ_CHECK(list.Times[s] >= 0);
      if (!list.Texts[s].empty()) TB_FUZZ_CHECK(list.Times[s] <= part.end - part.start || part.start > part.end);
    }
  }
  tb::BuildMedleySync(parts);
  return 0;
}
