#include "songs/grid_finders.h"

#include "songs/test_support.h"

namespace tb {
namespace {

using testing::SongsTest;

class GridFinders : public SongsTest {
 protected:
  // Entries in list order, five rows a column, as a fill leaves them.
  static void List(const std::vector<std::pair<std::string, std::string>>& titlesAndSecond) {
    GridEntryArray& e = SongLists().GridEntries;
    e.Recreate(5, 24002);
    int k = 0;
    for (const auto& [title, second] : titlesAndSecond) {
      FileEntry entry;
      entry.Title = title;
      entry.SecondText = second;
      entry.FilePath = "/s/" + title + ".mid";
      e.Set(k % 5, k / 5, entry);
      ++k;
    }
    SongLists().ShownColumns = k / 5 + 1;
    FilesGrid().Reshape(5, k / 5 + 1);
  }
};

TEST_F(GridFinders, WalkGoesOnFromTheNextCellAndWraps) {
  List({});
  EXPECT_EQ(FindNextByTypedPrefix("a", 0, 0), "");
  std::vector<std::pair<std::string, std::string>> songs;
  for (int k = 0; k < 17; ++k) songs.push_back({"x" + std::to_string(k), ""});
  songs[15].first = "target";  // column 3, row 0
  songs[3].first = "target";   // column 0, row 3
  List(songs);
  EXPECT_EQ(FindNextByTypedPrefix("target", 2, 4), "3,0");
  EXPECT_EQ(FindNextByTypedPrefix("target", 3, 0), "0,3");  // past the end, from the top
  songs[3].first = "x3";
  List(songs);
  EXPECT_EQ(FindNextByTypedPrefix("target", 3, 0), "3,0");  // only the current one matches
  EXPECT_EQ(FindNextByTypedPrefix("nothing", 1, 1), "");
}

TEST_F(GridFinders, PrefixAndContainingIgnoreSpacesAndCase) {
  List({{"Glove", ""}, {"Love Me Do", ""}, {"LOVE", ""}, {"Lo ve", ""}, {"Perché", ""}});
  EXPECT_EQ(FindNextByTypedPrefix("lov", 0, 4), "0,1");
  EXPECT_EQ(FindNextByTypedPrefix("lov", 0, 1), "0,2");
  EXPECT_EQ(FindNextByTypedPrefix("lov", 0, 2), "0,3");
  EXPECT_EQ(FindNextByTypedPrefix("lov", 0, 3), "0,1");
  EXPECT_EQ(FindNextContainingTypedText("lov", 0, 3), "0,0");
  EXPECT_EQ(FindNextByTypedPrefix("PERCHÉ", 0, 0), "0,4");
  EXPECT_EQ(FindNextByTypedPrefix("Lovely", 0, 0), "");
}

TEST_F(GridFinders, KeyLetterLooksAtTheFieldShownFirst) {
  List({{"Alpha", "Mike"}, {"Mambo", "Zed"}, {"Bravo", ""}, {"Metro", "Band"}});
  struct Case {
    uint8_t pos;
    char key;
    const char* want;
  };
  for (const Case c : {Case{0, 'm', "0,1"}, Case{0, 'M', "0,0"}, Case{0, 'b', "0,2"}, Case{0, 'B', "0,2"},
                       Case{1, 'm', "0,0"}, Case{1, 'M', "0,1"}, Case{12, 'M', "0,1"}, Case{16, 'm', "0,1"},
                       Case{20, 'm', ""}}) {
    Settings().SongListInterprPos = c.pos;
    EXPECT_EQ(FindNextByKeyLetter(uint8_t(c.key), 0, 4), c.want) << int(c.pos) << c.key;
  }
}

TEST_F(GridFinders, InListSearchNormalises) {
  List({{"Perché", "io"}, {"Rock 'n' Roll", "Band"}, {"Other", "perche fan"}});
  EXPECT_EQ(FindNextInFileGridByText("perche", 0, 2, true, false), "0,0");
  EXPECT_EQ(FindNextInFileGridByText("rock n roll", 0, 0, true, false), "0,1");
  EXPECT_EQ(FindNextInFileGridByText("perche", 0, 2, false, false), "");
  EXPECT_EQ(FindNextInFileGridByText("rock n roll", 0, 0, false, false), "");
  EXPECT_EQ(FindNextInFileGridByText("fan", 0, 0, true, false), "");
  EXPECT_EQ(FindNextInFileGridByText("fan", 0, 0, true, true), "0,2");
}

}  // namespace
}  // namespace tb
