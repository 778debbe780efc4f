#pragma once
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

struct SyltEntry {
  std::string text;   // UTF-8
  uint32_t timeMs = 0;
  bool operator==(const SyltEntry&) const = default;
};

// A synchronised-lyrics frame of an ID3v2 tag, its texts decoded from the frame's own
// encoding (Latin-1, UTF-16 with a byte-order mark, UTF-16 big-endian, UTF-8).
struct SyltFrame {
  uint8_t encoding = 0;
  std::string language;
  uint8_t contentType = 0;
  std::string descriptor;
  std::vector<SyltEntry> entries;
};

// The first SYLT frame of the ID3v2.3 or v2.4 tag at the start of the file, read within the
// tag's and the frame's own sizes. Nothing for a file without one, a damaged tag, a frame whose
// times are not in milliseconds, and compressed, encrypted or unsynchronised frames.
std::optional<SyltFrame> ReadSyltFrame(const std::string& path);
// The same from the bytes of the file's beginning.
std::optional<SyltFrame> FindSyltFrame(std::string_view file);
// The body (after its 10-byte header) of the first frame with this ID in the ID3v2.3 or v2.4
// tag at the start of the file, within the tag's and the frame's own sizes. Nothing for a file
// without one, a damaged tag, and compressed, encrypted or unsynchronised frames.
std::optional<std::string_view> FindId3Frame(std::string_view file, std::string_view id);
// The leading ID3v2 tag of the file, header included, as far as the file holds it; empty for
// a file without one.
std::string ReadId3v2TagBytes(const std::string& path);
// Where a text of the frame's encoding (0-3) that starts at `at` ends: its terminator's first
// byte, or npos when it has none.
size_t Id3TextEnd(std::string_view s, size_t at, uint8_t encoding);
// The length of the ID3v2 tag whose "ID3" stands at the 1-based position: its header, its
// body and, when its flags say so, its footer. False (length 0) when the file cannot be read or
// holds no tag there.
bool ReadId3v2Header(std::istream& in, int64_t position, int64_t& length);
bool ReadId3v2Header(const std::string& path, int64_t position, int64_t& length);
// The 1-based position of the first MPEG frame sync after the leading ID3v2 tags; 0 when the
// file holds none.
int64_t FindAudioStart(const std::string& path);
// The last 128 bytes are an ID3v1 tag.
bool HasId3v1Tag(const std::string& path);
// The body of one SYLT frame (after its 10-byte header).
std::optional<SyltFrame> ParseSyltBody(std::string_view body);

}  // namespace tb
