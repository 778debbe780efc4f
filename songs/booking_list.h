#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "songs/song_grid.h"

namespace tb {

// The booking list (F10): entries 0 to F10Count - 1 in play order, every later slot blank.
// Adding stops at 2000 entries; a list file may fill all 2031 slots.
inline constexpr int32_t kF10Slots = 2031;
inline constexpr int32_t kF10AddLimit = 2000;

// The slots are made at their first use: a start that only asks how many entries there are
// keeps the 2031 blank entries (300 kB) out of its memory.
class BookingSlots {
 public:
  using Slots = std::array<FileEntry, kF10Slots>;
  FileEntry& operator[](size_t i) { return Made()[i]; }
  const FileEntry& operator[](size_t i) const { return Made()[i]; }
  FileEntry& at(size_t i) { return Made().at(i); }
  const FileEntry& at(size_t i) const { return Made().at(i); }
  FileEntry* data() { return Made().data(); }
  Slots::iterator begin() { return Made().begin(); }
  Slots::iterator end() { return Made().end(); }
  Slots::const_iterator begin() const { return Made().cbegin(); }
  Slots::const_iterator end() const { return Made().cend(); }
  static constexpr size_t size() { return kF10Slots; }

 private:
  Slots& Made() const {
    if (!slots_) slots_ = std::make_unique<Slots>();
    return *slots_;
  }
  mutable std::unique_ptr<Slots> slots_;
};

struct BookingList {
  BookingSlots F10List;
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
