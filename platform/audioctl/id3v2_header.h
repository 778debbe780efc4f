#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tb::audioctl {

// The one reader of ID3v2 headers: the 10 bytes that open a tag and the header of each of its
// frames. What a damaged size means is left to each caller: some take a size whose high bits
// are set as they stand, some refuse it, some drop those bits as FFmpeg does.

constexpr size_t kId3v2HeaderBytes = 10;

// Up to four bytes, most significant first: a frame size as versions 2 and 3 write it.
uint32_t BigEndianBytesToLong(std::string_view bytes);
// Four size bytes of seven bits each, most significant first, the high bit of each dropped;
// 0 from fewer than four bytes.
uint32_t SyncsafeBytesToLong(std::string_view fourBytes);

// Four size bytes of seven bits each, most significant first.
struct SyncsafeSize {
  uint32_t value = 0;  // the high bits dropped
  uint32_t whole = 0;  // the high bits kept, as the older writers of our files read them
  bool valid = false;  // no byte has its high bit set
};
SyncsafeSize ReadSyncsafeSize(std::string_view fourBytes);

struct Id3v2Header {
  uint8_t version = 0;  // the major version: 2, 3 or 4 in a sound tag
  uint8_t revision = 0;
  uint8_t flags = 0;
  SyncsafeSize size;  // of what follows the header, a footer left out
  bool unsynchronised() const { return flags & 0x80; }
  bool extendedHeader() const { return flags & 0x40; }
  bool footer() const { return flags & 0x10; }
};
// The bytes start with the mark of a tag, "ID3", its header whole or not.
bool OpensId3v2Tag(std::string_view bytes);
// The header at the start of the bytes; nothing when they are fewer than 10 or do not start
// with "ID3".
std::optional<Id3v2Header> ReadId3v2Header(std::string_view bytes);

// The bytes of the ID3v2 tag at the start of a file (its footer included) from its first 10
// bytes; 0 when they hold no tag or a size that is not synchsafe.
size_t Id3v2TagBytes(const uint8_t head[10]);

// The header of one frame: 10 bytes in versions 3 and 4 (an id of four characters, the size,
// two flag bytes), 6 in version 2 (three characters, a three-byte size, no flags).
struct Id3v2FrameHeader {
  std::string_view id;
  uint32_t plainSize = 0;  // big-endian, as versions 2 and 3 write it
  SyncsafeSize syncsafeSize;  // as version 4 writes it (zero in version 2)
  uint16_t flags = 0;  // the status byte high, the format byte low
  size_t bytes = 0;    // of the header itself
};
// The frame header at the start of the bytes for a tag of this version; nothing when they
// are fewer than the header.
std::optional<Id3v2FrameHeader> ReadId3v2FrameHeader(std::string_view bytes, uint8_t version);

// No song's tag holds this many frames; FFmpeg's tag reader takes a time that grows with the
// square of their number, each new key looked up among all the ones before it.
constexpr size_t kMostId3v2Frames = 4096;
// Whether the tag of this header holds more than kMostId3v2Frames frames, its frame headers
// read through read(offset, bytes) (the file's bytes there, fewer at its end); counting stops
// past the bound, at padding or at a frame that the tag cannot hold.
bool HoldsTooManyId3v2Frames(const Id3v2Header& header, const std::function<std::string(int64_t, size_t)>& read);

}  // namespace tb::audioctl
