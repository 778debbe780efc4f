#include "karaoke/mp3_plus_tag.h"

#include "karaoke/karaoke_test_support.h"
#include "karaoke/sylt_tag.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

std::string Fixture(const std::string& name) { return std::string(TB_SOURCE_DIR "/karaoke/testdata/") + name; }

// The second track inside the fixtures that scripts/make-mp3plus-fixtures writes.
std::string FixtureTrack() {
  std::string track = "\xff\xfb\x90\x64";
  for (int i = 0; i < 996; ++i) track.push_back(char(i * 7 % 251));
  return track;
}

std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(Mp3PlusTag, ReadsTheTrackOfGeobFramesInEveryTextEncoding) {
  const std::string expected = FixtureTrack() + std::string(256, '\0');
  for (const char* file : {"mp3plus_latin1_v23.mp3", "mp3plus_utf16_v23.mp3", "mp3plus_utf16be_v24.mp3", "mp3plus_utf8_v24.mp3"}) {
    EXPECT_EQ(Text(ReadMp3PlusTrack(Fixture(file))), expected) << file;
  }
  EXPECT_TRUE(ReadMp3PlusTrack(Fixture("mp3plus_other_object.mp3")).empty()) << "another program's object";
  EXPECT_TRUE(ReadMp3PlusTrack(Fixture("sylt_latin1_v23.mp3")).empty()) << "no GEOB frame";
  EXPECT_TRUE(ReadMp3PlusTrack(Fixture("missing.mp3")).empty());
}

TEST(Mp3PlusTag, WhatWeBuildReadsBackInMutagenAndOurReader) {
  tb::testing::TempFolder dir("tb_mp3plus");
  const std::string track = FixtureTrack();
  const std::vector<uint8_t> tag = BuildMp3PlusTag(dir.Write("vocals.mp3", track));
  const size_t n = track.size();
  ASSERT_EQ(tag.size(), n + 549);
  EXPECT_EQ(Text(tag).substr(6, 4), LongToSyncsafeBytes(uint32_t(n + 539))) << "all that follows the tag header";
  EXPECT_EQ(Text(tag).substr(14, 4), LongToBigEndianBytes(int32_t(n + 529))) << "all that follows the frame header";

  const std::string path = dir.Write("song.mp3", Text(tag) + "\xff\xfb\x90\x64" + std::string(413, '\0'));
  EXPECT_EQ(Text(ReadMp3PlusTrack(path)), track + std::string(256, '\0'));
  const char* script =
      "import sys\n"
      "from mutagen.id3 import ID3\n"
      "t = ID3(sys.argv[1])\n"
      "g = t.getall('GEOB')[0]\n"
      "print(t.size, len(g.data), g.data[:13].decode(), g.data[269:273].hex())\n";
  EXPECT_EQ(testing::PythonOutput(script, path), std::to_string(n + 549) + " " + std::to_string(n + 525) + " TAIMP31000001 fffb9064\n");

  EXPECT_THROW(BuildMp3PlusTag(dir.Path("missing.mp3")), std::system_error);
}

// Whatever does not fit in its frame or its tag is refused, never read past.
TEST(Mp3PlusTag, RefusesFramesThatDoNotFit) {
  const std::string good = tb::testing::ReadBytes(Fixture("mp3plus_latin1_v23.mp3"));
  const size_t geob = good.find("GEOB");
  ASSERT_NE(geob, std::string::npos);
  const auto frameSize = [&](uint32_t size) {
    std::string s = good;
    s.replace(geob + 4, 4, LongToBigEndianBytes(int32_t(size)));
    return s;
  };
  const uint32_t declared = uint32_t(uint8_t(good[geob + 6])) << 8 | uint8_t(good[geob + 7]);
  struct Case {
    const char* what;
    std::string file;
  };
  std::string badEncoding = good;
  badEncoding[geob + 10] = 4;
  for (const Case& c : {
           Case{"a frame larger than its tag", frameSize(declared + 5000)},
           Case{"a frame too short for the owner text's head", frameSize(100)},
           Case{"texts without their ends", frameSize(12)},
           Case{"the file cut inside the track", good.substr(0, geob + 600)},
           Case{"an unknown text encoding", badEncoding},
       }) {
    EXPECT_TRUE(FindMp3PlusTrack(c.file).empty()) << c.what;
  }
  EXPECT_EQ(FindMp3PlusTrack(good).size(), FixtureTrack().size() + 256) << "the unchanged file";
}

// Older versions wrote synchsafe sizes into the v2.3 tag, the frame one byte and the tag four
// bytes short of what follows them: their second track still reads.
TEST(Mp3PlusTag, OlderTagsWithShortSizesStillRead) {
  const std::string track = "\xFF\xFB" + std::string(300, 't');
  const size_t l = track.size() + 525;
  const auto synchsafe = [](size_t v) { return LongToSyncsafeBytes(uint32_t(v)); };
  const std::string tag = std::string("ID3\x03\x00\x00", 6) + synchsafe(l + 10) + "GEOB" + synchsafe(l + 3) +
                          std::string(6, '\0') + "TAIMP31000001" + std::string(256, '\0') + track + std::string(256, '\0');
  ASSERT_EQ(tag.size(), track.size() + 549);
  const std::string file = tag + "\xFF\xFB main track audio";
  const std::vector<uint8_t> got = FindMp3PlusTrack(file);
  EXPECT_EQ(Text(got), track + std::string(255, '\0'));
  tb::testing::TempFolder dir("tb_mp3plus_older");
  EXPECT_EQ(ReadMp3PlusTrack(dir.Write("older.mp3", file)), got);
  // The declared frame reaching past the file, or past the tag's few missing bytes, is refused.
  std::string longer = file;
  longer.replace(14, 4, synchsafe(l + 8));
  EXPECT_TRUE(FindMp3PlusTrack(longer).empty());
  EXPECT_TRUE(FindMp3PlusTrack(tag.substr(0, 400)).empty());
  // A tag declaring more than any real one holds reads as none, from the bytes as from the file.
  std::string huge = file;
  huge.replace(6, 4, synchsafe(142000000));
  EXPECT_TRUE(FindMp3PlusTrack(huge).empty());
  EXPECT_TRUE(ReadMp3PlusTrack(dir.Write("huge.mp3", huge)).empty());
}

// A small file whose tag declares far more than any real tag holds: the bytes and the file
// agree that it carries no track.
TEST(Mp3PlusTag, ATagDeclaredPastTheLargestHoldsNoTrack) {
  std::string file = tb::testing::ReadBytes(Fixture("mp3plus_latin1_v23.mp3"));
  ASSERT_FALSE(FindMp3PlusTrack(file).empty());
  file.replace(6, 4, LongToSyncsafeBytes(142000000));
  EXPECT_TRUE(FindMp3PlusTrack(file).empty());
  tb::testing::TempFolder dir("tb_mp3plus_large");
  EXPECT_TRUE(ReadMp3PlusTrack(dir.Write("large.mp3", file)).empty());
  EXPECT_TRUE(FindMp3PlusTrack(file.substr(0, 9)).empty());
}

}  // namespace
}  // namespace tb
