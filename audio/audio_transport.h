#pragma once
#include <cstdint>

namespace tb {

// Moves the second track to the song position, less its start offset. Before the offset the
// player waits at 0 and the rest of the offset becomes the delay the next start serves.
void SeekSecondTrack(int32_t positionMs);

}  // namespace tb
