#pragma once
#include <cstdint>
#include <string>

namespace tb {

// An ID3v2.3 tag holding one SYLT frame of the lyric model's timed syllables (Windows-1252
// text, times in milliseconds), to stand in front of an MP3's audio. Normalises the syllables
// in place first: each line break becomes one LF, a syllable that is only a break moves its
// break onto the next syllable, and no time stays 0.
std::string BuildSyltTag();
// Rewrites the loaded audio song into the target with a tag of its syllables in front: the
// song's own ID3v2 tag with a fresh SYLT frame in place of its SYLT frames and every other
// frame kept (removeOnly: its SYLT frames removed), or a fresh tag for a song without a tag
// that can be rewritten. Further leading tags and whatever stood before the first frame sync
// go; a trailing ID3v1 tag stays. Works on "temp.tmp3" in the TMP folder; the target is written only at the end. False
// after a file error, which the user is told of.
bool InsertSyltFrame(const std::string& targetPath, bool removeOnly);
// Rewrites the file without its leading ID3v2 tags (and what precedes the first frame sync)
// and without its trailing ID3v1 tag, as chosen, through the work file; the file is replaced
// only once the work file holds all it keeps. False when a file cannot be read or written and
// when nothing would be kept (no frame sync, or no byte at all).
bool StripId3Tags(const std::string& path, bool removeId3v1, bool removeId3v2, const std::string& workPath);
// Most significant byte first.
std::string LongToBigEndianBytes(int32_t value);
// Seven bits a byte, for values below 2^28.
std::string LongToSyncsafeBytes(uint32_t value);

}  // namespace tb
