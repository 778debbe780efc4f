/*
 * Turns one channel's note events into a list of starts, pitches and lengths for the score, and
 * derives the note values and octave shift used in drawing it. BuildSheetNoteList makes a single
 * pass over the events; BuildPlayingSheetNoteList wraps it in the engine mutex for the loaded
 * song.
 */
#include "midi/score_notes.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "midi/song_model.h"

namespace tb {

void SheetNoteList::clear() {
  std::fill(start.begin(), start.end(), 0);
  std::fill(note.begin(), note.end(), 0);
  std::fill(length.begin(), length.end(), 0);
  std::fill(nextOpen.begin(), nextOpen.end(), -1);
  count = 0;
}

int32_t BuildSheetNoteList(const SongModel& song, int channel, SheetNoteList& list) {
  list.clear();
  if (channel < 1 || channel > 16) return 0;
  // head and tail hold the first and last open slot of a pitch, -1 for none. With pitch 64 struck
  // at 960 and 1200, a note-off at 1440 gives the first note length 480 and makes the second the
  // new head.
  std::array<int32_t, 128> head, tail;
  head.fill(-1);
  tail.fill(-1);
  const uint8_t noteOn = uint8_t(0x90 + channel - 1), noteOff = uint8_t(0x80 + channel - 1);
  const int32_t last = std::min(song.EventCount, int32_t(song.SongEventList.size()) - 1);
  int32_t n = 0;
  for (int32_t i = 0; i <= last && n < kSheetNoteLimit; ++i) {
    const SongEvent& e = song.SongEventList[size_t(i)];
    const uint8_t pitch = e.EventData1 & 0x7F;
    if (e.EventStatus == noteOn && e.EventData2 != 0) {
      list.start[size_t(n)] = e.EventTime;
      list.note[size_t(n)] = pitch;
      if (tail[pitch] >= 0) list.nextOpen[size_t(tail[pitch])] = n;
      else head[pitch] = n;
      tail[pitch] = n;
      ++n;
    } else if ((e.EventStatus == noteOn || e.EventStatus == noteOff) && head[pitch] >= 0) {
      const int32_t slot = head[pitch];
      list.length[size_t(slot)] = e.EventTime - list.start[size_t(slot)];
      head[pitch] = list.nextOpen[size_t(slot)];
      // An emptied queue drops its tail too, or the next note would be linked behind a closed slot
      // and never become head.
      if (head[pitch] < 0) tail[pitch] = -1;
    }
  }
  list.count = n;
  return n;
}

DurationTable MakeDurationTable(int32_t ppqn, bool triplets) {
  const double p = ppqn;
  auto r = [](double x) { return int32_t(std::nearbyint(x)); };
  DurationTable d{};
  d[1] = r(p / 4);
  d[2] = r(p / 2);
  d[3] = d[2] + d[1];
  d[4] = ppqn;
  d[5] = d[4] + d[2];
  d[6] = d[4] + d[2] + d[1];
  d[7] = 2 * ppqn;
  d[8] = d[7] + d[4];
  d[9] = d[7] + d[4] + d[2];
  d[10] = 4 * ppqn;
  if (triplets) {
    // Rewritten in ascending order, because later slots add up earlier ones: at 480, 80 and 160
    // make slot 3 240. Slots 9 and 10 keep their plain values.
    d[1] = r(p / 6);
    d[2] = r(p / 3);
    d[3] = d[2] + d[1];
    d[4] = r(2 * p / 3);
    d[5] = ppqn + d[2];
    d[6] = d[4] + d[2] + d[1];
    d[7] = r(2 * p + p / 3);
    d[8] = d[7] + d[4];
  }
  return d;
}

int32_t ComputePitchOffset(const SheetNoteList& list, int32_t base) {
  int high = 0, low = 0;
  for (uint8_t note : list.note) {
    const int32_t v = note + base;
    if (v >= 77 && v <= 109) ++high;
    if (v >= 25 && v <= 39) ++low;
  }
  if (high > low) return base - 12;
  if (low > high) return base + 12;
  return base;
}

int32_t BuildPlayingSheetNoteList(int channel, SheetNoteList& list) {
  std::lock_guard lock(EngineMutex());
  return BuildSheetNoteList(Song(), channel, list);
}

}  // namespace tb
