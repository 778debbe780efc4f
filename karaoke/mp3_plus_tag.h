#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// An MP3+ file carries a second MP3 track in a GEOB frame of the ID3v2.3 tag at its start,
// behind the owner text "TAIMP3", "100", "0001" and 256 zero bytes, with 256 zero bytes after it.

// The whole tag around the file's bytes, to be inserted in front of the main track's audio.
// Throws std::system_error when the file cannot be read.
std::vector<uint8_t> BuildMp3PlusTag(const std::string& secondTrackPath);
// The second track and the zero bytes after it; empty when the file has no such GEOB frame.
std::vector<uint8_t> ReadMp3PlusTrack(const std::string& path);
// The same from the bytes of the file's beginning.
std::vector<uint8_t> FindMp3PlusTrack(std::string_view file);

}  // namespace tb
