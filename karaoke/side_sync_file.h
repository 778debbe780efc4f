#pragma once
#include <string>

namespace tb {

// The program's own sync blocks, found by their tags in a song file or a side sync file:
// the lyric sync block ("<TB5SYNCT>") into the timed syllables, the chord block
// ("<TB5CHORD>") into the chord list. A block that is missing or whose body lies outside
// the limits leaves the model as it was and gives false.
bool ReadSyncBlockFromFile(const std::string& path);
// True when the block holds a chord name.
bool ReadChordBlockFromFile(const std::string& path);
// A song's side sync file (sidePath, or STORE/<song file name>.ttx when it is shorter than 4
// characters): its syllables and lyric lines unless the song's syllables are timed already,
// then its chords unless the song has chords.
void LoadSideSyncFile(const std::string& songPath, const std::string& sidePath);

}  // namespace tb
