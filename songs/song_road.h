#pragma once
#include <cstdint>
#include <string>

#include "songdb/song_state.h"
#include "songs/song_grid.h"

namespace tb {

// The road of one song around NextSongSlot: which song follows the current one and how it
// loads. UI thread.
struct SongRoadState {
  uint8_t BookedKind = 0;       // the SongKind of NextSongSlot
  int32_t LastRandomPick = 0;   // the shuffle's last index
  bool NextSongBusy = false;    // LoadNextInList runs
  SongEntry MediaFileToBook;    // a file from outside the grid that BookSong books
  void reset() { *this = SongRoadState{}; }
};
SongRoadState& SongRoad();  // the one instance

// A grid entry as the song loaders and the booking keep it.
SongEntry SongEntryOf(const FileEntry& entry);

// The booking entry of a file from outside the grid: its name, the type of its ending
// ("mid" for ".midi"), no database ID.
SongEntry OutsideFileEntry(const std::string& path);

// The entry becomes the current song and the loader of its type (any case) opens it; false,
// with nothing changed, for a type no loader takes.
bool LoadEntryByType(const SongEntry& entry);

// Books the entry after the grid's selected one (column by column), or a random one with
// "Next RNDM"; the grid moves to it. "STOP" when nothing follows.
void PickNextFromGrid();

// The window's loadFromList without its focus step: the selected entry loads by its type, the
// following one is booked and shown.
void LoadFromList();

// Mainw.LoadNextInList: the booked song loads by its type and the one after it is booked.
// Refused while it runs or while a seek or key change runs.
void LoadNextInList();

// The window's PrenotaSong without its focus step: books the grid's current entry, or with
// mediaFile the SongRoad's MediaFileToBook. False, changing nothing, while a crossfade runs.
bool BookSong(bool mediaFile);

}  // namespace tb
