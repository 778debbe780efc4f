#include "karaoke/sync_editor.h"

#include <algorithm>
#include <mutex>

#include "audio/audio_song_state.h"
#include "core/ui_state.h"
#include "karaoke/sync_edit_list.h"
#include "midi/song_model.h"

namespace tb {
namespace {

constexpr int32_t kMidiTimeStep = 10;

int32_t PlayedEventTime() {
  std::lock_guard lock(EngineMutex());
  const int32_t index = std::clamp(Song().PlayIndex, 0, static_cast<int32_t>(Song().SongEventList.size()) - 1);
  return Song().SongEventList[static_cast<size_t>(index)].EventTime;
}

}  // namespace

void RecordSyncTime(std::string entryText, int32_t slot) {
  if (slot < 0 || slot >= kSyncEditSlots) return;
  auto& list = SyncEditList();
  const auto kind = Song().SongKind;
  if (kind == kMidiSong) {
    int32_t time = PlayedEventTime();
    if (slot > 1 && time <= list.Times[slot - 1]) time = list.Times[slot - 1] + kMidiTimeStep;
    list.Texts[slot] = std::move(entryText);
    list.Times[slot] = time;
    return;
  }
  if (kind != kAudioSong && kind != kVideoSong) return;
  if (list.PendingLineBreak) entryText.insert(0, 1, '\n');
  // A LF past the text's first character ends the line: it waits for the next line's start.
  list.PendingLineBreak = entryText.find('\n', 1) != std::string::npos;
  if (list.PendingLineBreak) entryText.pop_back();
  if (slot == 1) entryText.insert(0, 1, '\n');
  list.Texts[slot] = std::move(entryText);
  list.Times[slot] = kind == kAudioSong ? AudioState().SongPositionMs : static_cast<int32_t>(Ui().VideoPositionMs);
}

}  // namespace tb
