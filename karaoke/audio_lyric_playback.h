#pragma once
#include <cstdint>

namespace tb {

// An audio or video song's lyrics follow the playback time: every timed syllable before the
// position is passed, a syllable with a line break moves to the next line, and the current
// line's screen slot shows as many of its characters sung as the passed syllables hold.
void AdvanceAudioLyrics(int32_t position);
// After a jump: the lyrics start again from the first syllable and pass everything before
// the position, the chords follow, and the screen slots are emptied and marked for a redraw.
void SeekAudioLyrics(int32_t position);

}  // namespace tb
