#include "songdb/song_events_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "songdb/song_state.h"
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
  const std::string file =
      "61500,3,0,0,0,-2,\"\"\r\n70000,5,1,2,255,7,\"/songs/pic.jpg\"\r\n-5,9,80,100,0,0,\"a,b\"\r\n";
  const std::string path = Write(file);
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
  EXPECT_TRUE(LoadSongEvents(Write("")));
  EXPECT_TRUE(SongEvents().List.empty());
  EXPECT_FALSE(LoadSongEvents(folder.Path("none.tevn")));
}

TEST_F(SongEventsFileTest, ALineThatCannotBeReadEndsTheLoad) {
  for (const char* bad : {"1,2,256,0,0,0,\"\"", "1,2,3,4,5,\"\"", "x,2,3,4,5,6,\"\"", "1,2,3,4,5,-6.5,\"\"",
                          "1,2,3,4,5,99999999999,\"\"", "", "1, 2,3,4,5,6,\"\""}) {
    const std::string path = Write(std::string("10,3,0,0,0,1,\"\"\r\n") + bad + "\r\n20,3,0,0,0,1,\"\"\r\n");
    EXPECT_FALSE(LoadSongEvents(path)) << bad;
    EXPECT_EQ(SongEvents().List.size(), 1u) << bad;  // the events before it stay
  }
  // A text whose closing quote never comes.
  EXPECT_FALSE(LoadSongEvents(Write("10,3,0,0,0,1,\"\"\r\n1,2,3,4,5,6,\"open\r\nmore\r\n")));
  EXPECT_EQ(SongEvents().List.size(), 1u);
}

TEST_F(SongEventsFileTest, ATextWithALineBreakOrAQuoteReadsBack) {
  SongEvents().List = {{10, 12, "first\r\nsecond"}, {20, 12, "say \"hi\""}, {30, 12, "a\nb"}};
  const std::string path = folder.Path("texts.tevn");
  ASSERT_TRUE(SaveSongEvents(path));
  SongEvents().reset();
  ASSERT_TRUE(LoadSongEvents(path));
  const auto& list = SongEvents().List;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Data, "first\r\nsecond");
  EXPECT_EQ(list[1].Data, "say \"hi\"");
  EXPECT_EQ(list[2].Data, "a\nb");
  EXPECT_EQ(list[2].Time, 30);
}

}  // namespace
}  // namespace tb
