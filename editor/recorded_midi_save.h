#pragma once
#include <functional>
#include <string>

#include "editor/midi_song_save.h"

namespace tb {

// "Save midi in advanced mode": the song played from its start as the performer set it up,
// silently and five times faster, on a 2 ms sequencer period, and everything the player
// sends recorded into path. The wait runs Qt's event loop, so the dialog's Abort
// (AbortRequested) is heard; progress gets each new whole percentage of the events played.
// An abort, or a recording of fewer than two events, leaves no file. The sequencer's period
// and step are those of before in every case. UI thread.
MidiSaveResult SaveMidiByRecording(const std::string& path, const std::function<void(int)>& progress);

}  // namespace tb
