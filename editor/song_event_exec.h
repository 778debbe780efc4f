#pragma once
#include <cstdint>

namespace tb {

// Carries out event k (1-based) of the current song's events through the engines' calls.
// An index outside the list or a type outside 1..20 does nothing. False when the action
// failed (a value that does not fit, a track above 16): the caller's tick or run ends there.
// UI thread.
bool ExecuteSongEvent(int32_t k);

}  // namespace tb
