/*
 * Runs the orphan tools against a real database and temporary song files. The fixture stores six
 * records that differ in file, type and list, and shows list 1 in the grid. Each test scans first,
 * since the marks and IDs of that scan are what deletion, the search and the new path then work
 * on.
 */
#include "songdb/orphan_check.h"

#include <filesystem>

#include "songdb/database_grid.h"
#include "songdb/test_support.h"
#include "testing/temp_folder.h"

namespace tb::dbw {
namespace {

// Records 2, 4 and 6 are the orphans: a lost file, a path too short to be one, and a name with
// wildcard characters. Record 1 has a real file and 3 is a link with its type in lower case.
// Record 5 is lost as well, but belongs to list 2 and starts out marked, which shows that
// unmarking reaches beyond the grid.
class OrphanCheck : public testing::GridToolTest {
 protected:
  OrphanCheck() {
    here = songs.Write("here.mid", "x");
    auto db = Open();
    db->Execute(
        "INSERT INTO Songs (ID, SongList, Title, File, Type, SEL) VALUES (1, 1, 'Here', ?1, 'MID', 0),"
        "(2, 1, 'Gone', '/gone/old song.mid', 'MID', 0), (3, 1, 'Link', 'https://v/xyz', 'ytb', 0),"
        "(4, 1, 'Short', 'ab', 'MID', 0), (5, 2, 'Elsewhere', '/gone/other.mid', 'MID', 1),"
        "(6, 1, 'Odd', '/gone/wh?t*.mid', 'MID', 0)",
        {dao::Value(here)});
    db->Execute("INSERT INTO Locatori (ID_SONG) VALUES (1), (2)");
    grid.Filters().ListEntry = 1;
  }
  std::string Marked() {
    // group_concat gives NULL when no row is marked, so ifnull turns that into an empty text; the
    // inner query fixes the order of the IDs.
    return Open()->Scalar("SELECT ifnull(group_concat(ID, ','), '') FROM (SELECT ID FROM Songs WHERE SEL = 1 ORDER BY ID)").AsText();
  }
  tb::testing::TempFolder songs{"tb_orphans"};
  std::string here;
};

TEST_F(OrphanCheck, MarksTheShownRecordsWhoseFileIsGone) {
  const OrphanRecords found = ScanOrphanRecords(grid);
  EXPECT_EQ(found.ids, (std::vector<int64_t>{2, 4, 6})) << "links never, the other list's record not looked at";
  EXPECT_EQ(found.paths, (std::vector<std::string>{"/gone/old song.mid", "ab", "/gone/wh?t*.mid"}));
  // Records 1, 2, 3, 4 and 6 are in list 1; the link is counted although it is skipped.
  EXPECT_EQ(found.examined, 5);
  EXPECT_EQ(Marked(), "2,4,6") << "every other mark cleared";

  grid.Filters().ListEntry = 9;  // an empty list: only the header row
  const OrphanRecords none = ScanOrphanRecords(grid);
  EXPECT_TRUE(none.ids.empty());
  EXPECT_EQ(none.examined, 0);
  EXPECT_EQ(Marked(), "");
}

TEST_F(OrphanCheck, RemoveAllTakesOutExactlyTheRecordsFound) {
  const OrphanRecords found = ScanOrphanRecords(grid);
  // Answer 2 declines the question, so all six records stay.
  box.answer = 2;
  DeleteOrphanRecords(grid, found, nullptr);
  EXPECT_EQ(box.calls.back().text, "Are you sure you want to delete the selected songs from the database?");
  EXPECT_EQ(SongCount(), 6);

  Open()->Execute("UPDATE Songs SET SEL = 1 WHERE ID = 1");  // a mark set by someone else
  box.answer = 1;
  DeleteOrphanRecords(grid, found, nullptr);
  // Record 1 is marked by now but was not among the IDs found, so it stays along with its locator.
  EXPECT_EQ(Open()->Scalar("SELECT group_concat(ID, ',') FROM (SELECT ID FROM Songs ORDER BY ID)").AsText(), "1,3,5");
  EXPECT_EQ(Open()->Scalar("SELECT group_concat(ID_SONG) FROM Locatori").AsText(), "1");
}

TEST_F(OrphanCheck, NewPathAndSearchRepointTheRecordsFound) {
  const OrphanRecords found = ScanOrphanRecords(grid);
  EXPECT_FALSE(SetNewPathForOrphans(grid, ""));
  EXPECT_EQ(Field(2, "File"), "/gone/old song.mid");

  std::filesystem::create_directories(songs.Path("deep/er"));
  // The walk meets the folder's own files, then deep, then deep/er: the last one holds and
  // every copy counts.
  songs.Write("old song.mid", "x");
  songs.Write("deep/old song.mid", "x");
  const std::string moved = songs.Write("deep/er/old song.mid", "x");
  songs.Write("deep/what.mid", "x");  // the wildcards of a stored name match nothing
  nuovoPercorsoSubDir(grid, found, songs.path(), {}, nullptr);
  EXPECT_EQ(box.calls.back().text, "3 files");
  EXPECT_EQ(Field(2, "File"), moved);
  EXPECT_EQ(Field(6, "File"), "/gone/wh?t*.mid");

  // The search changed File but left SEL alone, so records 2, 4 and 6 are still the marked ones
  // here.
  ASSERT_TRUE(SetNewPathForOrphans(grid, "/N"));
  EXPECT_EQ(Field(4, "File"), "/N/ab");
  EXPECT_EQ(Field(6, "File"), "/N/wh?t*.mid");
  EXPECT_EQ(Field(1, "File"), here) << "only the marked records";
  EXPECT_TRUE(std::filesystem::exists(moved)) << "no file moves";
}

}  // namespace
}  // namespace tb::dbw
