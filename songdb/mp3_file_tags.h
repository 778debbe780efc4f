#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "karaoke/lyric_kind.h"

namespace tb {

// What the import takes from an MP3 file, read by our own code from the file's start (its
// ID3v2 tag but for the pictures' bodies, and the first audio frames) and its end (ID3v1,
// Lyrics3 and our own blocks). The texts are those FFmpeg gives for the file: the ID3v2 frames by FFmpeg's
// names and decoding rules, the ID3v1 tag only when the ID3v2 tag gives no text at all.
struct Mp3FileTags {
  // Two frames of one MPEG audio stream follow the tag, so FFmpeg opens the file as an MP3;
  // false too for a tag our reader does not decode (a compressed frame). Where it is false,
  // only FFmpeg can say whether the file plays and what its texts are.
  bool answered = false;
  bool opened = false;  // the file was read
  bool id3v2 = false;  // the file starts with an ID3v2 header
  std::string title, artist, composer, genre;
  std::string key, tempo;  // the TKEY and TBPM texts
  AudioLyricsMarks marks;
  bool secondTrack = false;  // an MP3+ track in the tag
};

// Nothing is answered for a file that cannot be read.
Mp3FileTags ReadMp3FileTags(const std::string& path);
// The same from the file's first bytes (its whole tag and at least 8,647 bytes after it, or
// the whole file) and its last bytes (the whole file when it is small).
Mp3FileTags ParseMp3FileTags(std::string_view head, std::string_view tail, int64_t fileSize);

}  // namespace tb
