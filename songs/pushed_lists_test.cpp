#include "songs/pushed_lists.h"

#include "songs/test_support.h"

namespace tb {
namespace {

using testing::ListedTitles;
using testing::SongsTest;

class PushedLists : public SongsTest {
 protected:
  void Preload() {
    testing::WindowlessPreloader loader;
    loader.ResizePreloadedLists(0);
    for (int list = 1; list <= 40; ++list) {
      if (list != 10) loader.LoadListFromDatabase(list);
    }
  }
};

TEST_F(PushedLists, SetListsComeFromMemoryInTheirOwnOrder) {
  AddSongs({{2, "b2"}, {1, "z1", "", "MP3", "F+"}, {2, "a2"}, {1, "y1"}, {40, "last"}});
  SongLists().SongListOrderCode[2] = 2;  // by title
  Preload();
  EXPECT_EQ(PushedSongLists().PushedListCount[1], 2);
  AggiornaFilesPushed(2);
  EXPECT_EQ(ListedTitles(), (std::vector<std::string>{"a2", "b2"}));
  AggiornaFilesPushed(43);
  EXPECT_EQ(ListedTitles(), (std::vector<std::string>{"z1", "y1", "a2", "b2", "last"}));
  // No marks text in memory: an MP3+ song takes the audio colour; the favourite stays.
  EXPECT_EQ(FilesGrid().Cell(0, 0).ForeColor, Settings().Audiocol);
  EXPECT_EQ(FilesGrid().Cell(0, 0).Picture, CellPicture::Fav);

  AddSongs({{1, "added later"}});
  AggiornaFilesPushed(1);
  EXPECT_EQ(ListedTitles(), (std::vector<std::string>{"z1", "y1"}));
}

TEST_F(PushedLists, AnEmptyListLeavesTheGridAlone) {
  AddSongs({{1, "a"}, {1, "b"}});
  Preload();
  AggiornaFilesPushed(1);
  AggiornaFilesPushed(7);
  EXPECT_TRUE(SongLists().ListEmptyFlag);
  EXPECT_EQ(ListedTitles(), (std::vector<std::string>{"a", "b"}));
  EXPECT_THROW(AggiornaFilesDaDB_ALL(41), std::out_of_range);
}

TEST_F(PushedLists, OneListModeHasABlankLastRow) {
  std::vector<Song> songs;
  for (int k = 0; k < 7; ++k) songs.push_back({5, "s" + std::to_string(k)});
  AddSongs(songs);
  Preload();
  UseOneList();
  AggiornaFilesPushed(5);
  EXPECT_EQ(FilesGrid().Rows(), 8);
  EXPECT_EQ(FilesGrid().Cols(), 1);
  UseColumns(5);
  AddSongs({{6, "x"}, {6, "x"}, {6, "x"}, {6, "x"}, {6, "x"}, {6, "x"}, {6, "x"}, {6, "x"}, {6, "x"}, {6, "x"}});
  Preload();
  AggiornaFilesPushed(6);
  EXPECT_EQ(FilesGrid().Cols(), 2);
}

}  // namespace
}  // namespace tb
