#pragma once
#include <functional>
#include <string>

#include "editor/midi_song_save.h"

namespace tb {

// What the recording tells the window that started it: each new whole percentage of the
// events played, and the main window to disable for the run and enable after it.
struct RecordingHooks {
  std::function<void(int)> progress;
  std::function<void(bool)> mainWindowEnabled;
};

// "Save midi in advanced mode": the song played from its start as the performer set it up,
// silently and five times faster, on a 2 ms period of the window-timer clock, and everything
// the player sends recorded into path. A start locator after the first note makes the file
// begin there. The wait runs Qt's event loop, so the clock and the dialog's Abort
// (AbortRequested) are served. An abort, or a recording of fewer than two events, leaves no
// file. The sequencer's period, step and clock mode and the display timer are those of
// before in every case. UI thread.
MidiSaveResult SaveMidiByRecording(const std::string& path, const RecordingHooks& hooks);

}  // namespace tb
