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
// target as it was. The main track keeps its locator block but not its lyric and chord
// blocks (AddLyricsToMp3Plus writes them again); a trailing ID3v1 tag it has is replaced,
// never doubled. progress(0..100) follows the steps. Empty on success, else the failure's
// description.
std::string CreateMp3PlusFile(const std::array<std::string, 2>& tracks, const Mp3PlusFields& fields,
                              const std::string& target, const std::function<void(int)>& progress);

// The span of the main track whose lyrics and chords are taken over: its first hour.
inline constexpr int32_t kMp3PlusLyricsEndMs = 3600000;

// The main track's timed lyrics, then its chords, in whatever form it keeps them, saved into
// the MP3+ file at target as the sync editor saves them. loadSong makes target the current
// audio song (without starting it: "Autostart" is off meanwhile); the MP3+ file stays the
// current song. Empty on success, else why not.
std::string AddLyricsToMp3Plus(const std::string& target, const std::string& mainTrack,
                               const std::function<void(std::string& path)>& loadSong);

}  // namespace tb
