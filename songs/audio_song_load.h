#pragma once
#include <string>

namespace tb {

// Makes an audio song the current song: an MP3, WAV or WMA file, an http or https stream, a
// karaoke ZIP (also standing in for a missing CD+G song's MP3) or a multitrack song, loaded
// into the song player whose turn it is, with its stored settings, events and second track.
// With "Autostart" it starts at once. path becomes the file actually loaded. A file that is
// missing or does not load is told on the notice line and never shown as loaded: false. The
// display timer runs again on every way out.
bool LoadAudioSong(std::string& path);

// True for an http or https address; anything else is a file path, whatever it begins with.
bool IsStreamAddress(const std::string& path);
// The file length played at the tempo ratio: the file's divided by the ratio, rounded.
int32_t PlayingLengthMs(int32_t fileMs, float tempoRatio);

}  // namespace tb
