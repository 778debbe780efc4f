/*
 * Reads ID3v2 tags and the synchronised lyrics in them, and finds where the audio of a file
 * begins. LocateId3Frame walks the frame headers through a read callback, so the same walk serves
 * bytes in memory (FindId3Frame) and a file on disk (ReadSyltFrame); ParseSyltBody then decodes
 * the body it located. Sizes come from the file itself, so they are checked against the bytes at
 * hand before use. FindAudioStart works separately on the stream, with 1-based positions where the
 * frame walk uses 0-based offsets.
 */
#include "karaoke/sylt_frame.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <istream>

#include "core/cp1252.h"
#include "platform/audioctl/id3v2_header.h"
#include "platform/os/input_file.h"

namespace tb {
namespace {

constexpr uint8_t kMilliseconds = 2;
constexpr size_t kHeaderBytes = audioctl::kId3v2HeaderBytes;
// A tag's size field holds at most 2^28 - 1.
constexpr size_t kMaxTagBytes = (size_t{1} << 28) + kHeaderBytes;

// Plain char may be signed, and 0xFF would then compare as -1 and spoil the tests and shifts built
// on it.
uint8_t Byte(std::string_view s, size_t at) { return static_cast<uint8_t>(s[at]); }

std::optional<uint32_t> Synchsafe(const audioctl::SyncsafeSize& size) {
  return size.valid ? std::optional<uint32_t>(size.value) : std::nullopt;
}

bool IsUtf16(uint8_t encoding) { return encoding == 1 || encoding == 2; }

// The end of a text that starts at `at`: its terminator's first byte, or npos.
size_t TextEnd(std::string_view s, size_t at, uint8_t encoding) {
  if (!IsUtf16(encoding)) return s.find('\0', at);
  // Steps by whole units from the start of the text. In the little-endian bytes 41 00 00 01 the
  // two zeros in the middle belong to different characters, and a bytewise search would end the
  // text there.
  for (size_t i = at; i + 1 < s.size(); i += 2) {
    if (s[i] == '\0' && s[i + 1] == '\0') return i;
  }
  return std::string_view::npos;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  if (bytes.size() >= 2) {
    const uint8_t a = Byte(bytes, 0), b = Byte(bytes, 1);
    // A byte-order mark overrules the caller's choice and is not part of the text.
    if ((a == 0xFE && b == 0xFF) || (a == 0xFF && b == 0xFE)) {
      bigEndian = a == 0xFE;
      bytes.remove_prefix(2);
    }
  }
  const auto unit = [&](size_t i) {
    return bigEndian ? char16_t(Byte(bytes, i) << 8 | Byte(bytes, i + 1)) : char16_t(Byte(bytes, i + 1) << 8 | Byte(bytes, i));
  };
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t u = unit(i);
    // A surrogate pair makes one character: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600.
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
      const char16_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
        i += 2;
        continue;
      }
    }
    // A surrogate without its partner becomes the replacement character, and the unit after it is
    // then read on its own. An odd last byte is dropped by the loop's condition.
    AppendUtf8(out, (u >= 0xD800 && u < 0xE000) ? U'\uFFFD' : char32_t(u));
  }
  return out;
}

std::string Decode(std::string_view bytes, uint8_t encoding) {
  switch (encoding) {
    // Windows-1252 differs from Latin-1 only at 0x80 to 0x9F, where it has printable characters
    // such as curly quotes in place of control codes.
    case 0: return Cp1252ToUtf8(bytes);
    case 1: return Utf16ToUtf8(bytes, false);  // without a byte-order mark: little-endian, as most writers
    case 2: return Utf16ToUtf8(bytes, true);
    default: return ReplaceInvalidUtf8(bytes);
  }
}

}  // namespace

size_t Id3TextEnd(std::string_view s, size_t at, uint8_t encoding) { return TextEnd(s, at, encoding); }

std::optional<SyltFrame> ParseSyltBody(std::string_view body) {
  // The fixed part: one byte of encoding, three of language, one of time format and one of content
  // type.
  if (body.size() < 6) return std::nullopt;
  SyltFrame f;
  f.encoding = Byte(body, 0);
  if (f.encoding > 3) return std::nullopt;
  f.language = std::string(body.substr(1, 3));
  if (Byte(body, 4) != kMilliseconds) return std::nullopt;  // MPEG frame times are not taken
  f.contentType = Byte(body, 5);
  const size_t terminator = IsUtf16(f.encoding) ? 2 : 1;
  size_t at = 6;
  const size_t descriptorEnd = TextEnd(body, at, f.encoding);
  if (descriptorEnd == std::string_view::npos) return std::nullopt;
  f.descriptor = Decode(body.substr(at, descriptorEnd - at), f.encoding);
  at = descriptorEnd + terminator;
  while (at < body.size()) {
    const size_t end = TextEnd(body, at, f.encoding);
    // Each entry is a text, its terminator and a four-byte time. "la" in a one-byte encoding takes
    // 2 + 1 + 4, so the next entry starts 7 bytes on. Entries read before a torn one are kept.
    if (end == std::string_view::npos || end + terminator + 4 > body.size()) break;  // a torn last entry
    f.entries.push_back({Decode(body.substr(at, end - at), f.encoding), audioctl::BigEndianBytesToLong(body.substr(end + terminator, 4))});
    at = end + terminator + 4;
  }
  return f;
}

namespace {

// Where the body of the first frame with this ID lies in a file of fileSize bytes (its offset
// and size), the headers read through read(offset, bytes): no frame's body is read.
std::optional<std::pair<size_t, size_t>> LocateId3Frame(const std::function<std::string(size_t, size_t)>& read,
                                                        size_t fileSize, std::string_view wanted) {
  const auto header = audioctl::ReadId3v2Header(read(0, kHeaderBytes));
  if (!header) return std::nullopt;
  const uint8_t version = header->version;
  const auto tagSize = Synchsafe(header->size);
  if ((version != 3 && version != 4) || !tagSize || header->unsynchronised()) return std::nullopt;
  // Callers must have made sure that the file holds at least the ten header bytes, or this
  // subtraction would wrap. A tag that declares more than the file holds is cut to the file.
  const size_t tagBytes = std::min<size_t>(*tagSize, fileSize - kHeaderBytes);
  size_t at = 0;
  // In v2.4 the size of the extended header counts its own four bytes, in v2.3 it does not: a v2.3
  // size of 6 puts the first frame at 10.
  if (header->extendedHeader()) {
    if (tagBytes < 4) return std::nullopt;
    const std::string extended = read(kHeaderBytes, 4);
    const auto size = version == 4 ? Synchsafe(audioctl::ReadSyncsafeSize(extended))
                                   : std::optional<uint32_t>(audioctl::BigEndianBytesToLong(extended) + 4);
    if (!size) return std::nullopt;
    at = *size;
  }
  // Here `at` counts from the end of the tag header, so a frame header lies at file offset 10 + at
  // and its body at 20 + at.
  while (at + kHeaderBytes <= tagBytes) {
    const std::string bytes = read(kHeaderBytes + at, kHeaderBytes);
    // No frame ID starts with a zero byte: the padding begins here.
    if (bytes.size() < kHeaderBytes || bytes[0] == '\0') break;
    const audioctl::Id3v2FrameHeader frame = *audioctl::ReadId3v2FrameHeader(bytes, version);
    const auto size = version == 4 ? Synchsafe(frame.syncsafeSize) : std::optional<uint32_t>(frame.plainSize);
    // Compared by subtraction, which the loop condition keeps from wrapping, so that a huge size
    // cannot overflow a sum.
    if (!size || *size > tagBytes - at - kHeaderBytes) return std::nullopt;
    const uint8_t format = uint8_t(frame.flags & 0xFF);
    size_t body = 2 * kHeaderBytes + at, bodySize = *size;
    // Moved on before the ID is compared, so that `continue` lands on the next frame.
    at += kHeaderBytes + *size;
    if (frame.id != wanted) continue;
    // v2.3: compression 0x80, encryption 0x40; v2.4: compression 0x08, encryption 0x04,
    // unsynchronisation 0x02, data length indicator 0x01.
    if (version == 3 ? (format & 0xC0) != 0 : (format & 0x0E) != 0) return std::nullopt;
    // The data length indicator is four bytes in front of the content and not part of it.
    if (version == 4 && (format & 0x01)) {
      if (bodySize < 4) return std::nullopt;
      body += 4;
      bodySize -= 4;
    }
    return std::pair(body, bodySize);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> FindId3Frame(std::string_view file, std::string_view wanted) {
  // substr throws when its start lies past the end, so the start is capped and such a read comes
  // back empty. The view returned below points into `file`, which must outlive it.
  const auto read = [file](size_t at, size_t n) { return std::string(file.substr(std::min(at, file.size()), n)); };
  const auto body = file.size() < kHeaderBytes ? std::nullopt : LocateId3Frame(read, file.size(), wanted);
  return body ? std::optional(file.substr(body->first, body->second)) : std::nullopt;
}

std::string ReadId3v2TagBytes(const std::string& path) {
  os::InputFile in(path);
  const std::string header = in.Read(0, kHeaderBytes);
  const auto tag = audioctl::ReadId3v2Header(header);
  const auto size = tag ? Synchsafe(tag->size) : std::nullopt;
  if (!size || *size + kHeaderBytes > kMaxTagBytes) return {};
  // The tag as far as the file holds it: a declared size is no reason to allocate.
  return header + in.Read(int64_t(kHeaderBytes), *size);
}

bool ReadId3v2Header(std::istream& in, int64_t position, int64_t& length) {
  length = 0;
  char h[kHeaderBytes];
  // A stream that has run into its end refuses to seek until its state is cleared.
  in.clear();
  if (position < 1 || !in.seekg(position - 1) || !in.read(h, kHeaderBytes)) return false;
  const auto header = audioctl::ReadId3v2Header(std::string_view(h, kHeaderBytes));
  if (!header) return false;
  // The size bytes are taken whole, as the older writers of these files did.
  length = int64_t(header->size.whole) + int64_t(kHeaderBytes) + (header->footer() ? int64_t(kHeaderBytes) : 0);
  return true;
}

bool ReadId3v2Header(const std::string& path, int64_t position, int64_t& length) {
  os::InputFile in(path);
  length = 0;
  return in.ok() && ReadId3v2Header(in.stream(), position, length);
}

int64_t FindAudioStart(const std::string& path) {
  os::InputFile file(path);
  if (!file.ok()) return 0;
  std::istream& in = file.stream();
  constexpr int64_t kBlock = 4001;
  std::string block(size_t(kBlock), '\0');
  int64_t p = 1;
  // Kept from block to block, so that a sync split between two is found: with 0xFF at position
  // 4001 and its partner first in the next block, p is 4002, i is 0 and 4001 is returned.
  bool afterFF = false;
  for (;;) {
    char id[3];
    in.clear();
    while (in.seekg(p - 1) && in.read(id, 3) && audioctl::OpensId3v2Tag(std::string_view(id, 3))) {
      int64_t length = 0;
      if (!ReadId3v2Header(in, p, length)) return 0;
      p += length;
      afterFF = false;
    }
    in.clear();
    if (!in.seekg(p - 1)) return 0;
    in.read(block.data(), kBlock);
    // The last block is usually short and marks the stream as failed; the count still tells how
    // many bytes are good.
    const auto got = int64_t(in.gcount());
    if (got == 0) return 0;
    for (int64_t i = 0; i < got; ++i) {
      const uint8_t b = Byte(block, size_t(i));
      // An MPEG frame opens with eleven set bits: a byte of 0xFF, then one whose top three bits
      // are set.
      if (afterFF && b >= 0xE0) return p + i - 1;
      afterFF = b == 0xFF;
    }
    p += got;
  }
}

bool HasId3v1Tag(const std::string& path) {
  os::InputFile in(path);
  return in.size() >= 128 && in.Read(in.size() - 128, 3) == "TAG";
}

std::optional<SyltFrame> FindSyltFrame(std::string_view file) {
  const auto body = FindId3Frame(file, "SYLT");
  return body ? ParseSyltBody(*body) : std::nullopt;
}

// Only the frame's own bytes are read: a tag may hold a picture of hundreds of megabytes.
std::optional<SyltFrame> ReadSyltFrame(const std::string& path) {
  os::InputFile in(path);
  if (in.size() < int64_t(kHeaderBytes)) return std::nullopt;
  const auto read = [&in](size_t at, size_t n) { return in.Read(int64_t(at), n); };
  const auto body = LocateId3Frame(read, size_t(in.size()), "SYLT");
  return body ? ParseSyltBody(in.Read(int64_t(body->first), body->second)) : std::nullopt;
}

}  // namespace tb
