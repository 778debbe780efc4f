#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace tb {

struct SongModel;

constexpr int kSheetNoteSlots = 4097;  // slots 0 to 4096
constexpr int kSheetNoteLimit = 4001;  // notes taken from one channel at most

// The shown channel's notes in event order; every slot after the last note holds zeros.
struct SheetNoteList {
  std::vector<int32_t> start = std::vector<int32_t>(kSheetNoteSlots);
  std::vector<uint8_t> note = std::vector<uint8_t>(kSheetNoteSlots);
  std::vector<int32_t> length = std::vector<int32_t>(kSheetNoteSlots);
  // The queue of open notes per pitch: the slot after each one in it, -1 at the end.
  std::vector<int32_t> nextOpen = std::vector<int32_t>(kSheetNoteSlots);
  int32_t count = 0;
  void clear();
};

// Note values in ticks, slots 0 to 10 (11 to 15 stay 0).
using DurationTable = std::array<int32_t, 16>;

// Collects channel 1..16's notes from events 0 to EventCount. A note-off (or a note-on of
// velocity 0) closes the oldest open note of its pitch, so overlapping notes of one pitch end
// in the order they began and each is measured once; a note never closed keeps length 0.
// The caller holds EngineMutex(); the list is a copy that drawing reads without it.
int32_t BuildSheetNoteList(const SongModel& song, int channel, SheetNoteList& list);
// The same of the loaded song, taking the engine mutex itself.
int32_t BuildPlayingSheetNoteList(int channel, SheetNoteList& list);

// The plain note values of a PPQN, or with triplets slots 0 to 8 in their triplet values.
DurationTable MakeDurationTable(int32_t ppqn, bool triplets);

// Semitones every note moves when drawn: base (key shift plus transposition), an octave down
// when more notes lie in 77..109 than in 25..39, an octave up in the other case.
int32_t ComputePitchOffset(const SheetNoteList& list, int32_t base);

}  // namespace tb
