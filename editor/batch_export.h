#pragma once
#include <functional>
#include <string>
#include <vector>

#include "editor/midi_song_save.h"

namespace tb {

// What the save dialog does for each booked song of a batch: refresh its channel table from
// the loaded song and give back the options it now holds; show a caption; let window
// messages (Abort among them) run.
struct BatchExportHooks {
  std::function<MidiSaveOptions()> songLoaded;
  std::function<void(const std::string&)> caption;
  std::function<void()> pump;
};

struct BatchExportResult {
  std::vector<std::string> Written;
  bool cancelled = false;  // the Abort button stopped it
};

// The booked MIDI, KAR and MGV files whose file exists, every slot of the list to its last.
int CountBookedMidiFiles();

// Every booked MIDI song, loaded with its stored settings (the player's current ones when it
// is not in the song database), written into folder as a MIDI file of its own name and
// extension, or rendered as a WAV of its name. A name taken earlier in the run gets " (2)",
// " (3)" ... so no output replaces another. "Autostart" is off meanwhile and back after.
BatchExportResult ExportAllF10(const std::string& folder, bool asWave, const BatchExportHooks& hooks);

}  // namespace tb
