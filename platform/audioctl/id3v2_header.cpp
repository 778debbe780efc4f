/*
 * Decodes ID3v2 sizes and headers from raw bytes and counts a tag's frames without loading the
 * tag. The tag and frame readers check the length first, then cut fixed fields and pass the four
 * size bytes to ReadSyncsafeSize, which decodes them both ways and leaves the choice to the
 * caller. No state is kept between calls; the frame count fetches its bytes through the caller's
 * function.
 */
#include "platform/audioctl/id3v2_header.h"

#include <algorithm>

namespace tb::audioctl {
namespace {

// Without the cast, a byte of 0x80 or more would turn negative where char is signed and fill the
// high bits of the shifted values.
uint8_t Byte(std::string_view s, size_t at) { return static_cast<uint8_t>(s[at]); }

}  // namespace

uint32_t BigEndianBytesToLong(std::string_view bytes) {
  uint32_t v = 0;
  for (size_t i = 0; i < std::min<size_t>(bytes.size(), 4); ++i) v = v << 8 | Byte(bytes, i);
  return v;
}

uint32_t SyncsafeBytesToLong(std::string_view b) {
  if (b.size() < 4) return 0;
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 7 | (Byte(b, i) & 0x7F);
  return v;
}

// Needs four bytes, as Byte does not check the length; the callers here check it first.
SyncsafeSize ReadSyncsafeSize(std::string_view b) {
  SyncsafeSize size;
  size.valid = ((Byte(b, 0) | Byte(b, 1) | Byte(b, 2) | Byte(b, 3)) & 0x80) == 0;
  size.value = SyncsafeBytesToLong(b);
  // A high bit that is kept lands in the next group's lowest bit: 00 00 81 7F gives 0x40FF here
  // and 0xFF in value.
  size.whole = uint32_t(Byte(b, 0)) << 21 | uint32_t(Byte(b, 1)) << 14 | uint32_t(Byte(b, 2)) << 7 | Byte(b, 3);
  return size;
}

bool OpensId3v2Tag(std::string_view bytes) { return bytes.starts_with("ID3"); }

std::optional<Id3v2Header> ReadId3v2Header(std::string_view bytes) {
  if (bytes.size() < kId3v2HeaderBytes || !OpensId3v2Tag(bytes)) return std::nullopt;
  return Id3v2Header{Byte(bytes, 3), Byte(bytes, 4), Byte(bytes, 5), ReadSyncsafeSize(bytes.substr(6, 4))};
}

size_t Id3v2TagBytes(const uint8_t head[10]) {
  const auto header = ReadId3v2Header(std::string_view(reinterpret_cast<const char*>(head), kId3v2HeaderBytes));
  if (!header || !header->size.valid) return 0;
  return kId3v2HeaderBytes + header->size.value + (header->footer() ? kId3v2HeaderBytes : 0);
}

// The id is a view into bytes, so they must outlive the returned frame.
std::optional<Id3v2FrameHeader> ReadId3v2FrameHeader(std::string_view bytes, uint8_t version) {
  Id3v2FrameHeader frame;
  if (version == 2) {
    if (bytes.size() < 6) return std::nullopt;
    frame.id = bytes.substr(0, 3);
    frame.plainSize = BigEndianBytesToLong(bytes.substr(3, 3));
    frame.bytes = 6;
    return frame;
  }
  if (bytes.size() < 10) return std::nullopt;
  frame.id = bytes.substr(0, 4);
  frame.plainSize = BigEndianBytesToLong(bytes.substr(4, 4));
  frame.syncsafeSize = ReadSyncsafeSize(bytes.substr(4, 4));
  frame.flags = uint16_t(BigEndianBytesToLong(bytes.substr(8, 2)));
  frame.bytes = 10;
  return frame;
}

bool HoldsTooManyId3v2Frames(const Id3v2Header& header, const std::function<std::string(int64_t, size_t)>& read) {
  const int64_t end = int64_t(kId3v2HeaderBytes) + header.size.value;
  int64_t at = kId3v2HeaderBytes;
  if (header.extendedHeader() && header.version >= 3) {
    const std::string size = read(at, 4);
    if (size.size() < 4) return false;
    // Version 3 counts the size bytes apart, version 4 with them.
    at += header.version == 3 ? 4 + int64_t(BigEndianBytesToLong(size)) : int64_t(ReadSyncsafeSize(size).value);
  }
  const size_t headerBytes = header.version == 2 ? 6 : 10;
  // Every step adds at least the header's own 6 or 10 bytes, so frames of size zero cannot stall
  // the loop.
  for (size_t frames = 0; at + int64_t(headerBytes) <= end;) {
    const std::string bytes = read(at, headerBytes);
    const auto frame = ReadId3v2FrameHeader(bytes, header.version);
    if (!frame || bytes[0] == '\0') return false;
    // Exactly 4096 frames still pass; the 4097th header ends the count.
    if (++frames > kMostId3v2Frames) return true;
    at += int64_t(frame->bytes) + (header.version == 4 ? frame->syncsafeSize.value : frame->plainSize);
  }
  return false;
}

}  // namespace tb::audioctl
