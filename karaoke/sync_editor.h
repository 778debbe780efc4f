#pragma once
#include <cstdint>
#include <string>

namespace tb {

// Stamps one tap of a sync run into slot of the entry list with the loaded song's position at
// this moment: the time of the last event the MIDI engine played (kept growing by 10 ticks
// over the slot before), or the audio or video position in milliseconds. An audio or video
// line's LF moves from the end of its last unit to the front of the next line's first one.
// Songs of other kinds record nothing. UI thread.
void RecordSyncTime(std::string entryText, int32_t slot);

}  // namespace tb
