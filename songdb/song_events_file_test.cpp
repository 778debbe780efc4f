#include "songdb/song_events_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "songdb/song_state.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

class SongEventsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("song_events_test_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    SongEvents().reset();
  }
  void TearDown() override {
    SongEvents().reset();
    fs::remove_all(folder);
  }
  std::string Write(const std::string& bytes) {
    const std::string path = (folder / "Blue.mid.tevn").string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path folder;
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
  const std::string copy = (folder / "copy.tevn").string();
  ASSERT_TRUE(SaveSongEvents(copy));
  EXPECT_EQ(Read(copy), file);
}

TEST_F(SongEventsFileTest, AnEmptyFileIsAnEmptyList) {
  SongEvents().List.push_back({1, 1, "old"});
  EXPECT_TRUE(LoadSongEvents(Write("")));
  EXPECT_TRUE(SongEvents().List.empty());
  EXPECT_FALSE(LoadSongEvents((folder / "none.tevn").string()));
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
  const std::string path = (folder / "texts.tevn").string();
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
