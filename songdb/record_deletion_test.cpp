/*
 * Runs the three deletions against a real grid, temporary song files and a temporary trash folder,
 * with a scripted dialog box that answers 1 for yes and 2 for no. The tests set the selection or
 * the filter as the window would, call the function and then compare the remaining song and
 * locator IDs. Songs 1 and 2 have files on disk while the others point to paths that do not exist,
 * which separates trashed files from missing ones.
 */
#include "songdb/record_deletion.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "midi/player_test_fakes.h"
#include "songdb/database_grid.h"
#include "songdb/database_window_options.h"
#include "songdb/sqlite3_readback.h"
#include "songdb/test_support.h"
#include "testing/env_var.h"

namespace tb::dbw {
namespace {

using testing::Sqlite3;
namespace fs = std::filesystem;

class RecordDeletion : public testing::GridToolTest {
 protected:
  RecordDeletion() {
    // The player fakes have to be in place before a removal, which stops playback.
    fakes.Register();
    auto db = Open();
    const std::string a = files.Write("a.mid", "MThd"), b = files.Write("b.mid", "MThd");
    // ID 12 sits beside 1 and 2 so that a selection matched by digits instead of whole IDs would
    // take the wrong song.
    db->Execute(
        "INSERT INTO Songs (ID, SongList, Title, File, Type, Ordine) VALUES "
        "(1, 1, 'One', ?1, 'MID', 10), (2, 1, 'Two', ?2, 'MID', 20), (3, 2, 'Three', '/gone/c.mid', 'MID', 30),"
        "(4, 2, 'Four', '/gone/d.mid', 'MID', 40), (12, 3, 'Twelve', '/gone/e.mid', 'MID', 50)",
        {dao::Value(a), dao::Value(b)});
    // Song 4 has no locator row, so deleting it must work without one.
    db->ExecuteScript("INSERT INTO Locatori (ID_SONG) VALUES (1), (2), (3), (12);");
    grid.RefreshList("");
  }
  // The inner query sorts first, which gives the joined list a fixed order to compare with.
  std::string Ids() { return Sqlite3(Working(), "SELECT group_concat(ID) FROM (SELECT ID FROM Songs ORDER BY ID)"); }
  std::string Locators() {
    return Sqlite3(Working(), "SELECT group_concat(ID_SONG) FROM (SELECT ID_SONG FROM Locatori ORDER BY ID_SONG)");
  }
  // Makes the record of id the grid's current row.
  void CurrentRow(const std::string& id) {
    // Row 0 is the heading, so records start at row 1.
    for (int r = 1; r < grid.Model().Rows(); ++r) {
      if (grid.Model().TextMatrix(r, kColId) == id) grid.Model().SetRow(r);
    }
  }

  tb::testing::TempFolder files{"tb_deletion_files"};
  tb::testing::TempFolder data{"tb_deletion_data"};
  // Points the user's data folder, where the desktop trash lives, at a temporary one, so the real
  // trash is not touched. It takes its path from data, which therefore must be declared before it.
  tb::testing::EnvVar xdg{"XDG_DATA_HOME", data.path().c_str()};
  tb::testing::PlayerFakes fakes;
};

TEST_F(RecordDeletion, EachScopeTakesOutItsRecordsWithTheirLocatorsAndLeavesTheFiles) {
  box.answer = 2;  // No
  grid.State().SelectionList = "1,3,";
  DELETE_fromDB(grid, nullptr);
  EXPECT_EQ(box.calls.back().text, "Are you sure you want to delete the selected songs from the database?");
  EXPECT_EQ(Ids(), "1,2,3,4,12");

  box.answer = 1;
  grid.State().SelectionList = "1,3,";
  DELETE_fromDB(grid, nullptr);
  EXPECT_EQ(Ids(), "2,4,12");
  EXPECT_EQ(Locators(), "2,12");
  EXPECT_TRUE(fs::exists(files.Path("a.mid")));
  // Three songs and the heading row make 4.
  EXPECT_EQ(grid.Model().Rows(), 4) << "the grid shows what is left";

  CurrentRow("2");
  DELETE_fromDB(grid, nullptr);
  EXPECT_EQ(box.calls.back().text, "Delete element ID = '2 from the database?");
  EXPECT_EQ(Ids(), "4,12");

  // The marker: the query's records whose SEL = 1, not the others.
  auto db = Open();
  // Every remaining song is marked, but the query is then narrowed to list 2. Song 12 is marked as
  // well and must stay, because it belongs to list 3.
  db->Execute("UPDATE Songs SET SEL = 1");
  grid.Filters().ListEntry = 2;
  grid.RefreshList("");
  grid.State().SelectionList = "SEL";
  DELETE_fromDB(grid, nullptr);
  EXPECT_EQ(Ids(), "12");

  grid.Filters().ListEntry = 0;
  grid.RefreshList("");
  grid.State().WholeGridSelected = true;
  DELETE_fromDB(grid, nullptr);
  EXPECT_EQ(Ids(), "");
  EXPECT_EQ(Locators(), "");
  EXPECT_FALSE(grid.State().WholeGridSelected);
}

TEST_F(RecordDeletion, EveryRecordOfTheQueryGoesAndNoOther) {
  // List 2 holds songs 3 and 4, so 1, 2 and 12 have to survive.
  grid.Filters().ListEntry = 2;
  grid.RefreshList("");
  box.answer = 2;
  DeleteShownRecords(grid, nullptr);
  EXPECT_EQ(Ids(), "1,2,3,4,12");
  box.answer = 1;
  DeleteShownRecords(grid, nullptr);
  EXPECT_EQ(box.calls.back().text, "Item (s) removed from the database.");
  EXPECT_EQ(Ids(), "1,2,12");
  EXPECT_EQ(Locators(), "1,2,12");
  // Only the heading is left of the emptied query.
  EXPECT_EQ(grid.Model().Rows(), 1);
  DeleteShownRecords(grid, nullptr);  // an empty query says so too
  EXPECT_EQ(box.calls.back().text, "Item (s) removed from the database.");
}

TEST_F(RecordDeletion, RemovalTrashesTheFilesAndKeepsTheRecordsOfThoseThatStayed) {
  // Song 1 has a file and song 3 has none, so both records go but only one file is counted.
  grid.State().SelectionList = "1,3,";
  REMOVE_fromDB(grid, nullptr);
  // The question and the result; the third box, listing files that could not be moved, appears
  // only when there are some.
  ASSERT_EQ(box.calls.size(), 2u);
  EXPECT_NE(box.calls[0].text.find("\r\n1 file(s) will go to the trash."), std::string::npos) << box.calls[0].text;
  EXPECT_EQ(box.calls[1].text, "1 Files removed from disk.") << "the missing file is no file removed";
  EXPECT_EQ(Ids(), "2,4,12") << "a missing file's record goes too";
  EXPECT_EQ(Locators(), "2,12");
  EXPECT_FALSE(fs::exists(files.Path("a.mid")));
  // The desktop trash keeps the file under files and a matching .trashinfo entry under info, which
  // is needed to restore it.
  EXPECT_TRUE(fs::exists(data.Path("Trash/files/a.mid")));
  EXPECT_TRUE(fs::exists(data.Path("Trash/info/a.mid.trashinfo")));
  EXPECT_TRUE(grid.State().SelectionList.empty());

  box.answer = 2;  // No: nothing goes, the selection is emptied
  grid.State().SelectionList = "2,";
  REMOVE_fromDB(grid, nullptr);
  EXPECT_EQ(Ids(), "2,4,12");
  EXPECT_TRUE(fs::exists(files.Path("b.mid")));
  EXPECT_TRUE(grid.State().SelectionList.empty());
}

}  // namespace
}  // namespace tb::dbw
