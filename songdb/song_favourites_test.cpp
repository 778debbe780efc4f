/*
 * Checks the mark rewriting against a test database: a test stores a marks text in a song's row,
 * calls the function and reads the column back. The cases cover the toggle's combinations, the
 * calls it must refuse and the marking after new lyrics.
 */
#include "songdb/song_favourites.h"

#include "songdb/test_support.h"

namespace tb {
namespace {

class SongFavourites : public testing::SongDbTest {
 protected:
  std::string Marks(int64_t id) const {
    const dao::Value v = Open()->Scalar("SELECT Karaoke FROM Songs WHERE ID = " + std::to_string(id));
    // NULL gets a text of its own, so it cannot pass for the empty marks that a case expects.
    return v.IsNull() ? "<null>" : v.AsText();
  }
  void SetMarks(int64_t id, const std::string& marks) const {
    Open()->Execute("UPDATE Songs SET Karaoke = ?1 WHERE ID = ?2", {dao::Value(marks), dao::Value(id)});
  }
};

TEST_F(SongFavourites, MarksFollowTheKaraokeFlagAndKeepOnlyThePlus) {
  const int64_t id = AddSong("Volare");
  struct Case {
    const char* stored;
    bool add, karaoke;
    const char* marks;
  } cases[] = {
      {"", true, true, "K,F"},    {"K", true, false, "F"},  {"K,F", false, true, "K"},
      {"F", false, false, ""},    {"+", true, true, "K,F,+"}, {"K,F,+", false, false, "+"},
      {"X,K", true, false, "F"},
  };
  for (const Case& c : cases) {
    SetMarks(id, c.stored);
    EXPECT_TRUE(ToggleSongFavourite(c.add, int32_t(id), 3, c.karaoke)) << c.stored;
    EXPECT_EQ(Marks(id), c.marks) << c.stored << " add " << c.add;
  }
}

TEST_F(SongFavourites, EntriesOutsideTheDatabaseListsAreLeftAlone) {
  const int64_t id = AddSong("Azzurro");
  // A toggle that got through would store "K,F", so finding "K" at the end proves that nothing was
  // written.
  SetMarks(id, "K");
  // 0 and 41 lie just outside the range; 10 lies inside it and is excluded by itself.
  for (const uint8_t list : {uint8_t(0), uint8_t(10), uint8_t(41)}) {
    EXPECT_FALSE(ToggleSongFavourite(true, int32_t(id), list, true)) << int(list);
  }
  EXPECT_FALSE(ToggleSongFavourite(true, 0, 3, true));
  EXPECT_FALSE(ToggleSongFavourite(true, int32_t(id) + 100, 3, true));  // no such song
  EXPECT_EQ(Marks(id), "K");
}

TEST_F(SongFavourites, ASongWithNewLyricsIsMarkedKaraokeKeepingItsFavouriteAndPlus) {
  const int64_t id = AddSong("Nel blu");
  for (auto [stored, marks] : {std::pair{"F,+", "K,F,+"}, {"", "K"}, {"+", "K,+"}, {"K,F", "K,F"}}) {
    SetMarks(id, stored);
    MarkSongKaraoke(int32_t(id));
    EXPECT_EQ(Marks(id), marks) << stored;
  }
}

}  // namespace
}  // namespace tb
