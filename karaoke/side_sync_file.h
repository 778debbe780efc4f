#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// The body of the first block with the start tag (a 10-byte tag such as "<TB5LOCAT>") and
// its end tag, read through the ANSI code page and split at "|" with its last "|" not read:
// time, text, time, ... Nothing when a tag is missing or the body lies outside 1..limit.
std::optional<std::vector<std::string>> ReadOwnBlock(const std::string& path, std::string_view tag, size_t limit);
// The number a time field begins with, to the nearest whole number (halves to even); 0 when
// it does not begin with one.
int32_t OwnBlockTime(const std::string& field);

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
