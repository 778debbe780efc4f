#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace tb {

// An MP3+ file: the main track's MP3 carrying the secondary (vocal) track in the GEOB frame
// of an ID3v2 tag at its front, and an ID3v1 tag of its own at its end.
inline constexpr uint64_t kMp3PlusTrackMaxBytes = 33554432;  // 32 MiB a track

struct Mp3PlusFields {
  std::string Title, Artist, Year, Comments;
};

// The 128 bytes of the ID3v1 tag: each field in Windows-1252, cut or padded with spaces.
std::string Mp3PlusId3v1Tag(const Mp3PlusFields& fields);

// Builds the file from TrackPaths (0 the main, 1 the secondary track) in the work files of the
// TMP folder, then writes it beside the target and renames it over, so a failure leaves the
// target as it was. The main track keeps its lyric, chord and locator blocks; a trailing
// ID3v1 tag it has is replaced, never doubled. progress(0..100) follows the steps. Empty on
// success, else the failure's description.
std::string CreateMp3PlusFile(const std::array<std::string, 2>& tracks, const Mp3PlusFields& fields,
                              const std::string& target, const std::function<void(int)>& progress);

}  // namespace tb
