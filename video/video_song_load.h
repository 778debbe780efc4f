#pragma once
#include <string>

namespace tb::video {

// Makes the MPG, AVI, FLV, MP4 or WMV file the current song: the sound on the other deck's
// audio player, the picture in the engine the flags select, the song's stored settings
// (unless keepSongSettings, a reload of the same song), then the start delay ("Delay..MS",
// Esc stops it) on the UI thread's event loop and, with "Autostart" and not noAutoStart, the
// start. A file no engine can take is told, and every later load of this run is refused.
// False when the file did not become the song.
bool LoadVideoSong(const std::string& path, bool keepSongSettings, bool noAutoStart);

}  // namespace tb::video
