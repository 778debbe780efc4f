#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "songs/song_grid.h"

namespace tb {

// The booking list (F10): entries 0 to F10Count - 1 in play order, every later slot blank.
// Adding stops at 2000 entries; a list file may fill all 2031 slots.
inline constexpr int32_t kF10Slots = 2031;
inline constexpr int32_t kF10AddLimit = 2000;

struct BookingList {
  std::array<FileEntry, kF10Slots> F10List{};
  int32_t F10Count = 0;
  void reset() { *this = BookingList{}; }
};
BookingList& Booking();  // the one instance

// An empty path books the grid's selected entry; any other path books that file with the key
// shift and note given. False when nothing was added (the list full, an empty cell).
bool AddSongToF10(const std::string& path, int32_t key, const std::string& note);
// The files whose type (SongTypeOfPath) is one of types, appended in order; the number
// really added.
int32_t AddFilesToF10(const std::vector<std::string>& paths, std::initializer_list<std::string_view> types);
// Empties the list; with an owner window it asks first. False when the performer declined.
bool ClearF10List(void* ownerWindow);
// Removes the entry of the grid's current cell.
void DeleteF10ListItem();
// Puts the list in random order.
void ShuffleF10List();
// Sorts the list by its titles in upper case, stably, in byte order; descending is the
// ascending order reversed.
void SortF10ListByName(bool ascending);
// BrowseW.aggiornaF10: the grid from the booking list, followed by one blank cell.
void aggiornaF10();

// The booking entry made from a file path.
FileEntry BookingEntryForPath(const std::string& path, int32_t key, const std::string& note);

}  // namespace tb
