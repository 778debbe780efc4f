#pragma once
#include <string>

namespace tb {

// Loads the audio of the song just booked into the idle song player, so that the next song
// starts at once; the song load then finds it there (Preloaded). Nothing is loaded for a
// short path, a song with a linked video, a karaoke ZIP, under the exclusive output, or while
// a multitrack song or a crossfade holds the idle player. With "Async preload" the file
// opens in the background and PreloadPending holds until the control reports the load's end.
void PreloadBookedAudioSong(const std::string& path);

}  // namespace tb
