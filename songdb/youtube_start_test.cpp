/*
 * Checks the start point in a video address, first as pure text and then as stored in the working
 * database. The text cases run through a table, while the storing tests add a song, call
 * StoreSongAddress and read the File column back.
 */
#include "songdb/youtube_start.h"

#include "songdb/test_support.h"

namespace tb {
namespace {

// Everything from the character before "start=" onwards is replaced, so the "&t=1" of the fourth
// case goes too. An address that begins with "start=" counts as having no start point to remove
// and is kept whole.
TEST(YoutubeStart, TheStartPointReplacesTheOldOneOrGoes) {
  struct Case {
    const char* address;
    int64_t seconds;
    const char* result;  // nullptr: nothing to store
  } cases[] = {
      {"https://youtu.be/abc", 90, "https://youtu.be/abc?start=90"},
      {" https://youtu.be/abc ", 5, "https://youtu.be/abc?start=5"},
      {"https://youtu.be/abc?start=30", 45, "https://youtu.be/abc?start=45"},
      {"https://youtu.be/abc?start=30&t=1", 3600, "https://youtu.be/abc?start=3600"},
      {"https://www.youtube.com/watch?v=abc&start=12", 0, "https://www.youtube.com/watch?v=abc"},
      {"https://youtu.be/abc", 0, nullptr},
      {"start=30", 0, nullptr},
      {"start=30", 7, "start=30?start=7"},
  };
  for (const Case& c : cases) {
    // The address is printed with a failure to tell which case it was.
    const std::optional<std::string> got = YoutubeAddressWithStart(c.address, c.seconds);
    if (c.result) {
      EXPECT_EQ(got, std::optional<std::string>(c.result)) << c.address;
    } else {
      EXPECT_FALSE(got) << c.address;
    }
  }
  EXPECT_EQ(YoutubeStartOf("https://youtu.be/abc?start=30"), "30");
  EXPECT_EQ(YoutubeStartOf("https://youtu.be/abc"), "0");
}

class YoutubeStartStore : public testing::SongDbTest {};

TEST_F(YoutubeStartStore, TheAddressIsStoredAsItIsQuotesIncluded) {
  const int64_t id = AddSong("Video");
  Open()->Execute("UPDATE Songs SET Type = 'YTB' WHERE ID = ?1", {dao::Value(id)});
  // The apostrophe would end a string pasted into the SQL; a bound value carries it unchanged.
  const std::string address = "https://youtu.be/it's?start=9";
  ASSERT_TRUE(StoreSongAddress(int32_t(id), address));
  EXPECT_EQ(Open()->Scalar("SELECT File FROM Songs WHERE ID = ?1", {dao::Value(id)}).AsText(), address);
  // No row has this id, so nothing is updated and the answer is false.
  EXPECT_FALSE(StoreSongAddress(int32_t(id) + 50, address));
}

TEST_F(YoutubeStartStore, OnlyAVideoLinkTakesAStartPoint) {
  const int64_t id = AddSong("Song");
  // The row exists but its type is not YTB, so the update matches nothing and the path stays as it
  // was.
  EXPECT_FALSE(StoreSongAddress(int32_t(id), "/songs/Song.mid?start=9"));
  EXPECT_EQ(Open()->Scalar("SELECT File FROM Songs WHERE ID = ?1", {dao::Value(id)}).AsText(), "/songs/Song.mid");
}

}  // namespace
}  // namespace tb
