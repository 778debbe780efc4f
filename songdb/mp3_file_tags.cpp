#include "songdb/mp3_file_tags.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "core/cp1252.h"
#include "karaoke/mp3_plus_tag.h"
#include "platform/audioctl/id3v2_header.h"
#include "platform/audioctl/mpeg_audio_frame.h"
#include "platform/os/input_file.h"

namespace tb {
namespace {

// Enough for most tags without a cover and what follows them: a file no larger is read whole.
constexpr size_t kFirstRead = 12 * 1024;
// Of a larger file, what is read at first: a tag's texts and its cover's header, most often.
constexpr size_t kTagStartRead = 4 * 1024;
// Past the tag: the first three audio frames (at most 2,881 bytes each) and a header.
constexpr size_t kAfterTag = 3 * 2881 + 4;
// Of those, what is read at first where the file goes on past them: two frames at 320 kbit/s
// and 44.1 kHz and the next one's header. Larger frames are read on once their headers say so.
constexpr size_t kFramesFirstRead = 2 * 1045 + 4;
// Past where the audio starts, what is looked at whatever the frames' sizes: a Xing, Info or
// VBRI frame's fields, or the header of a second tag.
constexpr size_t kAudioStartBytes = 64;
// Our own blocks (up to 64,000 characters each) and the Lyrics3 tag stand in front of the
// ID3v1 tag at the end. The last bytes tell whether any of them is there (their end marks, or
// the footer of an APE tag after them, all within the last few hundred bytes): only then is
// all they may fill read.
constexpr int64_t kTailBytes = 256 * 1024;
constexpr int64_t kTailProbeBytes = 4 * 1024;
constexpr size_t kId3v1Bytes = 128;
// A thread's read buffers are kept for its next file up to this size.
constexpr size_t kKeptBufferBytes = 1024 * 1024;

uint8_t Byte(std::string_view s, size_t at) { return static_cast<uint8_t>(s[at]); }

uint32_t BigEndian(std::string_view s, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | Byte(s, at + size_t(i));
  return v;
}

// Whether any of the marks (two bytes or more each) stands in bytes. Sixty-four places a step
// are weighed against every mark's first two bytes at once, and only a step where some match
// is looked at place by place: in audio a mark's first byte alone turns up every few hundred
// bytes, its first two hardly ever.
template <typename... Marks>
bool HoldsAny(std::string_view bytes, Marks... given) {
  using Lanes = uint8_t __attribute__((vector_size(16)));
  using Halves = uint64_t __attribute__((vector_size(16)));
  constexpr size_t kCount = sizeof...(Marks), kStep = 4 * sizeof(Lanes);
  const std::array<std::string_view, kCount> marks{given...};
  Lanes firsts[kCount], seconds[kCount];
  for (size_t m = 0; m < kCount; ++m) {
    firsts[m] = Lanes{} + uint8_t(marks[m][0]);
    seconds[m] = Lanes{} + uint8_t(marks[m][1]);
  }
  const auto load = [&](size_t at) {
    Lanes v;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
  };
  const auto markAt = [&](size_t at) {
    return std::ranges::any_of(marks, [&](std::string_view mark) { return bytes.substr(at).starts_with(mark); });
  };
  size_t at = 0;
  for (; at + kStep + 1 <= bytes.size(); at += kStep) {
    Lanes hits{};
    for (size_t part = at; part < at + kStep; part += sizeof(Lanes)) {
      const Lanes first = load(part), second = load(part + 1);
      for (size_t m = 0; m < kCount; ++m) hits |= Lanes((first == firsts[m]) & (second == seconds[m]));
    }
    const Halves halves = Halves(hits);
    if ((halves[0] | halves[1]) == 0) continue;
    for (size_t place = at; place < at + kStep; ++place) {
      if (markAt(place)) return true;
    }
  }
  for (; at < bytes.size(); ++at) {
    if (markAt(at)) return true;
  }
  return false;
}

bool SameAsciiText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
           return lower(x) == lower(y);
         });
}

// The header of a tag FFmpeg reads; its sizes are taken as FFmpeg takes them, the high bits
// dropped where a writer set them.
std::optional<audioctl::Id3v2Header> FfmpegId3v2Header(std::string_view s) {
  const auto header = audioctl::ReadId3v2Header(s);
  if (!header || header->version == 0xFF || header->revision == 0xFF || !header->size.valid) return std::nullopt;
  return header;
}

constexpr const char* kGenres[] = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal", "New Age",
    "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial", "Alternative", "Ska",
    "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk", "Fusion",
    "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise", "AlternRock",
    "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic",
    "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream", "Southern Rock", "Comedy",
    "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk", "Jungle", "Native American", "Cabaret", "New Wave",
    "Psychedelic", "Rave", "Showtunes", "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro",
    "Musical", "Rock & Roll", "Hard Rock", "Folk", "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebop",
    "Latin", "Revival", "Celtic", "Bluegrass", "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock",
    "Symphonic Rock", "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humour", "Speech",
    "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus", "Porn Groove", "Satire",
    "Slow Jam", "Club", "Tango", "Samba", "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle",
    "Duet", "Punk Rock", "Drum Solo", "A Cappella", "Euro-House", "Dance Hall", "Goa", "Drum & Bass",
    "Club-House", "Hardcore Techno", "Terror", "Indie", "BritPop", "Negerpunk", "Polsk Punk", "Beat",
    "Christian Gangsta Rap", "Heavy Metal", "Black Metal", "Crossover", "Contemporary Christian",
    "Christian Rock", "Merengue", "Salsa", "Thrash Metal", "Anime", "Jpop", "Synthpop", "Abstract", "Art Rock",
    "Baroque", "Bhangra", "Big Beat", "Breakbeat", "Chillout", "Downtempo", "Dub", "EBM", "Eclectic", "Electro",
    "Electroclash", "Emo", "Experimental", "Garage", "Global", "IDM", "Illbient", "Industro-Goth", "Jam Band",
    "Krautrock", "Leftfield", "Lounge", "Math Rock", "New Romantic", "Nu-Breakz", "Post-Punk", "Post-Rock",
    "Psytrance", "Shoegaze", "Space Rock", "Trop Rock", "World Music", "Neoclassical", "Audiobook",
    "Audio Theatre", "Neue Deutsche Welle", "Podcast", "Indie Rock", "G-Funk", "Dubstep", "Garage Rock",
    "Psybient"};
constexpr size_t kGenreCount = std::size(kGenres);

// A number as scanf's "%d" reads one: blanks, a sign and at least one digit.
bool ScanNumber(const char* s, long& n) {
  const char* digit = s;
  while (*digit == ' ' || (*digit >= '\t' && *digit <= '\r')) ++digit;
  if (*digit == '+' || *digit == '-') ++digit;
  if (*digit < '0' || *digit > '9') return false;
  n = std::strtol(s, nullptr, 10);
  return true;
}

// A genre frame that is a number, "13" or "(13)" (what follows it is not looked at), names
// the genre of that number.
const char* NumberedGenre(const std::string& text) {
  long n = 0;
  if (!(text.starts_with('(') && ScanNumber(text.c_str() + 1, n)) && !ScanNumber(text.c_str(), n)) return nullptr;
  const auto number = static_cast<unsigned>(static_cast<int>(n));
  return number < kGenreCount ? kGenres[number] : nullptr;
}

// The texts of the tag in the order FFmpeg keeps them: a key seen again (in any letter case)
// keeps its first text.
struct TagTexts {
  std::vector<std::pair<std::string, std::string>> entries;
  void Set(std::string key, std::string text) {
    for (const auto& e : entries) {
      if (SameAsciiText(e.first, key)) return;
    }
    entries.emplace_back(std::move(key), std::move(text));
  }
  // FFmpeg's name for a frame; the last text that arrives at a name is the one kept.
  static std::string_view NameOf(std::string_view key) {
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"TIT2", "title"}, {"TT2", "title"}, {"TPE1", "artist"}, {"TP1", "artist"},
        {"TCOM", "composer"}, {"TCON", "genre"}, {"TCO", "genre"}};
    for (const auto& [frame, name] : kNames) {
      if (SameAsciiText(key, frame)) return name;
    }
    return key;
  }
  std::string Get(std::string_view name) const {
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
      if (SameAsciiText(NameOf(e->first), name)) return e->second;
    }
    return {};
  }
};

bool StartsWithByteOrderMark(std::string_view data) {
  return data.size() >= 2 && (BigEndian(data, 0, 2) == 0xFFFE || BigEndian(data, 0, 2) == 0xFEFF);
}

// One text of a frame in its encoding, taken off the front of data up to its terminator,
// decoded to UTF-8 as FFmpeg decodes it: Latin-1, UTF-16 after a byte order mark (which it
// must have), UTF-16 big-endian, UTF-8 as it stands. False for UTF-16 without its mark.
bool TakeText(std::string_view& data, uint8_t encoding, std::string& out) {
  out.clear();
  size_t at = 0;
  switch (encoding) {
    case 0:
    case 3:
      while (at < data.size()) {
        const uint8_t b = Byte(data, at++);
        if (b == 0) break;
        if (encoding == 0) AppendUtf8(out, b);
        else out += char(b);
      }
      break;
    case 1:
    case 2: {
      bool bigEndian = true;
      if (encoding == 1) {
        if (!StartsWithByteOrderMark(data)) {
          data.remove_prefix(std::min<size_t>(data.size(), 2));
          return false;
        }
        bigEndian = BigEndian(data, 0, 2) == 0xFEFF;
        at = 2;
      }
      const auto unit = [&](size_t i) -> uint32_t {
        if (i + 2 > data.size()) return 0;
        return bigEndian ? BigEndian(data, i, 2) : uint32_t(Byte(data, i + 1) << 8 | Byte(data, i));
      };
      while (at + 1 < data.size()) {
        uint32_t c = unit(at);
        at += 2;
        if (c - 0xD800 < 0x800) {
          const uint32_t high = c - 0xD800;
          const uint32_t low = unit(at) - 0xDC00;
          at = std::min(at + 2, data.size());
          if (low > 0x3FF || high > 0x3FF) break;
          c = (high << 10) + low + 0x10000;
        }
        if (c == 0) break;
        AppendUtf8(out, char32_t(c));
      }
      break;
    }
    default:
      break;
  }
  data.remove_prefix(at);
  return true;
}

void ReadTextFrame(std::string_view frameId, std::string_view data, TagTexts& texts) {
  if (data.empty()) return;
  const uint8_t encoding = Byte(data, 0);
  data.remove_prefix(1);
  std::string text;
  if (!TakeText(data, encoding, text)) return;
  if (frameId == "TCON" || frameId == "TCO") {
    if (const char* genre = NumberedGenre(text)) text = genre;
  } else if (frameId == "TXXX" || frameId == "TXX") {
    std::string value;
    if (!TakeText(data, encoding, value)) return;
    texts.Set(std::move(text), std::move(value));
    return;
  }
  if (!text.empty()) texts.Set(std::string(frameId), std::move(text));
}

// A comment is kept under its description, "comment" without one; lyrics under a name of
// their own, which no field of ours reads.
void ReadDescribedFrame(bool comment, std::string_view data, TagTexts& texts) {
  if (data.size() < 4) return;
  const uint8_t encoding = Byte(data, 0);
  data.remove_prefix(4);
  std::string description, text;
  if (!TakeText(data, encoding, description)) return;
  if (!comment) {
    // The lyrics themselves are never decoded, only whether FFmpeg takes them: a UTF-16 text
    // needs its byte order mark.
    if (encoding != 1 || StartsWithByteOrderMark(data)) texts.Set("lyrics-" + description, {});
    return;
  }
  if (TakeText(data, encoding, text)) texts.Set(description.empty() ? "comment" : std::move(description), std::move(text));
}

// A frame ID, or padding, where FFmpeg looks whether a version-4 size is synchsafe.
int FrameIdAt(std::string_view file, size_t at) {
  if (at + 4 > file.size()) return -1;
  const std::string_view id = file.substr(at, 4);
  if (id == std::string_view("\0\0\0\0", 4)) return 1;
  return std::all_of(id.begin(), id.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); })
             ? 1
             : 0;
}

uint32_t HeaderAt(std::string_view head, size_t at) { return BigEndian(head, at, 4); }

size_t FrameBytesAt(std::string_view head, size_t at) {
  if (at + 4 > head.size()) return 0;
  return audioctl::ReadMpegAudioFrame(reinterpret_cast<const uint8_t*>(head.data()) + at).bytes;
}

// A Xing, Info or VBRI frame that counts the frames or the bytes: FFmpeg's MP3 reader skips it.
bool IsVbrFrame(std::string_view head, size_t at) {
  if (at + 4 > head.size() || ((Byte(head, at + 1) >> 1) & 3) != 1) return false;  // layer III only
  const bool mpeg1 = ((Byte(head, at + 1) >> 3) & 3) == 3, mono = (Byte(head, at + 3) >> 6) == 3;
  const size_t info = at + 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
  bool counts = false;
  if (info + 8 <= head.size() && (head.substr(info, 4) == "Xing" || head.substr(info, 4) == "Info")) {
    const uint32_t flags = BigEndian(head, info + 4, 4);
    size_t field = info + 8;
    for (const uint32_t flag : {1u, 2u}) {
      if (!(flags & flag)) continue;
      counts = counts || (field + 4 <= head.size() && BigEndian(head, field, 4) != 0);
      field += 4;
    }
  }
  const size_t vbri = at + 36;
  if (vbri + 18 <= head.size() && head.substr(vbri, 4) == "VBRI" && BigEndian(head, vbri + 4, 2) == 1)
    counts = BigEndian(head, vbri + 10, 4) != 0 || BigEndian(head, vbri + 14, 4) != 0;
  return counts;
}

// Whether FFmpeg opens the file as an MP3, told only where that is plain: its test for an MP3
// (two frames of one stream right after the tag) holds, and where its reader starts (after
// the tag and a Xing, Info or VBRI frame) a frame stands whose next one has the same channel
// mode and flags. Anything else is left to FFmpeg.
bool FfmpegOpensAsMp3(std::string_view head, size_t tagEnd) {
  const size_t start = audioctl::Id3v2TagBytes(reinterpret_cast<const uint8_t*>(head.data()));
  if (start != tagEnd) return false;
  const size_t first = FrameBytesAt(head, start);
  if (first <= 4 || FrameBytesAt(head, start + first) <= 4) return false;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(head.data());
  if (audioctl::ReadMpegAudioFrame(bytes + start).stream != audioctl::ReadMpegAudioFrame(bytes + start + first).stream)
    return false;
  const size_t at = IsVbrFrame(head, start) ? start + first : start;
  const size_t frame = FrameBytesAt(head, at);
  constexpr uint32_t kSameStream = 0xFFFE0CCF;
  return frame > 4 && FrameBytesAt(head, at + frame) > 4 &&
         (HeaderAt(head, at) & kSameStream) == (HeaderAt(head, at + frame) & kSameStream);
}

// Where FFmpeg's tag reader ends: past the tag and its footer, 0 without a tag it reads.
size_t FfmpegTagEnd(std::string_view head) {
  const auto header = FfmpegId3v2Header(head);
  return header ? 10 + size_t(header->size.value) + (header->version == 4 && header->footer() ? 10 : 0) : 0;
}

// How far into the file FfmpegOpensAsMp3 looks, as the frame headers in head tell it: to the
// header of the third frame from where the audio starts. Past head's end where a header it
// needs lies there.
size_t AudioReach(std::string_view head) {
  const size_t start = audioctl::Id3v2TagBytes(reinterpret_cast<const uint8_t*>(head.data()));
  size_t at = start;
  for (int frame = 0; frame < 2; ++frame) {
    const size_t bytes = FrameBytesAt(head, at);
    if (bytes <= 4) break;
    at += bytes;
  }
  return std::max({at + 4, start + kAudioStartBytes, FfmpegTagEnd(head) + kAudioStartBytes});
}

// The zero bytes that bytes starts with, looked at eight at a time: a tag's padding runs to
// kilobytes.
size_t LeadingZeros(std::string_view bytes) {
  size_t n = 0;
  for (uint64_t word; n + sizeof word <= bytes.size(); n += sizeof word) {
    std::memcpy(&word, bytes.data() + n, sizeof word);
    if (word != 0) break;
  }
  while (n < bytes.size() && bytes[n] == '\0') ++n;
  return n;
}

struct TagWalk {
  TagTexts texts;
  bool sylt = false;
  bool undecoded = false;  // a compressed text frame
};

// The frames of the tag at the file's start, walked as FFmpeg walks them.
TagWalk WalkTag(std::string_view file) {
  TagWalk walk;
  const auto header = FfmpegId3v2Header(file);
  if (!header) return walk;
  const uint8_t version = header->version;
  if (version < 2 || version > 4 || (version == 2 && header->extendedHeader())) return walk;
  const bool v34 = version != 2;
  const bool unsynchronised = header->unsynchronised();
  int64_t left = header->size.value;
  size_t at = audioctl::kId3v2HeaderBytes;
  if (v34 && header->extendedHeader()) {
    if (at + 4 > file.size()) return walk;
    int64_t extended = audioctl::SyncsafeBytesToLong(file.substr(at, 4));
    if (version == 4) extended -= 4;
    if (extended < 0) return walk;
    at += 4 + size_t(extended);
    left -= extended + 4;
    if (left < 0) return walk;
  }
  const size_t headerBytes = v34 ? 10 : 6;
  std::string clean;
  while (left >= int64_t(headerBytes) && at + headerBytes <= file.size()) {
    // Padding is a run of empty frames to FFmpeg, which walks on past it: the whole run in one step.
    const size_t zeros = LeadingZeros(file.substr(at, std::min(file.size() - at, size_t(left))));
    if (zeros >= headerBytes) {
      at += zeros - zeros % headerBytes;
      left -= int64_t(zeros - zeros % headerBytes);
      continue;
    }
    const audioctl::Id3v2FrameHeader frame = *audioctl::ReadId3v2FrameHeader(file.substr(at), version);
    const std::string_view id = frame.id;
    uint32_t size = frame.plainSize;
    const uint16_t frameFlags = frame.flags;
    // Some writers put plain sizes in version 4: the next frame's place tells which.
    if (version == 4 && size > 0x7F) {
      const uint32_t syncsafe = frame.syncsafeSize.value;
      if (size < left) {
        if (FrameIdAt(file, at + 10 + syncsafe) == 1) size = syncsafe;
        else if (FrameIdAt(file, at + 10 + size) != 1) break;
      } else {
        size = syncsafe;
      }
    }
    if (size > (1u << 28)) break;
    left -= int64_t(headerBytes + size);
    if (left < 0) break;
    size_t body = at + headerBytes;
    at = body + size;
    if (size == 0) continue;
    if (v34 && id == "SYLT") walk.sylt = true;
    if (frameFlags & 0x0001) {  // a data length before the data
      if (size < 4) break;
      body += 4;
      size -= 4;
    }
    const bool comment = id == (v34 ? "COMM" : "COM"), lyrics = id == "USLT";
    if (id[0] == 'T' || comment || lyrics) {
      if (frameFlags & 0x0004) continue;  // encrypted
      if (frameFlags & 0x0008) {
        walk.undecoded = true;
        continue;
      }
      std::string_view data = body < file.size() ? file.substr(body, size) : std::string_view();
      if (unsynchronised || (frameFlags & 0x0002)) {
        clean.clear();
        for (size_t i = 0; i < data.size(); ++i) {
          clean += data[i];
          if (Byte(data, i) == 0xFF && i + 1 < data.size() && data[i + 1] == '\0') ++i;
        }
        data = clean;
      }
      if (id[0] == 'T') ReadTextFrame(id, data, walk.texts);
      else ReadDescribedFrame(comment, data, walk.texts);
    } else if (id[0] == '\0') {
      break;
    }
  }
  return walk;
}

// An ID3v1 text: up to its first zero byte, without the spaces that end it, its bytes as
// they stand (FFmpeg gives them so).
std::string Id3v1Text(std::string_view field) {
  field = field.substr(0, std::min(field.find('\0'), field.size()));
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  return std::string(field);
}

// A Lyrics3 v2 tag that ends where the ID3v1 tag starts (or the file ends), of more than 50
// bytes from its "LYRICSBEGIN" to its "LYRICS200".
bool HasLyrics3Tag(std::string_view tail) {
  constexpr std::string_view kEnd = "LYRICS200", kBegin = "LYRICSBEGIN";
  if (tail.size() < kEnd.size() + 6 || !tail.ends_with(kEnd)) return false;
  const std::string_view digits = tail.substr(tail.size() - kEnd.size() - 6, 6);
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  const size_t bytes = std::stoul(std::string(digits));
  const size_t sizeAt = tail.size() - kEnd.size() - 6;
  return bytes + 6 > 50 && bytes <= sizeAt && tail.substr(sizeAt - bytes).starts_with(kBegin);
}

}  // namespace

Mp3FileTags ParseMp3FileTags(std::string_view head, std::string_view tail, int64_t fileSize) {
  Mp3FileTags tags;
  if (head.size() < 10) return tags;
  const auto header = audioctl::ReadId3v2Header(head);
  tags.id3v2 = header && header->size.valid;
  // A second tag where FFmpeg's tag reader ends is left to FFmpeg.
  const size_t tagEnd = FfmpegTagEnd(head);
  const bool secondTag = tagEnd > 0 && audioctl::OpensId3v2Tag(head.substr(std::min(tagEnd, head.size())));
  const TagWalk walk = WalkTag(head);
  tags.answered = FfmpegOpensAsMp3(head, tagEnd) && !secondTag && !walk.undecoded;
  tags.marks.syltFrame = walk.sylt;
  if (!walk.texts.entries.empty()) {
    tags.title = walk.texts.Get("title");
    tags.artist = walk.texts.Get("artist");
    tags.composer = walk.texts.Get("composer");
    tags.genre = walk.texts.Get("genre");
    tags.key = walk.texts.Get("TKEY");
    tags.tempo = walk.texts.Get("TBPM");
  }
  const bool id3v1 = fileSize > int64_t(kId3v1Bytes) && tail.size() >= kId3v1Bytes &&
                     tail.substr(tail.size() - kId3v1Bytes, 3) == "TAG";
  if (id3v1 && walk.texts.entries.empty()) {
    const std::string_view v1 = tail.substr(tail.size() - kId3v1Bytes);
    tags.title = Id3v1Text(v1.substr(3, 30));
    tags.artist = Id3v1Text(v1.substr(33, 30));
    if (Byte(v1, 127) < kGenreCount) tags.genre = kGenres[Byte(v1, 127)];
  }
  tags.marks.lyrics3 = HasLyrics3Tag(id3v1 ? tail.substr(0, tail.size() - kId3v1Bytes) : tail);
  constexpr std::string_view kSyncBlock = "<TB5SYNCT>";
  tags.marks.ownSyncBlock = HoldsAny(tail, kSyncBlock);
  tags.secondTrack = !FindMp3PlusTrack(head).empty();
  return tags;
}

namespace {

// A run over many songs reads each into the same memory: nothing allocated or cleared a file.
struct ReadBuffers {
  std::string head, tail;
  void Trim() {
    for (std::string* b : {&head, &tail}) {
      if (b->size() > kKeptBufferBytes) std::string().swap(*b);
    }
  }
};

bool MayHoldBlocks(std::string_view end) {
  using namespace std::string_view_literals;
  return HoldsAny(end, "<TB5"sv, "LYRICS200"sv, "APETAGEX"sv);
}

// Up to n bytes of the file from offset, into buffer from its byte at on; the bytes read.
size_t ReadInto(os::InputFile& in, int64_t offset, size_t n, std::string& buffer, size_t at) {
  n = size_t(std::clamp<int64_t>(in.size() - offset, 0, int64_t(n)));
  if (buffer.size() < at + n) buffer.resize(at + n);
  std::istream& stream = in.stream();
  stream.clear();
  stream.seekg(offset);
  stream.read(buffer.data() + at, std::streamsize(n));
  return size_t(stream.gcount());
}

// The tag and what follows it up to `wanted`, as far as the file holds them, onto the `have`
// bytes read, but for the bodies of pictures: no reader of ours looks into one, and a cover is
// most of a tag. A body is left out only where every walk of the tag (FFmpeg's, the MP3+
// reader's) steps over the same frames; otherwise all is read. The bytes the buffer spans;
// `skipped` tells whether a body was left out.
size_t ReadTagAroundPictures(os::InputFile& in, const audioctl::Id3v2Header& header, size_t wanted,
                             std::string& buffer, size_t have, bool& skipped) {
  size_t end = have;  // what lies before is read, but for the bodies left out
  const auto fillTo = [&](size_t to) {
    if (to > end) end += ReadInto(in, int64_t(end), to - end, buffer, end);
  };
  const auto readAll = [&] {
    skipped = false;
    end = have;
    fillTo(wanted);
    return end;
  };
  skipped = false;
  const bool v3 = header.version == 3;
  if ((!v3 && header.version != 4) || header.revision == 0xFF || !header.size.valid) return readAll();
  const std::string_view read(buffer.data(), end);
  size_t at = audioctl::kId3v2HeaderBytes;
  if (header.extendedHeader()) {
    if (at + 4 > read.size()) return readAll();
    const audioctl::SyncsafeSize extended = audioctl::ReadSyncsafeSize(read.substr(at, 4));
    // FFmpeg takes a version-3 size as synchsafe, the MP3+ reader as it stands.
    if (!extended.valid || (v3 ? extended.value != BigEndian(read, at, 4) : extended.value < 4)) return readAll();
    at += (v3 ? 4 : 0) + extended.value;
  }
  const size_t tagEnd = audioctl::kId3v2HeaderBytes + header.size.value;
  bool idAhead = false;  // FFmpeg takes the frame before as synchsafe for the ID found here
  for (;;) {
    if (at + 10 > end) fillTo(std::min(wanted, std::max(at + 10, end + kFirstRead)));
    const std::string_view bytes(buffer.data(), end);
    if (idAhead && FrameIdAt(bytes, at) != 1) return readAll();
    if (at + 10 > tagEnd || at + 10 > end) break;
    const audioctl::Id3v2FrameHeader frame = *audioctl::ReadId3v2FrameHeader(bytes.substr(at), header.version);
    if (frame.id[0] == '\0') break;  // padding: what follows is read as it stands
    if (!v3 && !frame.syncsafeSize.valid) return readAll();
    const size_t next = at + 10 + (v3 ? frame.plainSize : frame.syncsafeSize.value);
    if (next > tagEnd) break;
    idAhead = !v3 && frame.plainSize > 0x7F && frame.plainSize < tagEnd - at;
    if (frame.id == "APIC" && next > end) {
      end = std::min(next, size_t(in.size()));
      skipped = true;
    }
    at = next;
  }
  fillTo(wanted);
  return end;
}

}  // namespace

Mp3FileTags ReadMp3FileTags(const std::string& path) {
  os::InputFile in(path);
  if (!in.ok()) return {};
  thread_local ReadBuffers buffers;
  const int64_t size = in.size();
  bool whole = size <= int64_t(kFirstRead);
  size_t headBytes = ReadInto(in, 0, whole ? kFirstRead : kTagStartRead, buffers.head, 0);
  std::string_view head(buffers.head.data(), headBytes);
  // The frames are looked at no further than the reads' largest extent would hold them.
  size_t holds = kFirstRead;
  // The whole tag (as far as the file holds it) and the frames after it, where the first read
  // did not hold them.
  bool skipped = false;
  if (const auto header = audioctl::ReadId3v2Header(head)) {
    const size_t wanted = 20 + size_t(header->size.value) + kAfterTag;
    holds = std::max(kFirstRead, wanted);
    // A file that ends within the frames is read whole, from a first read of the full size (the
    // covers stepped over, and so where the file's end is looked for, depend on it); of one
    // that goes on, the frames only as far as their headers reach.
    if (!whole && int64_t(wanted) >= size) {
      whole = true;
      headBytes += ReadInto(in, int64_t(headBytes), kFirstRead - headBytes, buffers.head, headBytes);
      head = std::string_view(buffers.head.data(), headBytes);
    }
    const size_t first = whole ? wanted : 20 + size_t(header->size.value) + kFramesFirstRead;
    if (first > headBytes && int64_t(headBytes) < size) {
      headBytes = ReadTagAroundPictures(in, *header, first, buffers.head, headBytes, skipped);
      head = std::string_view(buffers.head.data(), headBytes);
    }
  }
  while (!whole && headBytes >= audioctl::kId3v2HeaderBytes) {
    const size_t reach = std::min(AudioReach(head), holds);
    if (reach <= headBytes) break;
    const size_t read = ReadInto(in, int64_t(headBytes), reach - headBytes, buffers.head, headBytes);
    if (read == 0) break;
    headBytes += read;
    head = std::string_view(buffers.head.data(), headBytes);
  }
  Mp3FileTags tags;
  // A picture's body left unread holds none of the file's end.
  if (!skipped && int64_t(head.size()) >= size) {
    tags = ParseMp3FileTags(head, head, size);
  } else {
    const int64_t probe = std::min(size, kTailProbeBytes), tailBytes = std::min(size, kTailBytes);
    size_t read = ReadInto(in, size - probe, size_t(probe), buffers.tail, 0);
    if (probe < tailBytes && MayHoldBlocks(std::string_view(buffers.tail.data(), read)))
      read = ReadInto(in, size - tailBytes, size_t(tailBytes), buffers.tail, 0);
    tags = ParseMp3FileTags(head, std::string_view(buffers.tail.data(), read), size);
  }
  buffers.Trim();
  tags.opened = true;
  return tags;
}

}  // namespace tb
