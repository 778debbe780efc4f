#include "karaoke/sync_edit_list.h"

#include <algorithm>

#include <mutex>

#include "core/program_reset.h"
#include "midi/lyric_chord_state.h"
#include "midi/song_model.h"

namespace tb {

SyncEditListModel& SyncEditList() {
  static SyncEditListModel list;
  return list;
}
void ClearSyncEditList() {
  {
    std::lock_guard lock(EngineMutex());
    KaraokeLyrics& k = Lyrics();
    EmptyTexts(k.Syllable);
    std::fill(k.SyllableMs.begin(), k.SyllableMs.end(), 0);
    k.SyllableCount = 0;
  }
  SyncEditListModel& list = SyncEditList();
  list.EmptyEntries();
  list.UnitLengths.fill(0);
  list.UnitCount = list.NextIndex = list.RecordedLength = 0;
  // A break left over from an abandoned run would put a LF before the next run's start entry.
  list.PendingLineBreak = false;
}

std::string PrefixLinesWithBar(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  bool first = true;
  while (true) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    if (!first) out += '\n';
    if (!first && !line.empty() && line.front() != '|') out += '|';
    out += line;
    first = false;
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

const ProgramStateReset kSyncEditListReset("SyncEditList", [] { SyncEditList().reset(); });

}  // namespace tb
