#include "karaoke/mp3_plus_tag.h"

#include "core/file_helpers.h"
#include "karaoke/sylt_frame.h"
#include "karaoke/sylt_tag.h"
#include "platform/audioctl/id3v2_header.h"
#include "platform/os/input_file.h"

namespace tb {
namespace {

constexpr std::string_view kOwner = "TAIMP3";
constexpr std::string_view kVersion = "1000001";  // "100" and "0001"
constexpr size_t kGapBytes = 256;
constexpr size_t kObjectHeadBytes = kOwner.size() + kVersion.size() + kGapBytes;

constexpr size_t kTagHeaderBytes = audioctl::kId3v2HeaderBytes;
constexpr size_t kOlderShortfall = 4;
constexpr uint64_t kLargestTag = 80000000;  // two 32 MB tracks and their tags
// Where the older tag's fixed fields stand: the frame at 10, its synchsafe size at 14, the
// owner text at 24 and the track at 293.
constexpr size_t kOlderFrameSize = 14, kOlderOwner = 24, kOlderTrack = 293;

// The tag and the few bytes that older tags hold past their declared size.
uint64_t TagBytes(const audioctl::Id3v2Header& header) {
  return uint64_t(header.size.value) + kTagHeaderBytes + kOlderShortfall;
}

// Tags written by older versions of the program hold synchsafe sizes in a v2.3 tag, the frame
// one byte and the tag four bytes short: the track is read from the fixed layout, up to the
// frame's declared end, which lies in the zero bytes after it.
std::vector<uint8_t> OlderMp3PlusTrack(std::string_view file, const audioctl::Id3v2Header& header) {
  if (file.size() < kOlderTrack || header.version != 3 || header.revision != 0 || header.flags != 0 ||
      file.substr(10, 4) != "GEOB" || file.substr(18, 6) != std::string_view("\0\0\0\0\0\0", 6) ||
      file.substr(kOlderOwner, kOwner.size() + kVersion.size()) != std::string(kOwner) + std::string(kVersion))
    return {};
  const uint64_t end = uint64_t(audioctl::SyncsafeBytesToLong(file.substr(kOlderFrameSize, 4))) + kOlderOwner - 4;
  const uint64_t tagEnd = TagBytes(header);
  if (end < kOlderTrack || end > file.size() || end > tagEnd) return {};
  return {file.begin() + kOlderTrack, file.begin() + std::ptrdiff_t(end)};
}

void Append(std::vector<uint8_t>& out, std::string_view bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

}  // namespace

std::vector<uint8_t> BuildMp3PlusTag(const std::string& secondTrackPath) {
  std::vector<uint8_t> track;
  LoadFileToByteArray(secondTrackPath, track);
  track.pop_back();  // the loader's closing 0 element
  // The sizes are the true ones of ID3v2.3 (a plain frame size, a tag size of all that follows
  // the tag header), so that every tag reader skips exactly the whole tag.
  const auto objectBytes = uint32_t(kObjectHeadBytes + track.size() + kGapBytes);
  const uint32_t frameBytes = 4 + objectBytes;  // encoding, empty MIME type, file name and description
  std::vector<uint8_t> tag;
  tag.reserve(20 + frameBytes);
  Append(tag, std::string_view("ID3\x03\x00\x00", 6));
  Append(tag, LongToSyncsafeBytes(10 + frameBytes));
  Append(tag, "GEOB");
  Append(tag, LongToBigEndianBytes(int32_t(frameBytes)));
  tag.insert(tag.end(), 6, 0);
  Append(tag, kOwner);
  Append(tag, kVersion);
  tag.insert(tag.end(), kGapBytes, 0);
  tag.insert(tag.end(), track.begin(), track.end());
  tag.insert(tag.end(), kGapBytes, 0);
  return tag;
}

std::vector<uint8_t> FindMp3PlusTrack(std::string_view file) {
  const auto header = audioctl::ReadId3v2Header(file);
  if (!header || TagBytes(*header) > kLargestTag) return {};
  const auto body = FindId3Frame(file, "GEOB");
  if (!body || body->empty()) return OlderMp3PlusTrack(file, *header);
  const auto encoding = uint8_t((*body)[0]);
  if (encoding > 3) return {};
  const size_t wide = encoding == 1 || encoding == 2 ? 2 : 1;
  // The MIME type is always single-byte; the file name and the description are in the encoding.
  size_t at = body->find('\0', 1);
  if (at == std::string_view::npos) return {};
  at += 1;
  for (int text = 0; text < 2; ++text) {
    const size_t end = Id3TextEnd(*body, at, encoding);
    if (end == std::string_view::npos) return {};
    at = end + wide;
  }
  const std::string_view object = body->substr(at);
  if (object.size() < kObjectHeadBytes || object.substr(0, kOwner.size()) != kOwner) return {};
  const std::string_view track = object.substr(kObjectHeadBytes);
  return {track.begin(), track.end()};
}

std::vector<uint8_t> ReadMp3PlusTrack(const std::string& path) {
  os::InputFile in(path);
  const std::string head = in.Read(0, kTagHeaderBytes);
  const auto header = audioctl::ReadId3v2Header(head);
  if (!header || TagBytes(*header) > kLargestTag) return {};
  // As far as the file holds the tag: its declared size allocates nothing.
  return FindMp3PlusTrack(head + in.Read(int64_t(kTagHeaderBytes), size_t(TagBytes(*header) - kTagHeaderBytes)));
}

}  // namespace tb
