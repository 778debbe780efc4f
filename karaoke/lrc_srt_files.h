#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tb {

// An audio song's LRC or SRT file beside it (the song path with "lrc" or "srt" in place of its
// last three characters, any case): when its text from the first time tag ("[0") or the first
// subtitle number ("1") on holds 11 to 63,999 bytes, its timed lines replace the syllables and
// lyric lines loaded before. 8-bit text, or UTF-16 little-endian of the first 256 characters.
void ReadLrcFile(const std::string& songPath);
void ReadSrtFile(const std::string& songPath);
// "hh:mm:ss,mmm" in milliseconds; a field that is no number reads as 0.
int32_t ParseSrtTime(std::string_view text);

}  // namespace tb
