#include "karaoke/lyric_event_rebuild.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "core/ui_state.h"
#include "karaoke/karaoke_step.h"
#include "karaoke/lyric_model.h"
#include "midi/song_model.h"

namespace tb {
namespace {

// The chord list's next chord, when event p has reached its time. Only chords of the list
// are written: past the last one the times read 0 in a song whose list was never closed.
void AppendDueChord(int32_t& n, int32_t p) {
  const ChordList& c = Chords();
  const int32_t time = Song().SongEventList[p].EventTime;
  if (n >= kMaxChords || time < c.ChordTime[n + 1]) return;
  if (c.ChordTime[n + 1] <= 0 && n >= c.ChordCount) return;
  ++n;
  AppendChordLyricEvent(c.ChordName[n], time);
}

}  // namespace

void AppendCollectedLyricEvent(const std::string& text, int32_t time) {
  std::lock_guard lock(EngineMutex());
  SongModel& song = Song();
  const int64_t at = int64_t{song.EventCount} + song.AppendedEventCount + 1;
  if (at >= kEventSlots) return;
  ++song.AppendedEventCount;
  SongEvent& e = song.SongEventList[static_cast<size_t>(at)];
  e.EventStatus = 0xFF;
  e.EventData1 = 0x05;
  e.sTesto = text;
  e.EventTime = time;
}

void AppendChordLyricEvent(const std::string& name, int32_t time) {
  AppendCollectedLyricEvent("%" + name + " ", time);
}

namespace {

// The walk every rebuild shares: from slot `first` to the last event, perEvent clears what
// the rebuild replaces, then the chords due at that slot are appended; with sort the
// appended events are sorted in from slot sortFrom.
template <typename PerEvent>
void RebuildEvents(int32_t first, bool sort, int32_t sortFrom, PerEvent perEvent) {
  std::lock_guard lock(EngineMutex());
  SongModel& song = Song();
  song.AppendedEventCount = 0;
  int32_t n = 0;
  const int32_t count = EventCountInSlots();
  for (int32_t p = first; p <= count; ++p) {
    perEvent(song.SongEventList[p], p);
    AppendDueChord(n, p);
  }
  if (sort) SortKaraokeEventsByTime(sortFrom, count + song.AppendedEventCount);
}

bool IsChordText(const SongEvent& e) {
  return IsMeta(e, 0x05) && !e.sTesto.empty() && e.sTesto[0] == '%';
}

}  // namespace

void RebuildLyricEvents() {
  RebuildEvents(0, !Ui().SongbookMode, 0, [](SongEvent& e, int32_t p) {
    int32_t at = p;
    KaraokeStepEvent(at, true);
    if (IsMeta(e, 0x05)) e.sTesto.clear();
  });
}

void RebuildChordEvents() {
  RebuildEvents(0, true, 0, [](SongEvent& e, int32_t) {
    if (IsChordText(e)) e.sTesto.clear();
  });
}

void RebuildChordAndTextEvents() {
  RebuildEvents(1, true, 1, [](SongEvent& e, int32_t p) {
    int32_t at = p;
    KaraokeStepEvent(at, true);
    if (IsChordText(e)) e.sTesto.clear();
    if (IsMeta(e, 0x01) && Chords().ChordsFromTextEvents) e.sTesto.clear();
  });
}

}  // namespace tb
