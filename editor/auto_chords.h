#pragma once

namespace tb {

// Replaces the loaded MIDI song's chords with those the chord detector finds in its file; the
// chord tracking starts again from the first chord. The steps after the detector run on
// whatever list it left. False when the detector could not run. UI thread.
bool RunAutoChords();

}  // namespace tb
