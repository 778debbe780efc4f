/*
 * Checks how timed syllables, chords and lyric lines get into the shared lyric and chord models
 * from tagged blocks in a song file or its side file. The tests write small files into a temporary
 * folder, run a reader on them and compare model slots counted from 1. The loader's tests share
 * model state within one case, so the order of calls inside a case matters.
 */
#include "karaoke/side_sync_file.h"

#include "core/named_paths.h"
#include "karaoke/karaoke_test_support.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

using tb::testing::TempFolder;

// The end tag is the start tag with a slash before it: "<TB5SYNCT>" is closed by "/<TB5SYNCT>".
std::string Block(const std::string& tag, const std::string& body) { return tag + body + "/" + tag; }

class SideSync : public testing::KaraokeTest {
 protected:
  void SetUp() override {
    KaraokeTest::SetUp();
    // The lookup by song name reads from the store folder, so it has to point into the temporary
    // folder.
    Paths().StoreFolderPath = dir.path() + "/STORE";
  }
  void TearDown() override {
    KaraokeTest::TearDown();
  }
  TempFolder dir{"tb_side_sync"};
};

TEST_F(SideSync, ASyncBlockLoadsItsTimedSyllables) {
  const std::string file = dir.Write("a.mp3", "ID3 audio" + Block("<TB5SYNCT>", "120|Hel|480|lo|") + "TAG");
  ASSERT_TRUE(ReadSyncBlockFromFile(file));
  const KaraokeLyrics& k = Lyrics();
  EXPECT_EQ(k.SyllableCount, 2);
  EXPECT_EQ(k.Syllable[1], "Hel");
  EXPECT_EQ(k.SyllableMs[1], 120);
  EXPECT_EQ(k.Syllable[2], "lo");
  EXPECT_EQ(k.SyllableMs[2], 480);
  EXPECT_TRUE(k.SyllablesTimed);
}

TEST_F(SideSync, ABlockOutsideItsLimitsChangesNothing) {
  Lyrics().Syllable[1] = "kept";
  for (const std::string& bytes : {Block("<TB5SYNCT>", ""), Block("<TB5SYNCT>", "|"),
                                   Block("<TB5SYNCT>", "1|" + std::string(64000, 'a') + "|"),
                                   std::string("<TB5SYNCT>1|a|"), std::string("1|a|/<TB5SYNCT>")}) {
    EXPECT_FALSE(ReadSyncBlockFromFile(dir.Write("b.mp3", bytes))) << bytes.size();
    EXPECT_EQ(Lyrics().Syllable[1], "kept");
  }
  // The last bar does not count: "1|" and 63998 letters make 64000 characters, which still load,
  // while the body of 64002 above is refused.
  EXPECT_TRUE(ReadSyncBlockFromFile(dir.Write("c.mp3", Block("<TB5SYNCT>", "1|" + std::string(63998, 'a') + "|"))));
}

TEST_F(SideSync, ChordsTakeTheLineTheyFallIn) {
  Lyrics().Syllable[1] = "\nHel";
  Lyrics().SyllableMs[1] = 1000;
  Lyrics().Syllable[5] = "\nlo";
  Lyrics().SyllableMs[5] = 3000;
  const std::string file = dir.Write("d.mp3", Block("<TB5CHORD>", "0||500|%Am|3000|C\n|9000|G|"));
  ASSERT_TRUE(ReadChordBlockFromFile(file));
  const ChordList& c = Chords();
  // The body's pairs fill the slots from 2 on, so the pair at 500 ms is chord 3. Its "%" and the
  // line break after "C" are dropped from the names.
  EXPECT_EQ(c.ChordCount, 5);  // chord 1 empty, then the four entries
  EXPECT_EQ(c.ChordName[2], "");
  EXPECT_EQ(c.ChordName[3], "Am");
  EXPECT_EQ(c.ChordTime[3], 500);
  EXPECT_EQ(c.ChordLine[3], 0);
  EXPECT_EQ(c.ChordName[4], "C");
  EXPECT_EQ(c.ChordLine[4], 2);  // at the line start itself
  EXPECT_EQ(c.ChordLine[5], 2);  // after the last line start
  EXPECT_EQ(c.ChordTime[6], kChordEndTime);
  // The single pair has no name, so the result is false although the list is loaded and now counts
  // 2.
  EXPECT_FALSE(ReadChordBlockFromFile(dir.Write("e.mp3", Block("<TB5CHORD>", "0||"))));
  EXPECT_EQ(Chords().ChordCount, 2);
}

TEST_F(SideSync, TheSideFileBuildsTheLyricLines) {
  dir.Write("STORE/Song.mp3.ttx", Block("<TB5SYNCT>", "10|Hel|20|\nlo|30|ve|40|\r\nend|") + "\r\n" +
                                      Block("<TB5CHORD>", "0||15|D|"));
  // An empty side path is shorter than four characters, so only the song's file name is used, to
  // find STORE/Song.mp3.ttx.
  LoadSideSyncFile(dir.path() + "/songs/Song.mp3", "");
  const KaraokeLyrics& k = Lyrics();
  EXPECT_EQ(k.LyricLine[0], "Hel");
  EXPECT_EQ(k.LyricLine[1], "love");
  EXPECT_EQ(k.LyricLine[2], "end");  // CR LF starts one line, not two
  EXPECT_TRUE(Chords().HasChords);
  EXPECT_EQ(Chords().ChordName[3], "D");
  // Syllables already timed and chords already there: the file changes neither.
  dir.Write("other.ttx", Block("<TB5SYNCT>", "5|x|") + Block("<TB5CHORD>", "0||1|E|"));
  LoadSideSyncFile("", dir.path() + "/other.ttx");
  EXPECT_EQ(Lyrics().Syllable[1], "Hel");
  EXPECT_EQ(Chords().ChordName[3], "D");
}

}  // namespace
}  // namespace tb
