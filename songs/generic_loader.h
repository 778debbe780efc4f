#pragma once
#include <cstdint>
#include <string>

namespace tb {

// Loads a file known only by its path into the engine its ending names, as a song outside
// the database; keyShift goes to the MIDI transposition or the audio key. Unless
// keepNextLabels is set, the next title becomes "STOP". A failure is logged, never shown.
void LoadFileGeneric(const std::string& path, int32_t keyShift, bool keepNextLabels);
// The online catalogue's preview file: the same road with channel 4 as the melody, the key
// left as it is and errors going back to the caller.
void LoadCatalogueSong(const std::string& path);
// Finds a karaoke archive's audio entry and the CD+G entry of the same name, and copies the
// CD+G data into the work folder as temp_cdg.cdg. Each name stays untouched when there is no
// such entry. Throws when the archive cannot be opened.
void LoadCdgZip(const std::string& archive, std::string& audioEntry, std::string& cdgEntry);
// Where the CD+G data of an archive is put.
std::string ZipCdgPath();
// Stops and forgets the current song before a window that needs the player idle opens.
void CloseCurrentSong();

}  // namespace tb
