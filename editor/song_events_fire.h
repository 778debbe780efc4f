#pragma once
#include <cstdint>

#include "core/numbered_kinds.h"
#include "songdb/song_state.h"

namespace tb {

// Where playback stands on one display tick, copied once for the whole check.
struct SongEventClock {
  SongKind Kind = kNoSong;
  double SongPosition = 0;  // MIDI: ticks, or ms in millisecond mode
  float MsPerTick = 1.0f;   // at the file's first tempo
  int32_t Lead = 0;         // "RisTimer": a MIDI event fires this much early
  int32_t AudioPositionMs = 0, VideoPositionMs = 0;
};
SongEventClock ReadSongEventClock();
bool SongEventDue(const TimedSongEvent& event, const SongEventClock& clock);

// One event per display tick: the first event due after the one fired last, or after a jump
// back the latest due one. False when the fired event's action failed; it counts as fired
// all the same and is not tried again. UI thread.
bool CheckSongEvents();
bool CheckSongEvents(const SongEventClock& clock);
// The events of a text, picture or PDF song, all in list order; a failing one ends the run.
bool ExecuteAllSongEvents();

}  // namespace tb
