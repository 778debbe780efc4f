#pragma once
#include <cstdint>

namespace tb {

// Builds the lyric lines, line starts and chords of the loaded MIDI song from its lyric
// (FF 05) or text (FF 01) meta events and picks the source. Controller-sync songs are left
// alone. Rewrites event texts in the song: line breaks become CR, long lines get breaks.
void PrepareMidiLyrics();
// position returns as the event count + 1, line as the last line's index, chords as the count.
void BuildLinesFromLyricEvents(int32_t& position, int32_t& line, int32_t& chords);
void BuildLinesFromTextEvents(int32_t& position, int32_t& line, int32_t& chords);
void NormalizeLyricEventText(int32_t position);
// Moves to the next line now, or leaves the change pending when the nearest syllable before
// (fromCurrent: at) position has the time of event position. A position of 0 becomes 1.
void LookBackLineStart(int32_t& position, bool fromCurrent);

}  // namespace tb
