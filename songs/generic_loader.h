#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/numbered_kinds.h"

namespace tb {

// Loads a file known only by its path into the engine its ending names, as a song outside
// the database; keyShift goes to the MIDI transposition or the audio key. Unless
// keepNextLabels is set, the next title becomes "STOP". A failure is logged, never shown.
void LoadFileGeneric(const std::string& path, int32_t keyShift, bool keepNextLabels);
// The transposition (MIDI) or the audio key the next song of that kind loads with where the
// media explorer's layout gives each song its own key.
void StoreKeyShift(SongKind kind, int32_t keyShift);
// Opens the file in the engine of its kind, with the path as it is; type is upper case.
// False when the engine did not take the file (its own notice says why).
bool LoadSongOfKind(const std::string& path, const std::string& type, SongKind kind);
// A file the performer opened or dropped: when its type (SongTypeOfPath) is one of types, the
// current song loses its database identity, the next title becomes "STOP", the file loads
// (a CD+G file by its MP3) and the type labels follow it. Any other type changes nothing and
// is told on the notice line: false.
bool LoadOutsideFile(const std::string& path, std::initializer_list<std::string_view> types);
// The main file of a folder of MP3 or WAV tracks loads as a multitrack song outside the
// database, the other audio files of its folder as its tracks; the title shows the folder.
// Any other file loads nothing and changes no label: false.
bool LoadAudioMultitrack(const std::string& path);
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
