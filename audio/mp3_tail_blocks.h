#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tb {

// The text blocks an audio file may carry at its end: a Lyrics3 v2 tag whose lyric lines
// open with [mm:ss] tags, and a CHORDS block of timed chord names. The readers fill the
// karaoke lyric model and the chord list; the file routines below serve every reader of
// blocks inside song files.

// Reads the Lyrics3 lyrics into the lyric model and sets or clears its syllable-sync flag.
void ReadLyrics3Lyrics(const std::string& path);
void ParseLyrics3Text(const std::string& text);
// True when chords were read into the chord list.
bool ReadChordsBlock(const std::string& path);
// False when a chord line is not of the form [mm:ss.cc]name.
bool ParseChordsText(const std::string& text);

// The bytes at file offsets start to end - 1 (bytes that cannot be read are 0, after a
// message); with leaveUnparsed false the text also goes to ParseLyrics3Text.
std::string ReadFileRangeText(const std::string& path, int64_t start, int64_t end, bool leaveUnparsed, bool dropNul);
std::vector<uint8_t> ReadFileRangeBytes(const std::string& path, int64_t start, int64_t end);
// The 1-based position of the pattern's bytes at or after position start + 1, as text; "0"
// when it is absent, the file is empty, missing or above 99,999,999 bytes.
std::string FindPatternInFile(const std::string& path, const std::string& pattern, int64_t start);

}  // namespace tb
