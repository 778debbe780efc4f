#pragma once
#include <cstdint>
#include <vector>

#include "midi/song_texts.h"

namespace tb {

// What the song routines need of the main window: its tempo label.
struct TempoView {
  virtual ~TempoView() = default;
  virtual void ShowTempo(int bpm) = 0;  // LbLtempo2
};
void SetTempoView(TempoView* view);  // nullptr: no label to show

// The event times before the last quantization, slots 0 to EventCount.
std::vector<int32_t>& UnquantizedTimes();
// The grid of the last quantization in divisions of a quarter (0 = none); a load keeps it.
int32_t& QuantizeDivision();

// Each routine takes EngineMutex() itself (it is recursive, so a holder may call them).

// Time of the first note event among slots 1 to 1000; 0 when none.
int32_t FirstNoteTime();
// Highest slot holding a note event among the last 1001 (EventCount down); 0 when none.
int32_t LastNoteIndex();
// Empties every event slot; EventCount stays.
void ClearMidiEvents();
// The tempo at which the whole song plays in the time its tempo map gives it; SongBpm when
// fewer than two entries or 30 BPM or less.
float AverageTempo();
// TempoRatio and StepMs from TargetBpm; with show, the tempo label shows the played tempo.
void ApplyTempoRatio(bool& show);
// The last bar start (first time signature) not after the locator, or the first note.
int32_t GetBarStartBefore(SongLocatorEntry& locator);
// Restores the unquantized times, then snaps every time to the grid of Ppqn / division.
// A division whose grid would be 0 ticks is refused: the song stays unquantized.
void QuantizeEvents(int32_t& division);

}  // namespace tb
