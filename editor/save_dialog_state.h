#pragma once

namespace tb {

// The save dialog's program-wide flags.
struct SaveDialogFlags {
  // The exports may propose and overwrite the song's own file; never stored in the settings.
  bool AllowOverwriteSongFile = false;
  // From the end of the dialog's load to its unload: the song editor's refresh stands still.
  bool SaveDialogOpen = false;
  bool MainTrackSaveRunning = false;
  // The developer console's metronome-drummer save mode: a MIDI save writes the style parts.
  bool VudurUziduzuSaveMode = false;
  void reset() { *this = SaveDialogFlags{}; }
};
SaveDialogFlags& SaveDialog();

}  // namespace tb
