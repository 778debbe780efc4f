/*
 * Swaps the loaded song's marker events for its locators in the shared event list, sorts that list
 * by time and saves it, so the song in memory changes even when the save fails.
 */
#include "songdb/midi_locators_save.h"

#include <algorithm>
#include <mutex>

#include "karaoke/midi_sync_events.h"
#include "midi/song_model.h"
#include "songdb/song_state.h"

namespace tb {
namespace {

constexpr int32_t kLocatorCount = 10;

}  // namespace

bool WriteLocatorsToMidiFile(const std::string& path, int32_t count) {
  const int32_t c = RemoveMarkerEventsFromMidi();
  {
    std::lock_guard lock(EngineMutex());
    SongModel& song = Song();
    // Slot 0 is unused, so kEventSlots - 1 - c slots are free: with c = 3 and count = 12, at most
    // ten locators go to slots 4 to 13.
    const int32_t n = std::clamp(count, 0, std::min(kLocatorCount, kEventSlots - 1 - c));
    for (int32_t k = 1; k <= n; ++k) {
      const SongLocator& l = Locators().Current[size_t(k)];
      SongEvent& e = song.SongEventList[size_t(c + k)];
      e = SongEvent{};
      e.EventStatus = 0xFF;
      e.EventData1 = 0x06;
      e.sTesto = l.Name;
      e.EventTime = l.Position;
    }
    song.EventCount = c + n;
    SortKaraokeEventsByTime(1, song.EventCount);
  }
  return SaveSongTextEvents(path, true);
}

}  // namespace tb
