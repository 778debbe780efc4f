#include "songs/booking_list.h"


#include <algorithm>

#include "songs/songs_events.h"
#include "songs/test_support.h"

namespace tb {
namespace {

using testing::ListedTitles;
using testing::SongsTest;

class BookingListTest : public SongsTest {
 protected:
  static void Book(int n) {
    for (int i = 0; i < n; ++i) AddSongToF10("/songs/s" + std::to_string(i) + ".mid", 0, "");
  }
};

TEST_F(BookingListTest, EntryFromAPathAndTheNotice) {
  std::vector<std::string> notices;
  QObject context;
  QObject::connect(&songs::Events(), &songs::SongsEvents::NoticeShown, &context,
                   [&](const std::string& text) { notices.push_back(text); });
  AddSongToF10("/music/My Song.mp3", 3, "note");
  AddSongToF10("/music/x.flac", 0, "");
  const std::string longTitle(60, 'a');
  AddSongToF10("/music/" + longTitle + ".kar", 0, "");
  const BookingList& b = Booking();
  ASSERT_EQ(b.F10Count, 3);
  EXPECT_EQ(b.F10List[0].Title, "My Song");
  EXPECT_EQ(b.F10List[0].FileType, "mp3");
  EXPECT_EQ(b.F10List[0].ListNumber, 10);
  EXPECT_EQ(b.F10List[0].KeyNumber, 3);
  EXPECT_EQ(b.F10List[0].SecondText, "note");
  EXPECT_EQ(b.F10List[1].Title, "x.");
  EXPECT_EQ(b.F10List[1].FileType, "fla");
  EXPECT_EQ(notices.back(), std::string(48, 'a').append(" -> F10"));
}

TEST_F(BookingListTest, BookingTheGridsSongKeepsItsDatabaseFields) {
  SongLists().GridEntries.Recreate(5, 10);
  FileEntry song{"Title", "/songs/t.kar", "KAR", 42, true, "Band", 7, 0};
  SongLists().GridEntries.Set(0, 0, song);
  AddSongToF10("", 0, "");
  EXPECT_EQ(Booking().F10List[0], song);
  FilesGrid().Reshape(5, 2);
  FilesGrid().SetCurrentCell(3, 1);  // a blank cell books nothing
  AddSongToF10("", 0, "");
  EXPECT_EQ(Booking().F10Count, 1);
}

TEST_F(BookingListTest, AddingStopsAt2000) {
  Book(1999);
  AddSongToF10("/songs/last.mid", 0, "");
  EXPECT_EQ(Booking().F10Count, 2000);
  AddSongToF10("/songs/over.mid", 0, "");
  EXPECT_EQ(Booking().F10Count, 2000);
  EXPECT_TRUE(Booking().F10List[2000].FilePath.empty());
}

TEST_F(BookingListTest, GridShowsTheListAndOneBlankCell) {
  struct Case {
    int entries;
    bool columns;
    int rows, cols;
  };
  for (const Case c : {Case{5, true, 5, 2}, Case{4, true, 5, 1}, Case{10, true, 5, 3}, Case{3, false, 4, 1},
                       Case{0, false, 1, 2}, Case{0, true, 5, 1}}) {
    Booking().reset();
    Book(c.entries);
    if (c.columns) UseColumns(5);
    else UseOneList();
    aggiornaF10();
    EXPECT_EQ(FilesGrid().Rows(), c.rows) << c.entries;
    EXPECT_EQ(FilesGrid().Cols(), c.cols) << c.entries;
    EXPECT_EQ(SongLists().ShownListNumber, 10);
    EXPECT_EQ(FilesGrid().Row(), 0);
    EXPECT_EQ(int(ListedTitles().size()), c.entries);
  }
}

TEST_F(BookingListTest, ColoursPicturesAndTheCdgPath) {
  AddSongToF10("/s/a.zip", 0, "");
  AddSongToF10("/s/b.cdg", 0, "");
  AddSongToF10("/s/c.ytb", 0, "");
  AddSongToF10("/s/d.xyz", 0, "");
  Booking().F10List[0].IsKaraoke = true;
  aggiornaF10();
  const SongGridModel& g = FilesGrid();
  EXPECT_EQ(g.Cell(0, 0).ForeColor, Settings().Cdgcol);
  EXPECT_EQ(g.Cell(0, 0).Picture, CellPicture::Kar);
  EXPECT_EQ(SongLists().GridEntries.At(1, 0).FilePath, "/s/b.mp3");
  EXPECT_EQ(Booking().F10List[1].FilePath, "/s/b.cdg");
  EXPECT_EQ(g.Cell(2, 0).Picture, CellPicture::Ytb);
  EXPECT_EQ(g.Cell(3, 0).ForeColor, -1);
}

TEST_F(BookingListTest, DeleteShuffleAndEmpty) {
  Book(6);
  SongLists().CurrentSlot = 10;
  aggiornaF10();
  FilesGrid().SetCurrentCell(0, 1);  // the sixth entry
  DeleteF10ListItem();
  ASSERT_EQ(Booking().F10Count, 5);
  EXPECT_TRUE(Booking().F10List[5].FilePath.empty());
  FilesGrid().SetCurrentCell(2, 0);
  DeleteF10ListItem();
  EXPECT_EQ(ListedTitles(), (std::vector<std::string>{"s0", "s1", "s3", "s4"}));
  EXPECT_EQ(SongLists().GridEntries.At(2, 0).Title, "s3");  // the current cell shows the next one
  FilesGrid().SetCurrentCell(4, 0);  // the blank cell after the list
  DeleteF10ListItem();
  EXPECT_EQ(Booking().F10Count, 4);

  ShuffleF10List();
  std::vector<std::string> shuffled = ListedTitles();
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, (std::vector<std::string>{"s0", "s1", "s3", "s4"}));

  box.answer = 2;
  EXPECT_FALSE(ClearF10List(this));
  EXPECT_EQ(Booking().F10Count, 4);
  EXPECT_EQ(box.calls.back().text, "Empty F10");
  const size_t asked = box.calls.size();
  EXPECT_TRUE(ClearF10List(nullptr));
  EXPECT_EQ(box.calls.size(), asked);
  EXPECT_EQ(Booking().F10Count, 0);
  EXPECT_TRUE(ListedTitles().empty());
}

TEST_F(BookingListTest, SortByTitleIsStableAndDescendingIsItsReverse) {
  BookingList& b = Booking();
  const char* titles[] = {"b", "A", "a", "été", "Été"};
  for (int i = 0; i < 5; ++i) {
    b.F10List[size_t(i)].Title = titles[i];
    b.F10List[size_t(i)].FilePath = "/s/" + std::to_string(i);
  }
  b.F10Count = 5;
  auto order = [&] {
    std::string paths;
    for (int i = 0; i < b.F10Count; ++i) paths += b.F10List[size_t(i)].FilePath.substr(3);
    return paths;
  };
  SortF10ListByName(true);
  EXPECT_EQ(order(), "12034") << "A a b, then the accented titles equal in upper case, in their order";
  SortF10ListByName(false);
  EXPECT_EQ(order(), "43021");
  b.F10Count = 1;
  SortF10ListByName(false);
  EXPECT_EQ(b.F10List[0].FilePath, "/s/4");
  EXPECT_EQ(b.F10List[1].FilePath, "/s/3") << "entries past the count stay";
}

}  // namespace
}  // namespace tb
