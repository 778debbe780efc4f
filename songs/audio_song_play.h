#pragma once
#include <cstdint>
#include <string>

namespace tb {

// Starts the loaded audio song from its start position: the pre-listen's, else its start
// locator's, else past its leading silence with "AudioSil". The count-in ("Delay..MS" after
// the load) and the second track's start delay wait on timers of the UI thread, so the window
// stays responsive; Esc during the count-in stops the song.
void PlayAudioSong();
// Drops a start that still waits, then stops the song's players (the MIDI engine's stop).
void StopAudioSongPlayers();
// The song's text file on the music stand, or a TXT file in the notepad with "ltxtNote";
// other files and no file show nothing.
void ShowSongTextFile();

}  // namespace tb
