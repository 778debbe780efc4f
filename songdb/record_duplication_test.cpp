#include "songdb/record_duplication.h"

#include "songdb/database_grid.h"
#include "songdb/database_window_options.h"
#include "songdb/sqlite3_readback.h"
#include "songdb/test_support.h"

namespace tb::dbw {
namespace {

using testing::Sqlite3;

class RecordDuplication : public testing::GridToolTest {
 protected:
  RecordDuplication() {
    Open()->ExecuteScript(
        "INSERT INTO Songs (ID, SongList, Title, File, Type, Ordine, Tempo, TrackVol, Extra4, MD5, SEL) VALUES "
        "(1, 1, 'One', '/s/a.mid', 'MID', 10, 96, x'0102', 'own', 'abc', 1),"
        "(2, 2, 'Two', '/s/b.mid', 'MID', 20, 120, NULL, NULL, NULL, 0),"
        "(3, 3, 'Three', '/s/c.mid', 'MID', 30, 80, NULL, NULL, NULL, 0);"
        "INSERT INTO Locatori (ID_SONG, Loc1, Name1) VALUES (1, 500, 'Chorus'), (3, 700, 'Bridge');");
    grid.RefreshList("");
  }
  std::string Rows(const std::string& where) {
    return Sqlite3(Working(), "SELECT group_concat(r, ';') FROM (SELECT ID || ':' || SongList || ':' || Title || ':' || "
                              "Ordine || ':' || Tempo || ':' || ifnull(hex(TrackVol), '') || ':' || ifnull(Extra4, '') "
                              "|| ':' || ifnull(MD5, '') || ':' || ifnull(SEL, '') AS r FROM Songs WHERE " + where +
                              " ORDER BY ID)");
  }
  std::string Locators() {
    // Read through our own connection: the table's texts sort by a collation of ours.
    return Open()->Scalar("SELECT group_concat(ID_SONG || ':' || Loc1 || ':' || Name1, ';') FROM "
                          "(SELECT ID_SONG, Loc1, Name1 FROM Locatori ORDER BY ID_SONG)").AsText();
  }
};

TEST_F(RecordDuplication, CopiesTakeTheirSourcesFieldsAndLocatorsIntoTheirListOrTheTarget) {
  box.answer = 2;
  grid.State().SelectionList = "1,3,";
  DUPLICA(grid, 0, nullptr);
  EXPECT_EQ(box.calls.back().text, "Duplicate Files in the Database?");
  EXPECT_EQ(Rows("ID > 3"), "");

  box.answer = 1;
  DUPLICA(grid, 0, nullptr);
  // In grid order, each in its own list; what the table gives a new record in the fields not copied.
  const std::string unset = "::" + std::string(32, '0') + ":";  // Extra4, MD5 and SEL as in a new record
  EXPECT_EQ(Rows("ID > 3"), "4:1:One:10.0:96:0102" + unset + ";5:3:Three:30.0:80:" + unset);
  EXPECT_EQ(Locators(), "1:500:Chorus;3:700:Bridge;4:500:Chorus;5:700:Bridge");
  EXPECT_TRUE(grid.State().SelectionList.empty());

  // Into list 7, twice from one source: each copy has the source's locator row.
  grid.State().SelectionList = "1,";
  DUPLICA(grid, 7, nullptr);
  grid.State().SelectionList = "1,";
  DUPLICA(grid, 7, nullptr);
  EXPECT_EQ(Rows("SongList = 7"), "6:7:One:10.0:96:0102" + unset + ";7:7:One:10.0:96:0102" + unset);
  EXPECT_EQ(Open()->Scalar("SELECT count(*) FROM Locatori WHERE ID_SONG IN (1, 6, 7)").AsLong(), 3);

  // The current row alone when nothing is chosen; a source without locators gives a copy without.
  for (int r = 1; r < grid.Model().Rows(); ++r) {
    if (grid.Model().TextMatrix(r, kColId) == "2") grid.Model().SetRow(r);
  }
  DUPLICA(grid, 0, nullptr);
  EXPECT_EQ(Rows("ID IN (2, 8)"), "2:2:Two:20.0:120::::0;8:2:Two:20.0:120:" + unset);
  EXPECT_EQ(Open()->Scalar("SELECT count(*) FROM Locatori WHERE ID_SONG = 8").AsLong(), 0);
}

}  // namespace
}  // namespace tb::dbw
