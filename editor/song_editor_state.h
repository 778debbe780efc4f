#pragma once
#include <cstdint>

namespace tb {

// The program-wide values of the song editor panel, kept for the run and never stored.
struct SongEditorState {
  bool VisualMixerLayoutOn = false;  // the panel shows its mixer alone
  bool LyricEditActive = false;      // its lyric or chord time line is open
  bool LocatorsLocked = false;       // the lock of the locators
  bool PausedByEditor = false;
  bool TextEntryActive = false;     // a syllable is typed: the main window leaves the keys alone      // a test play of the time line paused the MIDI song
  uint8_t EditLowerViewMixer = 1;    // the lower view of MIDI songs: 1 the mixer, 0 the score
  void reset() { *this = SongEditorState{}; }
};
SongEditorState& SongEditor();

}  // namespace tb
