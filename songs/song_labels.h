#pragma once
#include <string>

namespace tb {

// Colours the current and next titles by media kind and fills the two type labels, after
// every load; path is the song just loaded.
void SetSongTypeLabel(const std::string& path);
// No song loaded: the labels, the booked entry, locators, chords, lyrics, players and the
// MIDI file back to empty, SongKind 0. The clock and the video are left as they are.
void ResetSongDisplay();
// The next title reads "STOP" (so the song's end stops) while the booked entry stays.
void ClearNextSongLabels();
// The length, the clock and the time left read 00:00: no song, or a document, which has no time.
void ShowNoSongTime();
void ToggleStatusBar();

}  // namespace tb
