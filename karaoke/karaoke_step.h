#pragma once
#include <cstdint>

namespace tb {

// Follows one event of the playing MIDI song: current line, sung text, screen slots; with
// collect set (the rebuild) hands the sung pieces of a controller-sync song to
// AppendCollectedLyricEvent and leaves the chord tracker alone.
void KaraokeStepEvent(int32_t& position, bool collect);

}  // namespace tb
