#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tb {

// A multitrack archive's header record, "_tmtheader.h": 6597 bytes of fixed-width
// Windows-1252 texts and little-endian numbers. As read, a text holds its whole field: an
// absent one NUL-filled, a present one padded with spaces.
struct TmtHeader {
  std::string Title, Interpreter, Author, GenreNote, Key, MainTrack, MediaFile, TextFile;
  std::array<std::string, 10> LocatorNames;
  std::array<int32_t, 10> LocatorPositions{};
  int32_t NoTransposeMask = 0;  // bit n: track n is not transposed
  bool HasLyrics = false;
  // The writer fills the locator names only when set; as read, a name is present.
  bool LocatorsFilled = false;
};
constexpr size_t kTmtHeaderBytes = 6597;

// The record's bytes: every text cut at its width and padded with spaces, except an empty
// media or text file name, which stays NUL bytes as the reserved words do.
std::string TmtHeaderBytes(const TmtHeader& header);
// The record of bytes; what a short record lacks reads as NUL bytes.
TmtHeader TmtHeaderOf(std::string_view bytes);
// Written beside the file and renamed over it; false when it could not be written.
bool WriteTmtHeader(const std::string& path, const TmtHeader& header);
// A missing file reads as all NUL bytes.
TmtHeader ReadTmtHeader(const std::string& path);
// A field as read, without its padding (spaces, NUL bytes) on either side.
std::string TmtText(const std::string& field);
// Tests put a header of their own in the file's place; nullptr goes back to ReadTmtHeader.
void SetTmtHeaderReader(std::function<TmtHeader(const std::string& path)> reader);

// What a header fills in for the current song: the title of a song outside the database,
// a missing interpreter, author or key, locators, the packed media and text files, and the
// tracks that are not transposed.
struct MultitrackSongState {
  std::array<bool, 16> TrackNoTranspose{};  // tracks 0 to 15
  std::array<int32_t, 16> TrackVolume{};     // percent
  std::array<int32_t, 16> TrackPan{};        // 64 = centre
  std::array<int32_t, 16> TrackOutput{};     // 0 to 3: audio output 1 to 4
  std::array<bool, 16> TrackOwnOutput{};
  std::array<int32_t, 16> TrackMutedVolume{};  // the volume kept while the track is muted
  int32_t VolumeScale = 100;
  void reset() { *this = MultitrackSongState{}; }
};
MultitrackSongState& MultitrackSong();
// Reads TMP/_tmtheader.h into the current song.
void ReadMultitrackHeader();

// Bit n of mask into flags[n] (zeroBased) or flags[n + 1]; the mask ends at what is left
// over (0 for 0..65535).
template <size_t N>
void UnpackMaskToBools(int32_t& mask, std::array<bool, N>& flags, bool zeroBased) {
  static_assert(N >= 17 || N == 16, "a flag array of 16 tracks or of channels 1 to 16");
  for (int n = 15; n >= 0; --n) {
    const int32_t bit = int32_t{1} << n;
    const bool set = mask / bit >= 1;
    if (set) mask -= bit;
    flags[static_cast<size_t>(zeroBased ? n : n + 1)] = set;
  }
}
// Bit k set when flags[base + 1 + k] is true, k = 0 to 15; base 0 packs 1..16, -1 packs 0..15.
template <size_t N>
int32_t PackBoolsToMask(const std::array<bool, N>& flags, int base) {
  int32_t mask = 0;
  for (int k = 0; k < 16; ++k) {
    const int e = base + 1 + k;
    if (e >= 0 && static_cast<size_t>(e) < N && flags[static_cast<size_t>(e)]) mask |= int32_t{1} << k;
  }
  return mask;
}

}  // namespace tb
