#pragma once
#include <cstdint>

namespace tb {

// Loads the song's second track into player 17 once the song itself is loaded: its level,
// key and tempo, and its controls on the main window. transposeSource -1 takes the MIDI
// song's key, 0 the audio song's, any other value leaves the key alone. False when the
// track's file is missing; the caller shows the notice.
bool LoadSecondTrack(int16_t transposeSource);

}  // namespace tb
