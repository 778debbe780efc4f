#pragma once
#include <cstdint>

namespace tb {

// Plays one slot of the song: transposition, drum map, velocities, mutes, locks and
// program remap, keeping the channel state and the sounding notes in step with what
// went out. The caller (the tick) holds EngineMutex(). A slot outside 1..199999 is ignored.
void DispatchEvent(int32_t slot);

// 0 kick, 1 snare, 2 toms, 3 hi-hats, 4 cymbals, 5 percussion 1, 6 percussion 2, 7 other.
int DrumPartClass(int kitNote);

}  // namespace tb
