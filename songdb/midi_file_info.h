#pragma once
#include <string>
#include <vector>

namespace tb {

// Title, interpreter, author, genre, tempo, key and the karaoke answer of a Standard MIDI
// or KAR file, into SongFileInfo(); an unreadable file is "ko" and named in the report. It
// reads with a MIDI file control of its own, so a song loaded in the engine is untouched.
void ReadMidiFileInfo(const std::string& path, bool fromExternal);

// Generic track names that never become song titles.
const std::vector<std::string>& JunkMidiTitleList();
// True when the candidate title is junk: under 2 characters, two "@", "?" or code 4, or a
// row of the list once spaces are removed from both, in any case.
bool SkipMidiTags(const std::string& title);

// The light classification of songs taken over from an older database or re-checked:
// status empty, type code and karaoke answer. karaoke "Y"/"N" is taken when given.
void CheckFromTb47(const std::string& path, const std::string& karaoke);

}  // namespace tb
