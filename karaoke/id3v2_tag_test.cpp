/*
 * Checks the tag reader and writer on small files in a temporary folder. Frame, Be32 and Tag build
 * the input bytes by hand, so expectations do not depend on the code under test. Some cases
 * compare exact bytes, others run mutagen through a Python script to see that another ID3 library
 * agrees in both directions.
 */
#include "karaoke/id3v2_tag.h"

#include <gtest/gtest.h>

#include <string>

#include "karaoke/karaoke_test_support.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

using tb::testing::TempFolder;

// 417 bytes that do not begin with "ID3", so a file holding only these counts as having no tag.
const std::string kAudio = std::string("\xff\xfb\x90\x64", 4) + std::string(413, '\x11');

// The size bytes come from the caller, so a test can declare a size that the data does not have.
std::string Frame(const std::string& id, const std::string& sizeBytes, const std::string& data,
                  const std::string& flags = std::string(2, '\0')) {
  return id + sizeBytes + flags + data;
}

// The header size is sync-safe and covers frames and padding but not the ten header bytes; the
// flags byte, at index 5, is zero.
std::string Tag(char version, const std::string& frames, int padding) {
  const int size = int(frames.size()) + padding;
  std::string out = std::string("ID3") + version + '\0' + '\0';
  for (int shift : {21, 14, 7, 0}) out += char((size >> shift) & 127);
  return out + frames + std::string(size_t(padding), '\0');
}

std::string Be32(uint32_t n) {
  return {char(n >> 24), char((n >> 16) & 255), char((n >> 8) & 255), char(n & 255)};
}

TEST(Id3v2Tag, TempoIntoAFileWithoutATagGivesTheExactNewTag) {
  TempFolder dir("tb_id3v2");
  const std::string path = dir.Write("song.mp3", kAudio);
  WriteId3v2TextFrames({"TBPM"}, {"120"}, path);
  const std::string bytes = dir.Read("song.mp3");
  // 10 header bytes, a frame of 10 + 4 and 2048 of padding make 2072.
  ASSERT_EQ(bytes.size(), 2072u + kAudio.size());
  EXPECT_EQ(bytes.substr(0, 10), std::string("ID3\3\0\0\0\0\x10\x0e", 10)) << "size 2062";
  // The literal is split before 120 because "\0120" would be read as the octal escape \012 and a
  // 0. Its 14 characters are the frame; the 15th is the literal's closing zero, matching the first
  // padding byte.
  EXPECT_EQ(bytes.substr(10, 15), std::string("TBPM\0\0\0\4\0\0\0" "120", 15));
  // The remaining padding, one byte having been checked above.
  EXPECT_EQ(bytes.substr(25, 2047), std::string(2047, '\0'));
  EXPECT_EQ(bytes.substr(2072), kAudio);
}

TEST(Id3v2Tag, FramesWrittenReadBackInMutagen) {
  TempFolder dir("tb_id3v2");
  // A version-3 tag of mutagen's making with a title and an old tempo, and a version-4 one.
  const std::string v3 = dir.Write("v3.mp3", Tag('\3', Frame("TIT2", Be32(6), std::string("\0Title", 6)) +
                                                          Frame("TBPM", Be32(3), std::string("\0" "90", 3)) +
                                                          Frame("TALB", Be32(3), std::string("\0Al", 3)), 100) +
                                                 kAudio);
  // Below 128 a sync-safe size and a plain one have the same bytes, so this frame would read alike
  // in either version.
  const std::string v4 = dir.Write("v4.mp3", Tag('\4', Frame("TIT2", std::string("\0\0\0\3", 4), "\3Ti"), 20) + kAudio);
  // TBPM exists and is replaced in place, while TKEY is new and goes to the end.
  WriteId3v2TextFrames({"TBPM", "TKEY"}, {"128", "C'm"}, v3);
  // This text would fit Latin-1, yet version 4 must still write it as UTF-8.
  WriteId3v2TextFrames({"TBPM", "TKEY"}, {"128", "F\u00e9"}, v4);
  const char* script =
      "import sys\n"
      "from mutagen.id3 import ID3\n"
      "t = ID3(sys.argv[1])\n"
      "print(t.version[1], [(k.FrameID, int(k.encoding), str(k)) for k in t.values()])\n";
  EXPECT_EQ(testing::PythonOutput(script, v3),
            "3 [('TIT2', 0, 'Title'), ('TBPM', 0, '128'), ('TALB', 0, 'Al'), ('TKEY', 0, \"C'm\")]\n");
  EXPECT_EQ(testing::PythonOutput(script, v4), "4 [('TIT2', 3, 'Ti'), ('TBPM', 3, '128'), ('TKEY', 3, 'F\u00e9')]\n");
  // The replaced frame keeps its place; the audio follows the new tag whole.
  const Id3v2Tag back = ReadId3v2Tag(v3);
  ASSERT_EQ(back.Frames.size(), 4u);
  EXPECT_EQ(back.Frames[1].Id, "TBPM");
  // TagSize is that of the rewritten tag, so 10 bytes past it the audio must begin.
  EXPECT_EQ(dir.Read("v3.mp3").substr(size_t(10 + back.TagSize)), kAudio);
  EXPECT_EQ(ReadId3v2Tag(v4).Frames[2].Data, "\3F\xc3\xa9") << "UTF-8 in version 4";
}

TEST(Id3v2Tag, SizesAndFlagsAsEachVersionWritesThem) {
  TempFolder dir("tb_id3v2");
  for (char version : {'\3', '\4'}) {
    // Written afresh each round, so the second version does not start from the first one's tag.
    const std::string path = dir.Write("song.mp3", kAudio);
    Id3v2Tag tag = NewId3v2Tag();
    tag.MajorVersion = uint8_t(version);
    // 300 needs more than one byte in either form, so the two size layouts differ: 2 * 128 + 44
    // against 256 + 44. The flag bytes differ from each other, so swapping them would show.
    tag.Frames.push_back({"PRIV", 300, 0x8020, std::string(300, 'p')});
    ASSERT_TRUE(WriteId3v2Tag(path, tag));
    const std::string bytes = dir.Read("song.mp3");
    // The frame's size follows 10 header bytes and 4 id bytes; its flags come next, at 18.
    EXPECT_EQ(bytes.substr(14, 4), version == '\4' ? std::string("\0\0\2\x2c", 4) : std::string("\0\0\1\x2c", 4));
    EXPECT_EQ(bytes.substr(18, 2), "\x80\x20");
    const Id3v2Tag back = ReadId3v2Tag(path);
    ASSERT_EQ(back.Frames.size(), 1u);
    EXPECT_EQ(back.Frames[0].Size, 300);
    EXPECT_EQ(back.Frames[0].Flags, 0x8020);
  }
}

TEST(Id3v2Tag, ReadingStopsAtPaddingImpossibleSizesAndTheEnd) {
  TempFolder dir("tb_id3v2");
  const std::string one = Frame("TIT2", Be32(3), std::string("\0Ab", 3));
  struct Case { const char* name; std::string bytes; size_t frames; };
  // The frame behind the ten zero bytes must not be found, since a zero first byte ends the
  // reading.
  for (const Case& c : {Case{"padding", Tag('\3', one + std::string(10, '\0') + one, 0), 1},
                        Case{"huge", Tag('\3', one + Frame("TALB", Be32(16777216), "x"), 0), 1},
                        Case{"zero", Tag('\3', Frame("TALB", Be32(0), "") + one, 0), 0},
                        Case{"past the end", Tag('\3', one + Frame("TALB", Be32(50), "short"), 0), 1},
                        Case{"no tag", kAudio, 0}}) {
    const std::string path = dir.Write("f.mp3", c.bytes);
    const Id3v2Tag tag = ReadId3v2Tag(path);
    EXPECT_EQ(tag.Frames.size(), c.frames) << c.name;
    // Stopping early still leaves the version set; it is 0 just for the file without a tag.
    EXPECT_EQ(tag.MajorVersion, c.frames || std::string(c.name) != "no tag" ? 3 : 0) << c.name;
  }
  // Every frame is kept, past the 101st too, and written back.
  std::string many;
  // All of them share the id TIT2, so this also shows that repeated frames are not merged.
  for (int i = 0; i < 105; ++i) many += one;
  const std::string manyPath = dir.Write("many.mp3", Tag('\3', many, 0) + kAudio);
  Id3v2Tag tag = ReadId3v2Tag(manyPath);
  EXPECT_EQ(tag.Frames.size(), 105u);
  // No TBPM is there yet, so this adds the 106th frame.
  SetId3v2TextFrame(tag, "TBPM", "99");
  ASSERT_TRUE(WriteId3v2Tag(manyPath, tag));
  EXPECT_EQ(ReadId3v2Tag(manyPath).Frames.size(), 106u);
}

TEST(Id3v2Tag, TagsWhoseLayoutWeDoNotRewriteAreRefusedWithAMessage) {
  TempFolder dir("tb_id3v2");
  const std::string frames = Frame("TIT2", Be32(3), std::string("\0Ab", 3));
  struct Case { const char* name; char version; char flags; };
  // The first case has no flags set, so its refusal comes from the version alone; the others each
  // set one refused bit.
  for (const Case& c : {Case{"v2.2", '\2', 0}, Case{"unsynchronised", '\3', '\x80'},
                        Case{"extended header", '\3', '\x40'}, Case{"footer", '\4', '\x10'}}) {
    std::string bytes = Tag(c.version, frames, 30) + kAudio;
    // Index 5 is the flags byte, after "ID3", the version and the revision.
    bytes[5] = c.flags;
    const std::string path = dir.Write("f.mp3", bytes);
    EXPECT_FALSE(WriteId3v2TextFrames({"TBPM"}, {"120"}, path).empty()) << c.name;
    EXPECT_EQ(dir.Read("f.mp3"), bytes) << c.name;
  }
  // An experimental flag alone is written back as read.
  std::string bytes = Tag('\3', frames, 30) + kAudio;
  bytes[5] = '\x20';
  const std::string path = dir.Write("f.mp3", bytes);
  EXPECT_EQ(WriteId3v2TextFrames({"TBPM"}, {"120"}, path), "");
  EXPECT_EQ(dir.Read("f.mp3")[5], '\x20');
}

TEST(Id3v2Tag, MutagensTagsReadInOursAndSurviveOurRewrite) {
  TempFolder dir("tb_id3v2");
  // The picture holds 1024 bytes with every byte value, so its frame size is written differently
  // in versions 3 and 4 and any altered byte shows in the later comparison.
  const char* make =
      "import sys\n"
      "from mutagen.id3 import ID3, TIT2, TPE1, APIC\n"
      "for v, name in ((3, 'v3'), (4, 'v4')):\n"
      "  p = sys.argv[1] + '/' + name + '.mp3'\n"
      "  t = ID3()\n"
      "  t.add(TIT2(encoding=1, text='\u0141\u00f3d\u017a'))\n"
      "  t.add(TPE1(encoding=0, text='Band'))\n"
      "  t.add(APIC(encoding=0, mime='image/png', type=3, desc='', data=bytes(range(256)) * 4))\n"
      "  t.save(p, v2_version=v)\n"
      "print('made')\n";
  const std::string bytes = kAudio;
  dir.Write("v3.mp3", bytes);
  dir.Write("v4.mp3", bytes);
  ASSERT_EQ(testing::PythonOutput(make, dir.Path("")), "made\n");
  for (const char* name : {"v3.mp3", "v4.mp3"}) {
    const std::string path = dir.Path(name);
    const Id3v2Tag tag = ReadId3v2Tag(path);
    EXPECT_EQ(tag.Refusal, "") << name;
    ASSERT_GE(FindId3v2Frame(tag, "APIC"), 0) << name;
    // One text inside Latin-1 and one outside it, to reach both encodings of version 3.
    EXPECT_EQ(WriteId3v2TextFrames({"TKEY", "TCOM"}, {"Am", "\u0141uk"}, path), "") << name;
    const char* check =
        "import sys\n"
        "from mutagen.id3 import ID3\n"
        "t = ID3(sys.argv[1])\n"
        "print(t.version[1], str(t['TIT2']), str(t['TPE1']), str(t['TKEY']), str(t['TCOM']), int(t['TCOM'].encoding),"
        " t.getall('APIC')[0].data == bytes(range(256)) * 4)\n";
    const std::string version = std::string(name) == "v3.mp3" ? "3" : "4";
    // A version-3 text outside Latin-1 goes as UTF-16 (encoding 1), version 4 as UTF-8 (3).
    EXPECT_EQ(testing::PythonOutput(check, path),
              version + " \u0141\u00f3d\u017a Band Am \u0141uk " + (version == "3" ? "1" : "3") + " True\n")
        << name;
    // Compared from the end of the file, as the length of the tag in front is not fixed here.
    EXPECT_EQ(dir.Read(name).substr(dir.Read(name).size() - kAudio.size()), kAudio) << name;
  }
}

TEST(Id3v2Tag, AnEmptyIdIsLeftOutButCountedAndATagAloneIsNotRewritten) {
  TempFolder dir("tb_id3v2");
  const std::string path = dir.Write("song.mp3", kAudio);
  // The empty id takes 10 + 2 bytes of the total, and TKEY 10 + 3.
  WriteId3v2TextFrames({"", "TKEY"}, {"x", "Am"}, path);
  const std::string bytes = dir.Read("song.mp3");
  // 2048 + 12 + 13: the left-out frame's share stays zero bytes.
  EXPECT_EQ(bytes.substr(6, 4), std::string("\0\0\x10\x19", 4));
  // TKEY comes straight after the header: the gap is at the end, not where the left-out frame
  // stood.
  EXPECT_EQ(bytes.substr(10, 4), "TKEY");
  EXPECT_EQ(bytes.substr(2083), kAudio);

  // A bare header declaring size 0: the old tag is 10 bytes, the whole file, so no audio remains
  // and writing is refused.
  const std::string alone = std::string("ID3\3\0\0\0\0\0\0", 10);
  const std::string bare = dir.Write("bare.mp3", alone);
  Id3v2Tag tag = NewId3v2Tag();
  SetId3v2TextFrame(tag, "TBPM", "1");
  EXPECT_FALSE(WriteId3v2Tag(bare, tag));
  EXPECT_EQ(dir.Read("bare.mp3"), alone);
  EXPECT_FALSE(WriteId3v2Tag(dir.Path("missing.mp3"), tag));
}

}  // namespace
}  // namespace tb
