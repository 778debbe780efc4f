// Our MP3 reader against the way the import read MP3s before it: FFmpeg's texts, the lyric
// kind found by searching the whole file, the MP3+ reader's own read of the tag.
#include "songdb/mp3_file_tags.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "core/cp1252.h"
#include "karaoke/lyric_kind.h"
#include "karaoke/mp3_plus_tag.h"
#include "karaoke/sylt_frame.h"
#include "platform/audioctl/media_decoder.h"
#include "settings/test_support.h"
#include "songdb/audio_file_info.h"
#include "songdb/song_file_info.h"

namespace tb {
namespace {

using namespace std::string_literals;
using E = SongFileInfoRecord;

// Keeps the low bytes of v, highest first: 417 (0x1A1) in four bytes is 00 00 01 A1. Bits above
// the asked width are dropped.
std::string BigEndian(uint32_t v, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out += char((v >> (8 * i)) & 0xFF);
  return out;
}
// Seven bits go in each byte, so the top bit stays clear and no size can look like an MPEG sync:
// 300 = 2 * 128 + 44 is 00 00 02 2C. Only values below 2^28 fit.
std::string Syncsafe(uint32_t v) { return {char(v >> 21 & 127), char(v >> 14 & 127), char(v >> 7 & 127), char(v & 127)}; }

// A frame of version 3 (plain size), 4 (synchsafe) or 2 (three-character ID and size).
std::string Frame(int version, const std::string& id, const std::string& body, uint16_t flags = 0) {
  // Version 2 has no flag bytes, so flags is ignored here.
  if (version == 2) return id + BigEndian(uint32_t(body.size()), 3) + body;
  // The size counts the body without its ten-byte header. Plain and synchsafe sizes are the same
  // bytes up to 127, so only a longer body tells versions 3 and 4 apart.
  return id + (version == 4 ? Syncsafe(uint32_t(body.size())) : BigEndian(uint32_t(body.size()), 4)) +
         BigEndian(flags, 2) + body;
}
// The size takes in the padding but not the ten-byte header. The flag byte only announces: a case
// that sets 0x40 or 0x80 must put the extended header or the escaped bytes into frames itself.
std::string Tag(int version, const std::string& frames, uint8_t flags = 0, size_t padding = 0) {
  const std::string body = frames + std::string(padding, '\0');
  return "ID3"s + char(version) + '\0' + char(flags) + Syncsafe(uint32_t(body.size())) + body;
}
// The leading zero byte is the text encoding, Latin-1.
std::string Text(const std::string& latin1) { return '\0' + latin1; }

// MPEG-1 layer III frames at 128 kbit/s, 44.1 kHz: 417 bytes each; or of another header and size.
std::string Frames(int count, const std::string& first = "", const std::string& header = "\xFF\xFB\x90\x00"s,
                   size_t bytes = 417) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    // The size follows from the header, 144 * 128000 / 44100 = 417 rounded down, so header and
    // bytes must be changed together or the next frame is not where a reader looks for it.
    std::string frame = header + std::string(bytes - header.size(), '\0');
    // 36 is the four header bytes and the 32 bytes of side information in an MPEG-1 stereo frame.
    // As many bytes are replaced as put in, so the frame keeps its length.
    if (i == 0) frame.replace(36, first.size(), first);  // after the side information
    out += frame;
  }
  return out;
}
const std::string kCbr = Frames(6);
// The flags 0x0F announce all four fields: 6 frames, 0x09C6 = 2,502 bytes (6 * 417), the 100-byte
// seek table and the quality. kInfo's flags 3 announce the first two alone.
const std::string kXing = Frames(6, "Xing\0\0\0\x0F\0\0\0\x06\0\0\x09\xC6"s + std::string(100, '\x10') + "\0\0\0\x40"s);
const std::string kInfo = Frames(6, "Info\0\0\0\x03\0\0\0\x06\0\0\x09\xC6"s);
// VBRI has no flags: version, delay and quality come first, then the bytes and the frames, the
// other way round from Xing.
const std::string kVbri = Frames(6, "VBRI\0\x01\0\x40\0\x50\0\0\x09\xC6\0\0\0\x06"s + std::string(8, '\0'));

// Always 128 bytes with the genre last, as the tag is found by its distance from the file's end.
// The title is padded with spaces and the artist with NULs, so both paddings are read. Neither may
// be longer than 30 bytes, or the padding's length wraps around.
std::string Id3v1(const std::string& title, const std::string& artist, uint8_t genre) {
  std::string t = "TAG" + title + std::string(30 - title.size(), ' ') + artist + std::string(30 - artist.size(), '\0');
  return t + std::string(127 - t.size(), '\0') + char(genre);
}
// The text's size has five digits, and the closing six-digit size counts everything from
// LYRICSBEGIN up to itself. For "la" that is 29 + 2 bytes, so the block ends in 000031LYRICS200.
std::string Lyrics3(const std::string& text) {
  const std::string body = "LYRICSBEGININD0000211LYR" + std::string(5 - std::to_string(text.size()).size(), '0') +
                           std::to_string(text.size()) + text;
  return body + std::string(6 - std::to_string(body.size()).size(), '0') + std::to_string(body.size()) + "LYRICS200";
}

// The tempo as the import stores it: the first four characters' number, rounded, 1 to 319.
std::string StoredTempo(const std::string& text) {
  // The cut comes before the number is read: "120.5" becomes "120." and gives 120, so its fraction
  // never takes part in the rounding.
  const std::string head = Utf8Left(text, 4);
  char* end = nullptr;
  const double value = std::strtod(head.c_str(), &end);
  // strtod leaves end at the start where it finds no number; the 0 then falls out of the range
  // below and the text is empty.
  const int tempo = end == head.c_str() ? 0 : int(std::nearbyint(value));
  return tempo >= 1 && tempo <= 319 ? std::to_string(tempo) : "";
}

// The import's fields as the FFmpeg path read them; tempoText: the TBPM text it gave.
SongFileInfoRecord Before(const std::string& path, std::string& tempoText) {
  SongFileInfoRecord r;
  audioctl::MediaDecoder decoder;
  if (decoder.OpenTags(path)) r[E::kStatus] = "ok";
  r[E::kTitle] = decoder.Tag("title");
  r[E::kInterpreter] = decoder.Tag("artist");
  r[E::kAuthor] = decoder.Tag("composer");
  r[E::kGenre] = decoder.Tag("genre");
  // Key and tempo count only where the file has an ID3v2 tag; without one tempoText stays as the
  // caller passed it, which is empty in these tests.
  if (!ReadId3v2TagBytes(path).empty()) {
    r.key = Utf8Left(decoder.Tag("TKEY"), 4);
    // The key is stored four characters wide, "F#m" as "F#m " and a missing one as four spaces.
    // The cut to four above keeps the count from going below zero.
    r.key.append(4 - Utf8Length(r.key), ' ');
    tempoText = decoder.Tag("TBPM");
  }
  r[E::kTempo] = StoredTempo(tempoText);
  r[E::kKaraoke] = GetAudioLyricsKind(path) != 0 ? "Y" : "N";
  r[E::kExtras] = ReadMp3PlusTrack(path).empty() ? "" : "+";
  return r;
}

// Both ways of reading get the same file on disk. Each case is written under one name, so a path's
// result must be taken before the next Write.
class Mp3FileTagsTest : public testing::SettingsTest {
 protected:
  std::string Write(const std::string& bytes) const { return songs.Write("song.mp3", bytes); }
  // What the import stores now.
  SongFileInfoRecord Now(const std::string& path) const {
    // The import fills one shared record; without the reset a field that this file does not set
    // would still hold the last case's value.
    SongFileInfo().reset();
    ReadAudioFileInfo(path, {}, false);
    // Returned as a copy, which the next call's reset does not touch.
    return SongFileInfo();
  }
  testing::TempFolder songs{"tb_mp3_tags"};
};

// No expected text is written down: what FFmpeg and the older readers give for the same bytes is
// the expectation. Only answered is stated by hand for each case.
TEST_F(Mp3FileTagsTest, EveryFieldAsBefore) {
  // Byte 0x80 is a control character in Latin-1 and the euro sign in Windows-1252, so the title
  // shows which of the two decodes it.
  const std::string latin = Frame(3, "TIT2", Text("Caf\xE9 \x80")) + Frame(3, "TPE1", Text("Band")) +
                            Frame(3, "TCOM", Text("Writer")) + Frame(3, "TCON", Text("(13)Rock")) +
                            Frame(3, "TKEY", Text("Am")) + Frame(3, "TBPM", Text("120.5"));
  // The title's body is 201 bytes, past the 127 where plain and synchsafe sizes part. The artist
  // holds two strings with a NUL between them, and the genre is a number with a space before and a
  // letter after it.
  const std::string utf8 = Frame(4, "TIT2", "\3" + std::string(200, 'A')) + Frame(4, "TPE1", "\3Bänd\0Second"s) +
                           Frame(4, "TCON", "\3 148x") + Frame(4, "TKEY", "\3F#m");
  // Language eng, times in milliseconds, content type lyrics, an empty description, then "la" at
  // 16 ms.
  const std::string sylt = Frame(3, "SYLT", "\0eng\2\1\0la\0\0\0\0\x10"s);
  const std::string mp3Plus = [&] {
    const std::string second = songs.Write("second.mp3", kCbr);
    const std::vector<uint8_t> tag = BuildMp3PlusTag(second);
    return std::string(tag.begin(), tag.end());
  }();
  // Covers larger than the first read, whose bodies the reader steps over.
  const auto cover = [](size_t bytes) {
    // Encoding, MIME type, picture type 3 (front cover) and an empty description, then the first
    // bytes of a JPEG.
    std::string picture = "\0image/jpeg\0\3\0\xFF\xD8\xFF\xE0"s;
    // A generator with a fixed start gives the same bytes in each run. They vary, so a picture can
    // hold bytes that look like a frame's sync, which a zero-filled one could not.
    for (uint32_t x = 1; picture.size() < bytes; x = x * 1103515245 + 12345) picture += char(x >> 16);
    return picture;
  };
  const std::string big = cover(100000);
  const std::string syncBlock = "<TB5SYNCT>0|la|/<TB5SYNCT>";
  // A version-4 size written plain in bytes that are synchsafe too: FFmpeg finds no frame at
  // the synchsafe end and takes the plain one; what lies at the synchsafe end would step
  // over the next frame as a cover.
  const std::string plainSized = [] {
    // 98,048 written plain is 00 01 7F 00. Read as synchsafe the same bytes are 16,384 + 127 * 128
    // = 32,640, which is kSyncsafe.
    constexpr size_t kPlain = 0x17F00, kSyncsafe = 0x7F80;
    std::string body(kPlain, 'x');
    // A lower-case ID is no frame ID, which rules the synchsafe end out. Its size of 16 leads a
    // reader that goes on regardless to the false cover 26 bytes further.
    body.replace(kSyncsafe, 10, "xxxx\0\0\0\x10\0\0"s);
    // The false cover's body starts 36 bytes past kSyncsafe and ends 100 bytes past the PRIV body.
    // The real title frame is 16 bytes long, so a reader that believes the cover loses the title;
    // the case's padding of 200 keeps the false end inside the tag.
    body.replace(kSyncsafe + 26, 10, "APIC" + Syncsafe(uint32_t(kPlain + 100 - kSyncsafe - 36)) + "\0\0"s);
    return "PRIV\0\1\x7F\0\0\0"s + body + Frame(4, "TIT2", Text("After"));
  }();
  struct Case {
    const char* name;
    std::string bytes;
    bool answered;
  };
  // The cases marked false pin where our reader must hand over to FFmpeg, and the import's fields
  // have to agree there too. The Xing frame does not count as one of the two needed: cut after 2 *
  // 417 bytes the file is not answered, after 3 * 417 it is. In "written with plain sizes" the
  // title's 301 bytes are 00 00 01 2D, which would be 173 if read as synchsafe. "Cover past the
  // tag's end" cuts the file at 60,000 bytes while its header still announces more than 100,000.
  for (const Case& c : {
           Case{"version 3, CBR", Tag(3, latin) + kCbr, true},
           Case{"version 3, padding, Xing", Tag(3, latin, 0, 2048) + kXing, true},
           Case{"version 4, big frame, padding, Info", Tag(4, utf8, 0, 1000) + kInfo, true},
           Case{"version 4, big frame last", Tag(4, utf8) + kCbr, true},
           Case{"version 4 written with plain sizes", Tag(4, Frame(3, "TIT2", "\3" + std::string(300, 'p')) +
                                                                  Frame(3, "TPE1", "\3Plain")) + kCbr, true},
           Case{"version 4, footer, extended header",
                Tag(4, "\0\0\0\6\1\0"s + Frame(4, "TIT2", "\3Foot"), 0x50) + "3DI\4\0\x10\0\0\0\x12"s + kCbr, true},
           Case{"version 4, data length", Tag(4, Frame(4, "TIT2", "\0\0\0\5\0Sized"s, 0x0001)) + kCbr, true},
           Case{"version 2, VBRI", Tag(2, Frame(2, "TT2", Text("Old")) + Frame(2, "TP1", Text("Band")) +
                                          Frame(2, "TCM", Text("Writer")) + Frame(2, "TCO", Text("(1"))) + kVbri, true},
           Case{"unsynchronised", Tag(3, Frame(3, "TIT2", "\0a\xFF\0b"s) + Frame(3, "TPE1", Text("Un")), 0x80) + kCbr, true},
           Case{"frame unsynchronised", Tag(4, Frame(4, "TIT2", "\0a\xFF\0b"s, 0x0002)) + kCbr, true},
           Case{"extended header, version 3", Tag(3, "\0\0\0\6\0\0\0\0\0\0"s + latin, 0x40) + kCbr, true},
           Case{"UTF-16", Tag(3, Frame(3, "TIT2", "\1\xFF\xFE" "a\0\xE9\0=\xD8\0\xDE"s) +
                                     Frame(3, "TPE1", "\1\xFE\xFF\0B\0e"s) + Frame(3, "TCOM", "\2\0W\0r"s) +
                                     Frame(3, "TCON", "\1x\0y\0"s)) + kCbr, true},
           Case{"repeated and described texts", Tag(3, Frame(3, "COMM", "\0engtitle\0Comm"s) + Frame(3, "TIT2", Text("First")) +
                                                        Frame(3, "TIT2", Text("Second")) +
                                                        Frame(3, "TXXX", "\0ARTIST\0Described"s) +
                                                        Frame(3, "TXXX", "\0tbpm\0 99"s)) + kCbr, true},
           Case{"encrypted frame", Tag(4, Frame(4, "TIT2", Text("Secret"), 0x0004) + Frame(4, "TPE1", Text("Open"))) + kCbr, true},
           Case{"ID3v1 only", kCbr + Id3v1("Old Song  ", "Singer", 13), true},
           Case{"ID3v1 without genre", kCbr + Id3v1("T\xE9", "", 255), true},
           Case{"empty ID3v2 and ID3v1", Tag(3, Frame(3, "TIT2", Text(""))) + kCbr + Id3v1("One", "Two", 0), true},
           Case{"comment and ID3v1", Tag(3, Frame(3, "COMM", "\0eng\0hello"s)) + kCbr + Id3v1("One", "Two", 0), true},
           Case{"lyrics and ID3v1", Tag(3, Frame(3, "USLT", "\1eng\xFF\xFE\0\0\xFF\xFEl\0a\0"s)) + kCbr + Id3v1("One", "Two", 0), true},
           Case{"lyrics without their mark and ID3v1", Tag(3, Frame(3, "USLT", "\1eng\xFF\xFE\0\0l\0a\0"s)) + kCbr +
                                                          Id3v1("One", "Two", 0), true},
           Case{"empty lyrics and ID3v1", Tag(4, Frame(4, "USLT", "\3eng\0"s)) + kCbr + Id3v1("One", "Two", 0), true},
           Case{"Lyrics3", Tag(3, latin) + kCbr + Lyrics3("[00:01]la la la la la la la la la la") + Id3v1("L", "3", 1), true},
           Case{"short Lyrics3", kCbr + Lyrics3("la") + Id3v1("L", "3", 1), true},
           Case{"Lyrics3 at the end", kCbr + Lyrics3("[00:01]la la la la la la la la la la"), true},
           Case{"SYLT", Tag(3, latin + sylt) + kCbr, true},
           Case{"own sync block", Tag(3, latin) + kCbr + "<TB5SYNCT>0|la|/<TB5SYNCT>" + Id3v1("S", "B", 2), true},
           Case{"own sync block before a long chord block", Tag(3, latin) + Frames(100) + "<TB5SYNCT>0|la|/<TB5SYNCT>" +
                                                                "<TB5CHORD>0||" + std::string(30000, 'c') + "/<TB5CHORD>" +
                                                                Id3v1("S", "B", 2), true},
           Case{"long Lyrics3", Tag(3, latin) + Frames(100) + Lyrics3("[00:01]" + std::string(40000, 'l')) + Id3v1("L", "3", 1), true},
           Case{"MP3+", mp3Plus + kCbr, true},
           Case{"version 3, cover first, own sync block", Tag(3, Frame(3, "APIC", big) + latin, 0, 500) + kCbr + syncBlock, true},
           Case{"version 4, cover last, ID3v1", Tag(4, utf8 + Frame(4, "APIC", big) + sylt) + kXing + Id3v1("V", "1", 3), true},
           Case{"two covers, extended header", Tag(3, "\0\0\0\6\0\0\0\0\0\0"s + Frame(3, "APIC", cover(20000)) + latin +
                                                      Frame(3, "APIC", big), 0x40, 100) + kCbr, true},
           Case{"unsynchronised, cover last", Tag(3, latin + Frame(3, "APIC", big), 0x80) + kCbr, true},
           Case{"version 4, a plain size over a false cover", Tag(4, plainSized, 0, 200) + kCbr, true},
           // Frames at 320 kbit/s and 32 kHz (1,440 bytes each), and at 8 kbit/s and 8 kHz (MPEG-2.5, 72 bytes),
           // in files that go on past them.
           Case{"cover first, large frames", Tag(3, Frame(3, "APIC", big) + latin) + Frames(12, "", "\xFF\xFB\xE8\x00"s, 1440), true},
           Case{"cover last, Xing in large frames", Tag(4, utf8 + Frame(4, "APIC", big)) +
                                                        Frames(12, "Xing\0\0\0\x01\0\0\0\x0C"s, "\xFF\xFB\xE8\x00"s, 1440) +
                                                        Id3v1("V", "1", 3), true},
           Case{"cover first, small frames", Tag(3, Frame(3, "APIC", big) + latin) + Frames(200, "", "\xFF\xE3\x18\xC4"s, 72), true},
           Case{"cover past the tag's end", Tag(3, latin + Frame(3, "APIC", big)).substr(0, 60000) + kCbr, false},
           Case{"no tag", kCbr, true},
           Case{"channel mode changes, the file ends", Tag(3, latin) + Frames(1) + "\xFF\xFB\x90\x5B"s + std::string(50, '\0'), false},
           Case{"Xing and one frame", Tag(3, latin) + kXing.substr(0, 2 * 417), false},
           Case{"Xing and two frames", Tag(3, latin) + kXing.substr(0, 3 * 417), true},
           Case{"junk before the audio", Tag(3, latin) + "junk" + kCbr, false},
           Case{"no audio", Tag(3, latin) + std::string(3000, 'x'), false},
           Case{"two tags", Tag(3, Frame(3, "TIT2", Text("One"))) + Tag(3, Frame(3, "TPE1", Text("Two"))) + kCbr, false},
           Case{"compressed frame", Tag(4, Frame(4, "TIT2", "\0\0\0\5x\x9c\x63\x60\0\0\0\x02\0\x01"s, 0x0009)) + kCbr, false},
           Case{"empty file", "", false},
       }) {
    const std::string path = Write(c.bytes);
    const Mp3FileTags own = ReadMp3FileTags(path);
    EXPECT_EQ(own.answered, c.answered) << c.name;
    std::string tempoText;
    const SongFileInfoRecord before = Before(path, tempoText), now = Now(path);
    if (own.answered) {
      // The raw text is compared because the stored tempo hides differences: "120.5" and "120.9"
      // are both stored as 120. An unanswered file's texts are not ours to vouch for.
      EXPECT_EQ(own.tempo, tempoText) << c.name;
    }
    for (const E::Element field : {E::kStatus, E::kTitle, E::kInterpreter, E::kKaraoke, E::kTempo, E::kAuthor, E::kGenre, E::kExtras})
      EXPECT_EQ(now[field], before[field]) << c.name << ", field " << int(field);
    // The key is a member of its own beside the indexed fields, so the loop misses it. Its padding
    // is compared too.
    EXPECT_EQ(now.key, before.key) << c.name;
  }
}

// A mark at every place of a short file and of a long one's end, across the reader's steps
// of sixteen bytes, and texts that only begin like a mark: the lyric kind as the whole
// file's search finds it.
TEST_F(Mp3FileTagsTest, EndMarksAtEveryPlace) {
  const std::string tag = Tag(3, Frame(3, "TIT2", Text("Place")));
  // The block is 20,051 bytes long, so its opening mark lies far ahead of the closing one.
  const std::string lyrics3 = Lyrics3("[00:01]" + std::string(20000, 'l'));
  // Forty places go through the sixteen-byte step twice and half a step more, so a mark is split
  // at each of its bytes.
  for (size_t shift = 0; shift < 40; ++shift) {
    const std::string pad(shift, 'x');
    // Six frames make a file of about 2.5 KB and sixty one of about 25 KB.
    for (const std::string& audio : {tag + kCbr, tag + Frames(60)}) {
      // Padding after a mark moves it away from the file's end; padding before it leaves that
      // distance alone and moves it from the start. The last three ends hold no whole mark: one
      // differs in its last letter, two break off with the file.
      for (const std::string& end : {"<TB5SYNCT>0|la|/<TB5SYNCT>" + pad, pad + "<TB5SYNCT>0|la|/<TB5SYNCT>" + Id3v1("S", "B", 2),
                                     pad + lyrics3, pad + lyrics3 + Id3v1("L", "3", 1), "<TB5SYNCX>0|la|/" + pad,
                                     pad + "<TB5SYNC", pad + "LYRICS20"}) {
        const std::string path = Write(audio + end);
        std::string tempoText;
        EXPECT_EQ(Now(path)[E::kKaraoke], Before(path, tempoText)[E::kKaraoke])
            << shift << ", " << audio.size() << " bytes before: " << end.substr(0, 20);
      }
    }
  }
}

// Every genre number, of an ID3v1 tag and of a genre frame.
TEST_F(Mp3FileTagsTest, GenresAsBefore) {
  // An int, since a uint8_t would wrap from 255 to 0 and never end the loop. Numbers that have no
  // genre name are compared as well.
  for (int n = 0; n < 256; ++n) {
    // The first file has no ID3v2 tag, so its genre can only come from the last byte; the second
    // gives the number as text, such as "(17)".
    for (const std::string& bytes : {kCbr + Id3v1("", "", uint8_t(n)),
                                     Tag(3, Frame(3, "TCON", Text("(" + std::to_string(n) + ")"))) + kCbr}) {
      const std::string path = Write(bytes);
      audioctl::MediaDecoder decoder;
      // Stops the test where FFmpeg does not open the file, as two empty genres would otherwise
      // pass for a match.
      ASSERT_TRUE(decoder.OpenTags(path));
      EXPECT_EQ(ReadMp3FileTags(path).genre, decoder.Tag("genre")) << n;
    }
  }
}

}  // namespace
}  // namespace tb
