#pragma once
#include <cstdint>

namespace tb {

// Saves the loaded song's performance settings (mixer, channels, effects, tempo and key)
// in its Songs row, where the song parameter loaders read them at its next load; the song
// file is not touched. A songId other than 0 becomes the current song's ID first; a song
// without an ID is left alone. Text, picture and PDF songs store nothing. The main window's
// notice tells the result: what was stored, or the fields that could not be written.
void SaveSongSettingsToDatabase(int32_t songId);

}  // namespace tb
