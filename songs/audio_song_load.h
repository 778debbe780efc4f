#pragma once
#include <string>

namespace tb {

// Opens an audio song (MP3, WAV, WMA, the MP3 of a CD+G song, a karaoke ZIP) on the main
// player that is idle and makes it the current song; the player stays stopped until the
// transport starts it. Multitrack archives are told as not playable yet.
void LoadAudioSong(const std::string& path);
// Video songs and web videos cannot be played yet: the performer is told, nothing changes.
void LoadVideoSong(const std::string& path);

}  // namespace tb
