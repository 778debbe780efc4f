/*
 * Tests reading and writing of a song's events file, and the spans built from its events. Files
 * are written as exact bytes in a temporary folder, loaded, and compared by field or saved again
 * and compared by bytes. Most tests work on the list in SongEvents(), which outlives a single
 * test, so each sets or loads the contents it relies on. One test exchanges files with a Python
 * script and needs python3 to be installed.
 */
#include "songdb/song_events_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "songdb/song_state.h"
#include <cstdlib>

#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

class SongEventsFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& bytes) { return folder.Write("Blue.mid.tevn", bytes); }
  tb::testing::TempFolder folder{"song_events_test"};
};

TEST_F(SongEventsFileTest, ThreeLinesReadAndWriteBackByteForByte) {
  // The lines cover a negative time and P4, the byte limit 255, and a comma inside a text, which
  // survives because only the first six commas separate fields.
  const std::string file =
      "61500,3,0,0,0,-2,\"\"\r\n70000,5,1,2,255,7,\"/songs/pic.jpg\"\r\n-5,9,80,100,0,0,\"a,b\"\r\n";
  const std::string path = Write(file);
  // A leftover event shows that loading replaces the list: with 3 lines in the file, appending
  // would give 4.
  SongEvents().List.push_back({1, 1, "old"});
  ASSERT_TRUE(LoadSongEvents(path));
  const auto& list = SongEvents().List;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Time, 61500);
  EXPECT_EQ(list[0].Kind, 3);
  EXPECT_EQ(list[0].P4, -2);
  EXPECT_EQ(list[1].P3, 255);
  EXPECT_EQ(list[1].Data, "/songs/pic.jpg");
  EXPECT_EQ(list[2].Time, -5);
  EXPECT_EQ(list[2].Data, "a,b");
  const std::string copy = folder.Path("copy.tevn");
  ASSERT_TRUE(SaveSongEvents(copy));
  EXPECT_EQ(tb::testing::ReadBytes(copy), file);
}

TEST_F(SongEventsFileTest, AnEmptyFileIsAnEmptyList) {
  SongEvents().List.push_back({1, 1, "old"});
  // No bytes means no lines, so nothing can fail and the result is true, unlike the missing file
  // below.
  EXPECT_TRUE(LoadSongEvents(Write("")));
  EXPECT_TRUE(SongEvents().List.empty());
  EXPECT_FALSE(LoadSongEvents(folder.Path("none.tevn")));
}

TEST_F(SongEventsFileTest, ALineThatCannotBeReadEndsTheLoad) {
  // In order: 256 exceeds a byte, a number is missing, a letter stands for the time, a fraction, a
  // value beyond 32 bits, an empty line, and a space before a number, which the parser does not
  // skip.
  for (const char* bad : {"1,2,256,0,0,0,\"\"", "1,2,3,4,5,\"\"", "x,2,3,4,5,6,\"\"", "1,2,3,4,5,-6.5,\"\"",
                          "1,2,3,4,5,99999999999,\"\"", "", "1, 2,3,4,5,6,\"\""}) {
    // The bad line sits between two good ones, so a size of 1 proves both that the first is kept
    // and that reading stops before the third.
    const std::string path = Write(std::string("10,3,0,0,0,1,\"\"\r\n") + bad + "\r\n20,3,0,0,0,1,\"\"\r\n");
    EXPECT_FALSE(LoadSongEvents(path)) << bad;
    EXPECT_EQ(SongEvents().List.size(), 1u) << bad;  // the events before it stay
  }
  // A text whose closing quote never comes.
  EXPECT_FALSE(LoadSongEvents(Write("10,3,0,0,0,1,\"\"\r\n1,2,3,4,5,6,\"open\r\nmore\r\n")));
  // Joining the following line does not close the text, so the line is parsed alone and fails for
  // want of a closing quote.
  EXPECT_EQ(SongEvents().List.size(), 1u);
}

TEST_F(SongEventsFileTest, ATextWithALineBreakOrAQuoteReadsBack) {
  SongEvents().List = {{10, 12, "first\r\nsecond"}, {20, 12, "say \"hi\""}, {30, 12, "a\nb"}};
  const std::string path = folder.Path("texts.tevn");
  ASSERT_TRUE(SaveSongEvents(path));
  // Emptying the list makes sure the values checked below come from the file.
  SongEvents().reset();
  ASSERT_TRUE(LoadSongEvents(path));
  const auto& list = SongEvents().List;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Data, "first\r\nsecond");
  EXPECT_EQ(list[1].Data, "say \"hi\"");
  EXPECT_EQ(list[2].Data, "a\r\nb");  // every line break is kept as CR LF
  EXPECT_EQ(list[2].Time, 30);
}

// python3's csv module on the other side of the file.
bool Python(const std::string& mode, const std::string& path) {
  const std::string here = TB_SOURCE_DIR "/songdb";
  // The script reports through its exit status, 0 meaning success. The path stands in single
  // quotes for the shell, so it must not contain one itself.
  return std::system(("python3 '" + here + "/testdata/song_events.py' " + mode + " '" + path + "'").c_str()) == 0;
}

TEST_F(SongEventsFileTest, EveryTypeWrittenByCsvLoadsAndSavesBackEqual) {
  const std::string path = folder.Path("csv.tevn");
  ASSERT_TRUE(Python("write", path));
  ASSERT_TRUE(LoadSongEvents(path));
  const auto& list = SongEvents().List;
  ASSERT_EQ(list.size(), 20u);
  // The script writes kinds 1 to 20 in order, so kind k is at index k - 1.
  for (int k = 1; k <= 20; ++k) EXPECT_EQ(list[size_t(k - 1)].Kind, k);
  // This text combines a comma, quotes, a line break and a quote at its very end, just before the
  // closing one.
  EXPECT_EQ(list[14].Data, "She said \"hello\", then\r\nleft \"");
  EXPECT_EQ(list[7].Data, "/samples/a,b.wav");
  EXPECT_EQ(list[4].Data, "C:\\songs\\new pic.jpg");
  EXPECT_EQ(list[16].P4, 150);
  const std::string copy = folder.Path("copy.tevn");
  ASSERT_TRUE(SaveSongEvents(copy));
  EXPECT_TRUE(Python("check", copy));
}

TEST_F(SongEventsFileTest, QuotesAreWrittenDoubledAndTheOlderLoneQuotesStillRead) {
  SongEvents().List = {{10, 15, "say \"hi\""}};
  const std::string path = folder.Path("quotes.tevn");
  ASSERT_TRUE(SaveSongEvents(path));
  // Of the three quotes at the end, two are the doubled quote after "hi" and the last closes the
  // field.
  EXPECT_EQ(tb::testing::ReadBytes(path), "10,15,0,0,0,0,\"say \"\"hi\"\"\"\r\n");
  // As older writers left it: the text between the first and the last quote.
  ASSERT_TRUE(LoadSongEvents(Write("10,15,0,0,0,0,\"say \"hi\"\"\r\n20,15,0,0,0,0,\"a \"b\"\r\n30,3,0,0,0,1,\"\"\r\n")));
  ASSERT_EQ(SongEvents().List.size(), 3u);
  EXPECT_EQ(SongEvents().List[0].Data, "say \"hi\"");
  // This line has three quotes and looks unclosed. Joining the next line makes five, still odd, so
  // the join is dropped and the text is read as it stands.
  EXPECT_EQ(SongEvents().List[1].Data, "a \"b");
  // The third event proves that the attempted join did not swallow its line.
  EXPECT_EQ(SongEvents().List[2].Time, 30);
}

TEST_F(SongEventsFileTest, AnotherListLeavesTheCurrentSongsAlone) {
  SongEvents().List = {{5, 3, ""}};
  const std::string path = Write("10,5,0,0,0,0,\"/pics/a.jpg\"\r\n");
  std::vector<TimedSongEvent> synced;
  ASSERT_TRUE(LoadSongEvents(path, synced));
  ASSERT_EQ(synced.size(), 1u);
  // The current song still has its own event at time 5, not the one at 10 just loaded into the
  // other list.
  EXPECT_EQ(SongEvents().List.size(), 1u);
  EXPECT_EQ(SongEvents().List[0].Time, 5);
  synced[0].Data = "/local/a.jpg";
  ASSERT_TRUE(SaveSongEvents(path, synced));
  EXPECT_EQ(tb::testing::ReadBytes(path), "10,5,0,0,0,0,\"/local/a.jpg\"\r\n");
  // A file that cannot be written is said so.
  EXPECT_FALSE(SaveSongEvents(folder.Path("no/such/folder.tevn"), synced));
}

TEST_F(SongEventsFileTest, KeyChangesAndSongVolumesBecomeSpans) {
  // The text comes third in these initialisers, before P1 to P4, unlike in the file, where it is
  // last.
  SongEvents().List = {{5000, 9, "", 80, 60}, {10000, 3, "", 0, 0, 0, 2}, {20000, 1, ""}, {30000, 3, "", 0, 0, 0, -1}};
  const auto keys = BuildKeyChangeList();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].Start, 10000);
  // The first key change ends where the next one starts; the kind 1 event at 20000 between them
  // does not cut it short.
  EXPECT_EQ(keys[0].End, 30000);
  EXPECT_EQ(keys[0].Amount, 2);
  EXPECT_EQ(keys[1].End, -1);
  EXPECT_EQ(keys[1].Amount, -1);
  const auto volumes = BuildSongVolumeList();
  ASSERT_EQ(volumes.size(), 1u);
  EXPECT_EQ(volumes[0].Volume, 80);
  EXPECT_EQ(volumes[0].SecondVolume, 60);
  // The later key changes do not end a volume span, so without a second kind 9 event it stays open
  // at -1.
  EXPECT_EQ(volumes[0].End, -1);
  SongEvents().List = {{5000, 9, ""}};
  EXPECT_TRUE(BuildKeyChangeList().empty());
}

}  // namespace
}  // namespace tb
