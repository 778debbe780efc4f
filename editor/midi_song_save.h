#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "midi/smf_export.h"

namespace tb {

// What the save dialog holds when a MIDI save starts.
struct MidiSaveOptions {
  uint8_t SecondsAtEnd = 0;
  bool FromFirstNote = false, Karaoke = false, Chords = false, Split = false;
  std::array<bool, 17> Selection{};    // 0 the click track, 1 to 16 the channels
  std::array<uint8_t, 17> OutChannel{};  // 1 to 16: the output channel of each
};

// The style-part boxes: the bars of every part, then the first bars of "Var1", "Var2",
// "Intro", "End", "Fill" and "Perc".
struct StylePartBars {
  std::array<double, 7> Text1{2, 2, 11, 0, 0, 0, 0};
};

// The files one save wrote, in writing order; ok false when a write failed (the writer has
// shown why).
struct MidiSaveResult {
  std::vector<std::string> Written;
  bool ok = true;
};

// The writer's options of the dialog's: its channels and boxes, the song's tempo ratio and
// transposition.
MidiExportOptions ExportOptionsOf(const MidiSaveOptions& options);

// The fixed volumes of "Save in MIDI" from the dialog's boxes: a number is the channel's
// fixed volume; "-" the mixer's volume over "BaseMidiVol" in 127ths, unless the song has its
// own volume events on that channel, which are then written scaled.
void SetFixedSaveVolumes(const std::array<std::string, 17>& fixedVolumeBoxes);

// The file-name stems of a split save: "00 Click - Metronome", then per channel its number
// and the voice its own events leave on it.
std::array<std::string, 17> PrepareTrackNames();

// The one-file save: the song with the dialog's options.
MidiSaveResult SaveSongFile(const std::string& target, const MidiSaveOptions& options);
// One file per selected channel that has notes, and one of the click track, into folder.
MidiSaveResult SaveSplitSong(const std::string& folder, const MidiSaveOptions& options);
// The six style parts beside target (its name without its extension and a suffix).
MidiSaveResult SaveStyleParts(const std::string& target, const MidiSaveOptions& options, const StylePartBars& bars);

// The message that lists what a save wrote, or says that nothing was.
std::string WrittenFilesText(const MidiSaveResult& result);

}  // namespace tb
