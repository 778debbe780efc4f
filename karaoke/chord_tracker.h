#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tb {

// The chord display follows the music: the cells of the chord bar, the played part of the
// current chord line and the progress bar to the next chord. The tracker changes only the
// chord state (it runs on the clock thread for MIDI songs); the grids are written on the UI
// thread from the events it raises.
//
// position: the event index playback reached for MIDI songs; the position in ms for audio
// and video songs. update: the grids are rewritten at the end.
void TrackChordsAtEvent(int32_t position, bool update);
// Starts or hides the progress bars; the tracker calls it in the scrolling bar.
void UpdateChordProgressBar(int32_t ms);

// One chord grid as a window shows it: the texts of its columns and the highlighted one.
struct ChordGridView {
  std::array<std::string, 10> Cells{};
  int Highlighted = 0;
};
// The number of columns the grids show: the cells, one more with smooth scrolling.
int ChordGridColumns();
// Writes the cells of the chord bar that differ from the grid's (all of them with update or
// without smooth scrolling) and, in the paged bar, moves the highlight to the current chord.
// False when nothing changed or the song has no chords. Both grids use it.
bool HighlightChordCell(ChordGridView& grid, bool update);

}  // namespace tb
