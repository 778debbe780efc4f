#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "karaoke/chord_names.h"

namespace tb {

// The notation of the names now in the chord list, and of the names as the song file has
// them: 1 Italian, -1 English, 0 before any song load. Both start at 0 and only a song
// loader's detection sets them again.
int32_t ChordListNotation();
int32_t FileChordNotation();
void SetChordListNotation(int32_t notation);
void SetFileChordNotation(int32_t notation);
// The notation that holds for a stored code: before any load, the user's ("ChrdNotate" 1
// Italian, else English).
int32_t NotationInForce(int32_t notation);

// The notation of a chord list by its first eleven names (slots 0 to 10), which are written
// back without their spaces: Italian when more than three of them begin with an Italian
// root. An empty list is English.
int32_t DetectItalianChordNotation(std::vector<std::string>& names);
// The loaded song's notation from its own chord names, under the engine mutex.
void DetectFileChordNotation();

// The loaded song's chord list in the notation the user chose ("ChrdNotate"), without its
// basses when "ChrdNoBss" is on; sets ChordListNotation and clears the played chord length.
void NormalizeChordNotation();
// The list passes: every name from the first slot to ChordCount, and the song's key too
// unless the chord extractor filled the list.
void ConvertChordListToItalian();
void ConvertChordListToEnglish();
// Every name cut at its first "/"; the song's key keeps its bass.
void RemoveChordListBass();

}  // namespace tb
