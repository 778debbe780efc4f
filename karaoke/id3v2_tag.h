#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tb {

// The ID3v2 tag at the start of an MP3, read whole into memory so that text frames can be
// added or replaced and the tag written back in front of the audio.

struct Id3v2Frame {
  std::string Id;        // four characters
  int32_t Size = 0;      // data bytes
  uint16_t Flags = 0;    // the two flag bytes, the first one high
  std::string Data;
};

struct Id3v2Tag {
  uint8_t MajorVersion = 0;  // 3 or 4 as read; 0 when the file has no tag
  uint8_t Revision = 0;
  uint8_t HeaderFlags = 0;   // written back as read
  int32_t TagSize = 0;       // as the header declares it
  std::vector<Id3v2Frame> Frames;
  // Why this tag is not rewritten (a version-2.2 layout, an extended header,
  // unsynchronisation or a footer would be mangled); empty for a tag we can rewrite.
  std::string Refusal;
};

// Version 0 and no frames for a file without a tag; reading stops quietly at padding, at an
// impossible frame size and at the end of the file, keeping what it read. A tag we cannot
// rewrite is read without frames and with its refusal.
Id3v2Tag ReadId3v2Tag(const std::string& path);
// The first frame with exactly this id, -1 when none.
int32_t FindId3v2Frame(const Id3v2Tag& tag, const std::string& id);
// Replaces the frame's data in its place, or adds the frame at the end: an encoding byte and
// the text, Latin-1 below version 4 (UTF-16 with its byte order mark for a text outside
// Latin-1), UTF-8 in version 4.
void SetId3v2TextFrame(Id3v2Tag& tag, const std::string& id, const std::string& text);
Id3v2Tag NewId3v2Tag();
// The tag's bytes: header, frames in their order (each size as its version writes it), then
// the padding's zero bytes.
std::string Id3v2TagBytes(const Id3v2Tag& tag, int32_t padding);
// Writes the tag with 2048 bytes of padding in front of the file's audio, through a copy that
// then takes the file's place. False, the file untouched, when it holds nothing after its old
// tag, its tag is refused, or it cannot be read or written.
bool WriteId3v2Tag(const std::string& path, const Id3v2Tag& tag);
// Sets each frame ids[i] to texts[i] in the file's tag (a new version-3 tag when it has none).
// Returns the refusal of a tag that is not rewritten, else empty.
std::string WriteId3v2TextFrames(const std::vector<std::string>& ids, const std::vector<std::string>& texts,
                          const std::string& path);

}  // namespace tb
