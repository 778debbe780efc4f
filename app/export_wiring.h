#pragma once

namespace tb {

// What the MIDI file export and the booked-song analysis need of the other engines: the
// karaoke engine's lyric rebuilds and chord names, the user sounds' programs, and the booked
// song's key and locators filled from its file when the analysis comes back; the current song's
// edited locators stored when its settings are saved. Once at start-up.
void WireExportServices();

}  // namespace tb
