/*
 * Reads the leading ID3v2 tag of a file into frames, edits text frames in memory and puts a newly
 * built tag in front of the audio. WriteId3v2TextFrames runs the whole path: it reads the tag,
 * sets one frame per id, then has WriteId3v2Tag serialise the result and replace the file. The
 * refusal set while reading stops both writing functions, and no state is kept between calls
 * outside the tag passed along.
 */
#include "karaoke/id3v2_tag.h"

#include <QString>

#include "core/interface_texts.h"
#include "platform/audioctl/id3v2_header.h"
#include "platform/os/input_file.h"
#include "platform/os/files.h"

namespace tb {
namespace {

constexpr int32_t kPadding = 2048;
constexpr int32_t kLargestFrame = 16777215;

// Highest group first. Sync-safe bytes carry 7 bits each, so 300 gives 0 0 2 44; plain ones carry
// 8, so it gives 0 0 1 44.
void PutSize(std::string& out, uint32_t size, bool syncSafe) {
  const int shift = syncSafe ? 7 : 8;
  const uint32_t mask = syncSafe ? 127 : 255;
  for (int group = 3; group >= 0; --group) out += char((size >> (shift * group)) & mask);
}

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
  // Surrogates lie above 0xFF too, so characters beyond 16 bits also lead to UTF-16.
  for (const QChar c : wide) latin1 = latin1 && c.unicode() <= 0xFF;
  // The left operand is a char, not a literal string, so the zero encoding byte is really
  // prepended.
  if (latin1) return '\x00' + wide.toLatin1().toStdString();
  std::string out("\x01\xFF\xFE", 3);
  for (const QChar c : wide) {
    // Low byte first, to agree with the FF FE mark: U+0141 is written as 41 01.
    out += char(c.unicode() & 0xFF);
    out += char(c.unicode() >> 8);
  }
  return out;
}

// The length of the leading tag (header included), 0 when the file does not start with one.
int64_t OldTagLength(os::InputFile& in) {
  const auto header = audioctl::ReadId3v2Header(in.Read(0, audioctl::kId3v2HeaderBytes));
  // The declared size leaves out the ten header bytes, so they are added here.
  return header ? int64_t(audioctl::kId3v2HeaderBytes) + int64_t(header->size.whole) : 0;
}

}  // namespace

Id3v2Tag ReadId3v2Tag(const std::string& path) {
  Id3v2Tag tag;
  os::InputFile in(path);
  const auto header = audioctl::ReadId3v2Header(in.Read(0, audioctl::kId3v2HeaderBytes));
  // MajorVersion stays 0, by which WriteId3v2TextFrames knows that it must start a new tag.
  if (!header) return tag;
  tag.MajorVersion = header->version;
  tag.Revision = header->revision;
  tag.HeaderFlags = header->flags;
  tag.TagSize = int32_t(header->size.whole);
  tag.Refusal = RefusalOf(tag.MajorVersion, tag.HeaderFlags);
  if (!tag.Refusal.empty()) return tag;
  int64_t offset = 10;
  while (offset < int64_t(tag.TagSize) + 9) {
    const std::string frameHeader = in.Read(offset, 10);
    const auto f = audioctl::ReadId3v2FrameHeader(frameHeader, tag.MajorVersion);
    if (!f || frameHeader[0] == 0) break;
    // The same four bytes mean different sizes: 0 0 2 44 is 300 in version 4 but 556 in version 3.
    const int64_t size = tag.MajorVersion == 4 ? int64_t(f->syncsafeSize.whole) : int64_t(f->plainSize);
    // A frame larger than what the file still holds is never allocated.
    if (size <= 0 || size > kLargestFrame || size > in.size() - offset - 10) break;
    Id3v2Frame frame;
    frame.Id = f->id;
    frame.Size = int32_t(size);
    frame.Flags = f->flags;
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
  // Old flags may declare the data compressed or encrypted, which the new plain text is not.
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
  // Skipped frames are counted here as well; the final resize relies on this same total.
  for (const Id3v2Frame& f : tag.Frames) total += int64_t(f.Size) + 10;
  const bool v4 = tag.MajorVersion == 4;
  std::string out = "ID3";
  out += char(tag.MajorVersion);
  out += char(tag.Revision);
  out += char(tag.HeaderFlags);
  // The tag's own size is sync-safe in both versions, unlike the frame sizes below.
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
  // Fills up to exactly the declared length, so the audio starts where a reader of the header
  // expects it.
  out.resize(size_t(10 + total), '\0');
  return out;
}

bool WriteId3v2Tag(const std::string& path, const Id3v2Tag& tag) {
  if (!tag.Refusal.empty()) return false;
  std::string audio;
  {
    os::InputFile in(path);
    if (!in.ok()) return false;
    // Measured from the file, not from tag.TagSize, because the tag passed in may be a new one
    // that was never read from it.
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
  // An id without a matching text gets an empty one, leaving a frame with just its encoding byte.
  for (size_t i = 0; i < ids.size(); ++i) SetId3v2TextFrame(tag, ids[i], i < texts.size() ? texts[i] : std::string());
  WriteId3v2Tag(path, tag);
  return {};
}

}  // namespace tb
