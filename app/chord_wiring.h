#pragma once

namespace tb {

// The chord units answer the MIDI engine's and the karaoke engine's chord requests: the
// notation at load, the list's transposition, the chord placement and the tracker asked
// from the UI thread. Connected once; the program's start-up calls it with the engines.
void WireChordRequests();

}  // namespace tb
