#pragma once
#include <cstdint>
#include <string>

namespace tb {

// An ID3v2.3 tag holding one SYLT frame of the lyric model's timed syllables (Windows-1252
// text, times in milliseconds), to stand in front of an MP3's audio. Normalises the syllables
// in place first: each line break becomes one LF, a syllable that is only a break moves its
// break onto the next syllable, and no time stays 0.
std::string BuildSyltTag();
// Most significant byte first.
std::string LongToBigEndianBytes(int32_t value);
// Seven bits a byte, for values below 2^28.
std::string LongToSyncsafeBytes(uint32_t value);

}  // namespace tb
