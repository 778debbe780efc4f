#include "karaoke/id3v2_tag.h"

#include <QString>

#include "core/interface_texts.h"
#include "platform/os/input_file.h"
#include "platform/os/files.h"

namespace tb {
namespace {

constexpr int32_t kPadding = 2048;
constexpr int32_t kLargestFrame = 16777215;

uint32_t Byte(const char* b, int i) { return static_cast<unsigned char>(b[i]); }

// Four 7-bit groups, most significant first, as the tag size is written.
int32_t SyncSafe(const char* b) {
  return int32_t((Byte(b, 0) << 21) + (Byte(b, 1) << 14) + (Byte(b, 2) << 7) + Byte(b, 3));
}

void PutSize(std::string& out, uint32_t size, bool syncSafe) {
  const int shift = syncSafe ? 7 : 8;
  const uint32_t mask = syncSafe ? 127 : 255;
  for (int group = 3; group >= 0; --group) out += char((size >> (shift * group)) & mask);
}

// The length of the leading tag (header included), 0 when the file does not start with one.
// Header flags whose layouts we do not rewrite: unsynchronisation, an extended header and,
// in version 4, a footer.
constexpr uint8_t kUnhonouredFlags = 0x80 | 0x40 | 0x10;

std::string RefusalOf(uint8_t version, uint8_t flags) {
  if (version != 3 && version != 4)
    return Tx("id3v2_version_refused", "The ID3v2 tag of this file is of a version that cannot be rewritten (only 2.3 and 2.4).");
  if (flags & kUnhonouredFlags)
    return Tx("id3v2_flags_refused",
              "The ID3v2 tag of this file uses an extended header, unsynchronisation or a footer and cannot be rewritten.");
  return {};
}

// An encoding byte and the text: Latin-1 when every character is one, else UTF-16 with its
// byte order mark (version 3), UTF-8 in version 4.
std::string TextFrameData(const std::string& text, bool utf8) {
  if (utf8) return '\x03' + text;
  const QString wide = QString::fromUtf8(text);
  bool latin1 = true;
  for (const QChar c : wide) latin1 = latin1 && c.unicode() <= 0xFF;
  if (latin1) return '\x00' + wide.toLatin1().toStdString();
  std::string out("\x01\xFF\xFE", 3);
  for (const QChar c : wide) {
    out += char(c.unicode() & 0xFF);
    out += char(c.unicode() >> 8);
  }
  return out;
}

int64_t OldTagLength(os::InputFile& in) {
  const std::string header = in.Read(0, 10);
  return header.size() == 10 && header.compare(0, 3, "ID3") == 0 ? 10 + int64_t(SyncSafe(header.data() + 6)) : 0;
}

}  // namespace

Id3v2Tag ReadId3v2Tag(const std::string& path) {
  Id3v2Tag tag;
  os::InputFile in(path);
  const std::string head = in.Read(0, 10);
  if (head.size() < 10 || head.compare(0, 3, "ID3") != 0) return tag;
  const char* header = head.data();
  tag.MajorVersion = uint8_t(header[3]);
  tag.Revision = uint8_t(header[4]);
  tag.HeaderFlags = uint8_t(header[5]);
  tag.TagSize = SyncSafe(header + 6);
  tag.Refusal = RefusalOf(tag.MajorVersion, tag.HeaderFlags);
  if (!tag.Refusal.empty()) return tag;
  int64_t offset = 10;
  while (offset < int64_t(tag.TagSize) + 9) {
    const std::string frameHeader = in.Read(offset, 10);
    if (frameHeader.size() < 10 || frameHeader[0] == 0) break;
    const char* f = frameHeader.data();
    const int64_t size = tag.MajorVersion == 4
                             ? int64_t(SyncSafe(f + 4))
                             : (int64_t(Byte(f, 4)) << 24) + (Byte(f, 5) << 16) + (Byte(f, 6) << 8) + Byte(f, 7);
    // A frame larger than what the file still holds is never allocated.
    if (size <= 0 || size > kLargestFrame || size > in.size() - offset - 10) break;
    Id3v2Frame frame;
    frame.Id.assign(f, 4);
    frame.Size = int32_t(size);
    frame.Flags = uint16_t(Byte(f, 8) * 256 + Byte(f, 9));
    frame.Data = in.Read(offset + 10, size_t(size));
    if (int64_t(frame.Data.size()) != size) break;
    tag.Frames.push_back(std::move(frame));
    offset += size + 10;
  }
  return tag;
}

int32_t FindId3v2Frame(const Id3v2Tag& tag, const std::string& id) {
  for (size_t i = 0; i < tag.Frames.size(); ++i) {
    if (tag.Frames[i].Id == id) return int32_t(i);
  }
  return -1;
}

void SetId3v2TextFrame(Id3v2Tag& tag, const std::string& id, const std::string& text) {
  const std::string data = TextFrameData(text, tag.MajorVersion >= 4);
  int32_t index = FindId3v2Frame(tag, id);
  if (index < 0) {
    index = int32_t(tag.Frames.size());
    tag.Frames.emplace_back();
  }
  Id3v2Frame& frame = tag.Frames[size_t(index)];
  frame.Id = id;
  frame.Size = int32_t(data.size());
  frame.Flags = 0;
  frame.Data = data;
}

Id3v2Tag NewId3v2Tag() {
  Id3v2Tag tag;
  tag.MajorVersion = 3;
  return tag;
}

std::string Id3v2TagBytes(const Id3v2Tag& tag, int32_t padding) {
  int64_t total = padding;
  for (const Id3v2Frame& f : tag.Frames) total += int64_t(f.Size) + 10;
  const bool v4 = tag.MajorVersion == 4;
  std::string out = "ID3";
  out += char(tag.MajorVersion);
  out += char(tag.Revision);
  out += char(tag.HeaderFlags);
  PutSize(out, uint32_t(total), true);
  for (const Id3v2Frame& f : tag.Frames) {
    // A frame whose id is not four characters cannot be written; its share stays padding.
    if (f.Id.size() != 4 || f.Size < 0 || size_t(f.Size) != f.Data.size()) continue;
    out += f.Id;
    PutSize(out, uint32_t(f.Size), v4);
    out += char(f.Flags >> 8);
    out += char(f.Flags & 0xFF);
    out += f.Data;
  }
  out.resize(size_t(10 + total), '\0');
  return out;
}

bool WriteId3v2Tag(const std::string& path, const Id3v2Tag& tag) {
  if (!tag.Refusal.empty()) return false;
  std::string audio;
  {
    os::InputFile in(path);
    if (!in.ok()) return false;
    const int64_t oldLength = OldTagLength(in);
    if (oldLength < in.size()) audio = in.Read(oldLength, size_t(in.size() - oldLength));
  }
  if (audio.empty()) return false;
  // The song is replaced in one step: it is never missing in between.
  return os::WriteFileAtomic(path, Id3v2TagBytes(tag, kPadding) + audio);
}

std::string WriteId3v2TextFrames(const std::vector<std::string>& ids, const std::vector<std::string>& texts,
                                 const std::string& path) {
  Id3v2Tag tag = ReadId3v2Tag(path);
  if (!tag.Refusal.empty()) return tag.Refusal;
  if (tag.MajorVersion == 0) tag = NewId3v2Tag();
  for (size_t i = 0; i < ids.size(); ++i) SetId3v2TextFrame(tag, ids[i], i < texts.size() ? texts[i] : std::string());
  WriteId3v2Tag(path, tag);
  return {};
}

}  // namespace tb
