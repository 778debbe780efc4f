#include "karaoke/lrc_srt_files.h"

#include "karaoke/karaoke_test_support.h"
#include "platform/os/test_support.h"

namespace tb {
namespace {

class LrcSrtFiles : public testing::KaraokeTest {
 protected:
  std::string Song() { return dir.Write("Song.mp3", "audio"); }
  static std::string Utf16(const std::string& latin) {
    std::string out = "\xFF\xFE";
    for (const char c : latin) out += std::string{c, '\0'};
    return out;
  }
  os::testing::TempFolder dir{"tb_lrc_srt"};
};

TEST_F(LrcSrtFiles, AnLrcFileGivesOneTimedLinePerTag) {
  const std::string lrc = "[ti:Song]\r\n[00:05.10]First line\r\n[00:09.50]Second line\r\n[01:02]Third\r\n";
  for (const bool wide : {false, true}) {
    Lyrics().reset();
    dir.Write("Song.LRC", wide ? Utf16(lrc) : lrc);
    ReadLrcFile(Song());
    const KaraokeLyrics& k = Lyrics();
    EXPECT_TRUE(k.SyllablesTimed) << wide;
    EXPECT_EQ(k.LyricLine[1], "First line") << wide;
    EXPECT_EQ(k.LyricLine[3], "Third");
    EXPECT_EQ(k.Syllable[2], "\nSecond line");
    EXPECT_EQ(k.SyllableMs[1], 5000);
    EXPECT_EQ(k.SyllableMs[2], 9000);
    EXPECT_EQ(k.SyllableMs[3], 62000);
    std::filesystem::remove(dir.Path("Song.LRC"));
  }
}

TEST_F(LrcSrtFiles, AnSrtFileGivesEachSubtitlesFirstLine) {
  Settings().OFFSETKAR = 250;
  dir.Write("Song.srt",
            "1\r\n00:00:01,500 --> 00:00:03,000\r\nHello there\r\nsecond text line\r\n\r\n"
            "2\r\n00:01:02,5 --> 00:01:04,000\r\nAgain\r\n\r\n3\r\n01:00:00,000 --> 01:00:01,000");
  ReadSrtFile(Song());
  const KaraokeLyrics& k = Lyrics();
  ASSERT_EQ(k.SyllableCount, 2);
  EXPECT_EQ(k.Syllable[0], "\nHello there");
  EXPECT_EQ(k.LyricLine[1], "Hello there");
  EXPECT_EQ(k.Syllable[1], "\nAgain");
  EXPECT_EQ(k.LyricLine[2], "Again");
  EXPECT_EQ(k.SyllableMs[0], 1750);
  EXPECT_EQ(k.SyllableMs[1], 62255) << "a single digit after the comma is 5 ms";
  EXPECT_EQ(k.SyllableMs[2], 3600250) << "the last line's time without an entry";
  EXPECT_TRUE(k.SyllablesTimed);
}

TEST_F(LrcSrtFiles, FilesOfNoSensibleSizeOrMissingChangeNothing) {
  Lyrics().LyricLine[1] = "kept";
  dir.Write("Song.lrc", "[00:01]ab");  // 9 bytes from the tag
  ReadLrcFile(Song());
  dir.Write("Song.srt", "1\n" + std::string(64000, 'x'));
  ReadSrtFile(Song());
  ReadLrcFile(dir.Path("a"));
  EXPECT_EQ(Lyrics().LyricLine[1], "kept");
  EXPECT_FALSE(Lyrics().SyllablesTimed);
}

TEST(SrtTime, Fields) {
  struct Case {
    const char* text;
    int32_t ms;
  };
  for (const Case c : {Case{"00:01:02,040", 62040}, Case{" 1:00:00,000 ", 3600000}, Case{"00:00:01,5", 1005},
                       Case{"xx:00:02,000", 2000}, Case{"", 0}, Case{"00:00:07", 7000}}) {
    EXPECT_EQ(ParseSrtTime(c.text), c.ms) << c.text;
  }
}

}  // namespace
}  // namespace tb
