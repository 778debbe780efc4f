// The list dispatcher of the main window: fillers by slot, remembered cells, labels, and
// openings that always let the next one through.
#include <QLabel>
#include <QTableView>

#include <filesystem>
#include <fstream>

#include "app/mainw/mainw_test_support.h"
#include "songs/booking_list.h"
#include "songs/pushed_lists.h"
#include "songs/set_list_names.h"
#include "songs/song_grid.h"
#include "songs/songs_events.h"
#include "songs/view/search_ctl.h"

namespace tb {
namespace {

class SongListOpening : public testing::MainWindowTest {
 protected:
  SongListOpening() {
    SetFixedSongListNames();
    std::filesystem::create_directories(program.Path("demosongs"));
    for (const char* name : {"Alpha.mid", "Beta.kar", "Gamma.mp3", "Delta.txt", "Epsilon.mid", "Zeta.mid"}) {
      std::ofstream(program.Path(std::string("demosongs/") + name)) << "x";
    }
  }
};

TEST_F(SongListOpening, DemoSongsShowAndTheirCellIsRemembered) {
  Mainw& m = Open(1024, 600);
  m.SongList.OpenSongList(44);
  EXPECT_EQ(SongLists().CurrentSlot, 44);
  EXPECT_EQ(m.SongList.LabelSongListName->text(), "Demo Songs - 44");
  EXPECT_TRUE(m.SongList.FrameList->isVisible());
  EXPECT_EQ(m.SongList.MSfilesgrid->model()->rowCount(), 5);
  EXPECT_EQ(m.SongList.MSfilesgrid->model()->columnCount(), 2);
  EXPECT_EQ(m.SongList.MSfilesgrid->model()->index(0, 0).data().toString(), "Alpha");
  FilesGrid().SetCurrentCell(3, 0);
  EXPECT_EQ(m.SongList.MSfilesgrid->currentIndex().row(), 3);
  m.SongList.OpenSongList(10);
  EXPECT_EQ(SongLists().CurrentSlot, 10);
  EXPECT_EQ(m.SongList.LabelSongListName->text(), "Song list TEMP - 10");
  m.SongList.OpenSongList(44);
  EXPECT_EQ(FilesGrid().Row(), 3);
  EXPECT_EQ(m.SongList.MSfilesgrid->currentIndex().row(), 3);
  EXPECT_EQ(m.StatusBar.LbList->text(), "Epsilon - ");
  EXPECT_TRUE(FilesGrid().Redraw());
}

// The search panel is made when Backspace first opens it, on the list opened before it.
TEST_F(SongListOpening, TheSearchPanelMadeAfterAnOpeningSearchesThatList) {
  Mainw& m = Open(1024, 600);
  m.SongList.OpenSongList(44);
  ASSERT_EQ(m.SongList.SearchCtl, nullptr);
  EXPECT_TRUE(m.SongList.SearchPanelKey(8, 0));
  ASSERT_NE(m.SongList.SearchCtl, nullptr);
  EXPECT_TRUE(m.SongList.SearchCtl->isVisible());
  EXPECT_EQ(m.SongList.SearchCtl->labelStitle->text(), "Search in F44");
  m.SongList.OpenSongList(10);
  EXPECT_EQ(m.SongList.SearchCtl->labelStitle->text(), "Search in F10");
}

TEST_F(SongListOpening, AnOpeningThatFailsNeverBlocksTheNextOne) {
  Mainw& m = Open(1024, 600);
  Settings().MTTASKMidiEngine = 0;  // the mode in which a running opening refuses another
  for (int i = 0; i < 6; ++i) AddSongToF10("/s/song" + std::to_string(i) + ".mid", 0, "");
  const int32_t capacity = SongGrid().SongGridColumnCount;
  SongGrid().SongGridColumnCount = 0;  // the booking list no longer fits the grid's entries
  EXPECT_THROW(m.SongList.OpenSongList(10), std::out_of_range);
  EXPECT_FALSE(m.SongList.ListOpening);
  EXPECT_TRUE(FilesGrid().Redraw());
  SongGrid().SongGridColumnCount = capacity;
  SongLists().CurrentSlot = 0;
  m.SongList.OpenSongList(10);
  EXPECT_EQ(SongLists().CurrentSlot, 10);
  EXPECT_EQ(SongLists().GridEntries.At(0, 1).Title, "song5");
}

TEST_F(SongListOpening, AnOpeningDuringAnotherIsRefusedOnlyWhileItRuns) {
  Mainw& m = Open(1024, 600);
  Settings().MTTASKMidiEngine = 0;
  std::filesystem::create_directories(docs.Path("empty"));
  Settings().DefaultFolder = docs.Path("empty");
  box.answer = 2;
  box.during = [&] { m.SongList.OpenSongList(10); };
  m.SongList.OpenSongList(41);
  ASSERT_EQ(box.Texts(), std::vector<std::string>{"Empty list add files from a folder?"});
  EXPECT_EQ(SongLists().CurrentSlot, 41);
  EXPECT_FALSE(m.SongList.FrameList->isVisible());
  box.during = nullptr;
  m.SongList.OpenSongList(10);
  EXPECT_EQ(SongLists().CurrentSlot, 10);
}

TEST_F(SongListOpening, SlotsPastTheLastAreRefusedAndTheWebListNeedsItsAddress) {
  Mainw& m = Open(1024, 600);
  m.SongList.OpenSongList(44);
  m.SongList.OpenSongList(46);
  m.SongList.OpenSongList(255);
  EXPECT_EQ(SongLists().CurrentSlot, 44);
  // No address of the web-video list is set: nothing downloads and the list stays hidden.
  m.SongList.OpenSongList(45);
  EXPECT_TRUE(SongLists().ListEmptyFlag);
  EXPECT_EQ(SongLists().CurrentSlot, 45);
  EXPECT_FALSE(m.SongList.FrameList->isVisible());
}

TEST_F(SongListOpening, MissingSongFilesOfTheShownCellsAreMarked) {
  Mainw& m = Open(1024, 600);
  std::filesystem::create_directories(docs.Path("s"));
  std::ofstream(docs.Path("s/here.mid")) << "x";
  std::ofstream(docs.Path("s/karaoke.zip")) << "x";
  AddSongToF10(docs.Path("s/here.mid"), 0, "");
  AddSongToF10(docs.Path("s/gone.mid"), 0, "");
  AddSongToF10(docs.Path("s/karaoke.cdg"), 0, "");  // its MP3 is missing, its ZIP is there
  AddSongToF10(docs.Path("s/lost.cdg"), 0, "");
  AddSongToF10("https://example.org/v.ytb", 0, "");
  m.SongList.OpenSongList(10);
  m.SongList.MarkMissingFilesInView();
  const int32_t orphan = Settings().orphcol;
  std::vector<int32_t> backs;
  for (int r = 0; r < 5; ++r) backs.push_back(FilesGrid().Cell(r, 0).BackColor);
  EXPECT_EQ(backs, (std::vector<int32_t>{-1, orphan, -1, orphan, -1}));
  EXPECT_TRUE(FilesGrid().Redraw());
}

// A song that loads hides the list; its own function key, or an arrow key, brings the same
// list back unread, and a list whose fill failed stays hidden.
TEST_F(SongListOpening, TheListInUseComesBackWithoutARefill) {
  Mainw& m = Open(1024, 600);
  Settings().PushSlists = true;
  PushedListStore& store = PushedSongLists();
  for (const char* title : {"Opening", "Dinner"}) {
    PushedEntry p;
    p.entry.Title = title;
    p.entry.FilePath = std::string("/s/") + title + ".mid";
    p.entry.FileType = "MID";
    p.entry.SongID = int32_t(store.PushedLists[1].size()) + 1;
    p.entry.ListNumber = 1;
    store.PushedLists[1].push_back(p);
  }
  store.PushedListCount[1] = 2;
  for (uint8_t slot : {uint8_t(1), uint8_t(43)}) {
    SCOPED_TRACE(int(slot));
    m.SongList.OpenSongList(slot);
    ASSERT_TRUE(m.SongList.FrameList->isVisible());
    FilesGrid().SetCurrentCell(1, 0);
    m.SongList.FrameList->hide();  // as a song load does
    m.SongList.OpenSongList(slot);
    EXPECT_TRUE(m.SongList.FrameList->isVisible());
    EXPECT_EQ(FilesGrid().Row(), 1);
    EXPECT_EQ(m.StatusBar.LbList->text(), "Dinner - ");
    // An arrow key on the keyboard sink opens the list in use again, the same way.
    m.SongList.FrameList->hide();
    m.Keys.Picture1_KeyDown(40);
    EXPECT_TRUE(m.SongList.FrameList->isVisible());
  }
  m.SongList.OpenSongList(2);  // empty: its fill fails
  EXPECT_FALSE(m.SongList.FrameList->isVisible());
  m.SongList.OpenSongList(2);
  EXPECT_FALSE(m.SongList.FrameList->isVisible());
}

}  // namespace
}  // namespace tb
