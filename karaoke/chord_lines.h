#pragma once
#include <cstdint>

namespace tb {

// The chord line over every lyric line, in half-width columns: the column layout puts each
// chord at twice its lyric column, the spread layout spreads a line's chords evenly over
// twice the line's length. Also empties the played parts.
void GenerateChordLines();
void BuildChordLinesByColumn();
void SpreadChordLines(int32_t lastLine);

// The lyric line and column of every chord of a MIDI song, from its lyric events (or the
// program's own sync marks).
void MapChordsToLyricLines();
// The column of every chord of an audio song from its timed syllables; also decides whether
// the lyrics come in whole lines.
void MapChordsToSyllables();
// Whether the time of event e differs from that of the nearest earlier lyric text (from e
// itself with inclusive).
bool PrecedingLyricTimeDiffers(int32_t e, bool inclusive);

}  // namespace tb
