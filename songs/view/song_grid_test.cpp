#include "songs/song_grid.h"

#include <QTableView>

#include "cmake/reference_image.h"
#include "settings/interface_pictures.h"
#include "songs/booking_list.h"
#include "songs/set_list_fill.h"
#include "songs/set_list_names.h"
#include "songs/view/song_grid_view.h"
#include "songs/test_support.h"

namespace tb {
namespace {

using testing::SongsTest;

class SongGridTest : public SongsTest {};

TEST_F(SongGridTest, CellTextByTheSecondTextSettings) {
  const FileEntry e{"My Song", "/s/my.mid", "MID", 1, false, "The Band", 1, 0};
  struct Case {
    bool on;
    uint8_t pos, chars;
    const char* want;
  };
  for (const Case c : {Case{false, 0, 32, "My Song"}, Case{false, 0, 4, "My S"}, Case{true, 0, 32, "MY SONG (the band)"},
                       Case{true, 1, 32, "(the band)MY SONG"}, Case{true, 0, 10, "MY SONG (t"},
                       Case{true, 2, 32, "MY SONG\r\n the band"}, Case{true, 15, 3, "the\r\n MY "},
                       Case{true, 17, 32, "(the band)MY SONG"}, Case{true, 20, 32, ""}}) {
    Settings().SonglistInterpr = c.on;
    Settings().SongListInterprPos = c.pos;
    Settings().maxCellChars = c.chars;
    EXPECT_EQ(EntryCellText(e), c.want) << int(c.pos) << "/" << int(c.chars);
  }
}

TEST_F(SongGridTest, CountsOnlyPresentEntries) {
  GridEntryArray& e = SongLists().GridEntries;
  e.Recreate(5, 10);
  e.Set(0, 0, {"a", "/s/a.mid", "MID", 0, false, "", 0, 0});
  e.Set(1, 0, {"b", "/ab", "MID", 0, false, "", 0, 0});
  e.Set(4, 2, {"c", "/s/c.mid", "MID", 0, false, "", 0, 0});
  e.Set(5, 2, {"not shown", "/s/d.mid", "MID", 0, false, "", 0, 0});  // the array's extra row is not a grid row
  EXPECT_EQ(CountListedFiles(), 2);
  EXPECT_THROW(e.Set(0, 11, {}), std::out_of_range);
  EXPECT_TRUE(e.At(9, 99).Title.empty());
}

TEST_F(SongGridTest, SetListNamesAndOptionsRoundTrip) {
  SongListState& lists = SongLists();
  AddSongListName();
  lists.SongListNames[3] = "Rock 'n' Roll";
  lists.SongListStop[3] = true;
  lists.SongListMelodyOff[4] = true;
  lists.SongListOrderCode[4] = 14;
  lists.SongListNames[10] = "whatever";
  SaveSongListName();
  lists.reset();
  AddSongListName();
  EXPECT_EQ(lists.SongListNames[3], "Rock 'n' Roll");
  EXPECT_EQ(lists.SongListNames[5], "SongList 5");
  EXPECT_EQ(lists.SongListNames[10], "Song list TEMP");
  EXPECT_EQ(lists.SongListNames[43], "The whole database");
  EXPECT_TRUE(lists.SongListStop[3]);
  EXPECT_FALSE(lists.SongListMelodyOff[3]);
  EXPECT_TRUE(lists.SongListMelodyOff[4]);
  EXPECT_EQ(lists.SongListOrderCode[4], 14);
  EXPECT_EQ(lists.SongListOrderCode[3], 0);
  auto db = Open();
  EXPECT_EQ(db->Scalar("SELECT OPZIONI FROM SongList WHERE ID = 3").RawBytes(), "\x01\xff\xff");
  db->Execute("UPDATE SongList SET Nome = '', OPZIONI = ?1 WHERE ID = 3", {dao::Value::Blob(std::string_view("A\0", 2))});
  db.reset();
  AddSongListName();
  EXPECT_EQ(lists.SongListNames[3], "Rock 'n' Roll");  // an empty name keeps the one shown
  EXPECT_FALSE(lists.SongListStop[3]);
}

TEST_F(SongGridTest, SetListNamesAreSavedWhollyOrNotAtAll) {
  Open()->ExecuteScript(
      "CREATE TRIGGER refuse BEFORE UPDATE ON SongList WHEN NEW.ID = 20 BEGIN SELECT RAISE(ABORT, 'no'); END;");
  for (int n = 1; n <= 40; ++n) SongLists().SongListNames[size_t(n)] = "New " + std::to_string(n);
  EXPECT_ANY_THROW(SaveSongListName());
  EXPECT_EQ(Open()->Scalar("SELECT Nome FROM SongList WHERE ID = 1").AsText(), "SongList 1");
}

// The grid as the main window shows it: two columns of a small set list with their type
// colours, marks and pictures.
TEST_F(SongGridTest, DrawnGridMatchesItsPicture) {
  InterfacePictureSet& pictures = InterfacePictures();
  for (auto [picture, name] : {std::pair{&pictures.kar, "kar"}, {&pictures.fav, "fav"},
                               {&pictures.fav_and_kar, "fav_and_kar"}}) {
    *picture = QImage(QString(TB_SOURCE_DIR) + "/res/" + name + ".gif");
  }
  AddSongs({{1, "Evening Lights", "", "MP3", "F"}, {1, "Welcome Song", "", "KAR", "K"},
            {1, "Demo Groove", "", "MID", ""}, {1, "Chords", "", "TXT", "K,F"}, {1, "Cover", "", "JPG", ""},
            {1, "Clip", "", "MP4", ""}, {1, "Graphics", "", "CDG", ""}});
  UseColumns(4);
  SongGrid().SongGridRowHeight = 300;
  Settings().SlistWidth = 2400;
  AggiornaFilesDaDB(1);
  QTableView view;
  view.horizontalHeader()->hide();
  view.verticalHeader()->hide();
  view.setFont(QFont("Liberation Sans", 9));
  view.resize(340, 90);
  AttachSongGrid(&view);
  FilesGrid().SetCurrentCell(1, 1);
  FilesGrid().SetBackColorSel(Settings().Videocol);
  view.show();
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(view.grab().toImage(), "songs/view/testdata/grid_small_list.png", &why)) << why;
}

}  // namespace
}  // namespace tb
