#pragma once
#include <cstdint>

namespace tb {

// The key commands' state between keys; nothing of it is saved.
struct KeyCommandState {
  bool KeyboardLocked = false;
  int32_t KeyIdleTicks = 0;  // display-timer ticks without a key
  bool EscArmed = false;     // the first Esc of a double-Esc stop came
  uint8_t EscPressCount = 0;
  bool MixerKeysMode = false;  // digits and Q..Y mute channels
  // Ctrl+S saves the song's settings once the options file has been read; before, it locks.
  bool SongSettingsSaving = false;
  void reset() { *this = KeyCommandState{}; }
};
KeyCommandState& KeyCommands();

// The level that the second track had when it was muted; a restore gives it back. It lives
// for the program's run: a song load keeps it.
struct KeyLevelState {
  int32_t SavedSecondTrackLevel = 100;  // a restore before any mute gives the full level
  void reset() { *this = KeyLevelState{}; }
};
KeyLevelState& KeyLevels();

// Drum parts 0 to 4, and 5 to 7: each part's gate and its button flip, one apart from the
// other.
void ToggleDrumPartsA();
void ToggleDrumPartsB();
// The second track muted, or given its level back. The mute is a temporary level: the
// stored master volumes never take it.
void ToggleSecondTrackMute();
// The song volume by Step, within 0..100: the MIDI master volume of a MIDI song, "AudioVol"
// of an audio, video or web-video song; the notice tells the new value. Other songs: nothing.
void StepSongVolume(const int32_t& Step);
// The song volume at level (0..100) as StepSongVolume sets it, without the notice.
void SetSongVolume(int32_t level);
// The level of the loaded second track, audio or MIDI, with its sliders; none loaded: nothing.
void SetSecondTrackLevel(int32_t level);
// The master volumes at a level for a while (talk-over): the song's players and the MIDI
// channels take it, the stored "AudioVol" and "MidiVol" do not.
void SetTemporaryMasterVolumes(int32_t audioLevel, int32_t midiLevel);
// The multitrack song's tracks all follow the master level.
void SetMultitrackMasterVolume(int level);
// The quick icons' volume step: as StepSongVolume, but a song that is not a MIDI song (none
// loaded, a document) changes "AudioVol" too.
void StepQuickIconVolume(int32_t step);

}  // namespace tb
