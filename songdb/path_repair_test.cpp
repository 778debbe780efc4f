/*
 * Checks the path tools at two levels. The plain tests feed texts to ReplaceInPath and NewSongPath
 * and need no database. The fixture tests run the grid tools on three stored records and compare
 * the resulting columns, choosing records through the selection list, the whole grid or the SEL
 * marks.
 */
#include "songdb/path_repair.h"

#include "songdb/database_grid.h"
#include "songdb/test_support.h"
#include "testing/temp_folder.h"

namespace tb::dbw {
namespace {

TEST(PathRepair, ReplaceIgnoresCaseAndKeepsTheRest) {
  EXPECT_EQ(ReplaceInPath("/MUSIC/Rock/a.mid", "/music", "/Songs"), "/Songs/Rock/a.mid");
  // Both spellings are replaced, while "x" and the file name between and after them are copied
  // unchanged.
  EXPECT_EQ(ReplaceInPath("/old/x/OLD/a.mid", "old", "new"), "/new/x/new/a.mid");
  EXPECT_EQ(ReplaceInPath("/old/a.mid", "", "new"), "/old/a.mid");
  EXPECT_EQ(ReplaceInPath("/aaa", "aa", "a"), "/aa");  // no overlapping second match
}

TEST(PathRepair, NewFolderKeepsSubFoldersOnlyWhereAsked) {
  struct Case {
    const char* file;
    const char* type;
    bool keep;
    const char* expected;
  };
  // The first two rows come from an import folder and get no suffix; the next two get one from the
  // MD5 of their folder path. The fifth already lies under _tmt_files_, so neither that level nor
  // a suffix is added twice. The last three drop sub-folders, where just the unpacked multitrack
  // song keeps its own.
  const Case cases[] = {
      {"/X/IMPORTED SONGS/Rock/a.mid", "MID", true, "/N/Rock/a.mid"},
      {"/X/Imported Songs/a.mid", "MID", true, "/N/a.mid"},
      {"/Music/Rock/a.mid", "MID", true, "/N/Rock_E0A7/a.mid"},
      {"/MT/Song1/main.mp3", "TMT", true, "/N/_tmt_files_/Song1_FBA0/main.mp3"},
      {"/X/_tmt_files_/Song1/main.mp3", "TMT", true, "/N/_tmt_files_/Song1/main.mp3"},
      {"/Music/Rock/a.mid", "MID", false, "/N/a.mid"},
      {"/MT/Song1/main.mp3", "TMT", false, "/N/Song1/main.mp3"},
      {"/MT/Song1/pack.tmt", "TMT", false, "/N/pack.tmt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NewSongPath(c.file, c.type, "/N", c.keep), c.expected) << c.file << " keep " << c.keep;
  }
}

// Records 1 and 2 start out marked and 3 does not, so a tool that goes by SEL can be told from one
// that goes by the list. Record 2 is a web link with a local Media file, which shows the fields
// being handled separately.
class PathRepairRecords : public testing::GridToolTest {
 protected:
  PathRepairRecords() {
    Open()->ExecuteScript(
        "INSERT INTO Songs (ID, SongList, Title, File, Type, Media, TextFile, SEL) VALUES "
        "(1, 1, 'One', '/OLD/a/old.mid', 'MID', '/old/m/v.mp4', '/T/words.txt', 1),"
        "(2, 1, 'Two', 'https://v/xyz', 'YTB', '/old/m/w.mp4', '', 1),"
        "(3, 1, 'Three', '/old/c.mid', 'MID', '/old/m/c.mp4', '/T/c.txt', 0);");
    grid.RefreshList("");
  }
  std::string Paths() {
    // Joining text with NULL gives NULL in SQL, and group_concat would drop that record, hence the
    // ifnull on the two fields that may be unset.
    return Open()->Scalar("SELECT group_concat(r, ';') FROM (SELECT File || '|' || ifnull(Media, '') || '|' || "
                          "ifnull(TextFile, '') AS r FROM Songs ORDER BY ID)").AsText();
  }
};

TEST_F(PathRepairRecords, ReplacementChangesOnlyTheFilePathOfTheListedRecords) {
  // Record 2 is marked but not listed, and 3 holds the old text but is not listed either; both
  // must stay as they are.
  grid.State().SelectionList = "1,";
  REPPERC_fromDB(grid, "/new", "/old");  // both the folder and the file name hold the old text
  EXPECT_EQ(Paths(),
            "/new/a/new.mid|/old/m/v.mp4|/T/words.txt;https://v/xyz|/old/m/w.mp4|;/old/c.mid|/old/m/c.mp4|/T/c.txt");
  EXPECT_TRUE(grid.State().SelectionList.empty());
  EXPECT_FALSE(grid.State().WholeGridSelected);

  grid.State().WholeGridSelected = true;
  // The whole grid is rewritten this time, yet just record 1 contains "/new", so the other two get
  // their old value back.
  REPPERC_fromDB(grid, "/x", "/new");
  EXPECT_EQ(Open()->Scalar("SELECT group_concat(File, ';') FROM (SELECT File FROM Songs ORDER BY ID)").AsText(),
            "/x/a/x.mid;https://v/xyz;/old/c.mid");
}

TEST_F(PathRepairRecords, NewFolderPointsTheMarkedRecordsAndShowOnlyChangesNothing) {
  grid.assoMultiselection("SEL");
  NEWPERC_fromDB(grid, "/N", true, "", "", false);
  EXPECT_TRUE(grid.State().SelectionFilterActive);
  EXPECT_EQ(Paths(), "/OLD/a/old.mid|/old/m/v.mp4|/T/words.txt;https://v/xyz|/old/m/w.mp4|;/old/c.mid|/old/m/c.mp4|/T/c.txt");

  // The show-only run left the filter on, so it is taken off and the marked records are selected
  // afresh before the real run.
  grid.State().SelectionFilterActive = false;
  grid.assoMultiselection("SEL");
  NEWPERC_fromDB(grid, "/N", false, "/M2", "/T2", false);
  // The web video link keeps its File; an empty TextFile stays empty; record 3 is not marked.
  EXPECT_EQ(Paths(), "/N/old.mid|/M2/v.mp4|/T2/words.txt;https://v/xyz|/M2/w.mp4|;/old/c.mid|/old/m/c.mp4|/T/c.txt");
}

TEST_F(PathRepairRecords, RescanMarksTheMissingFilesAndFindsThemByName) {
  tb::testing::TempFolder tree{"tb_rescan"};
  std::filesystem::create_directories(tree.Path("deep/er"));
  const std::string moved = tree.Write("deep/er/old.mid", "x");
  const std::string here = tree.Write("here.mid", "x");
  Open()->Execute("UPDATE Songs SET File = ?1 WHERE ID = 3", {dao::Value(here)});
  // Record 4 shares the lost file name of record 1 and starts out marked. If the search went
  // beyond the chosen records, it would be repointed too.
  Open()->Execute("INSERT INTO Songs (ID, SongList, Title, File, Type, SEL) VALUES (4, 1, 'Four', '/gone/old.mid', 'MID', 1)");
  grid.RefreshList("");
  const auto sel = [&] {
    return Open()->Scalar("SELECT group_concat(ID, ',') FROM (SELECT ID FROM Songs WHERE SEL = 1 ORDER BY ID)").AsText();
  };

  grid.State().SelectionList = "1,3,";
  RescanSelectedPaths(grid, kColFile, [&] { return tree.path(); }, {}, nullptr);
  // Record 4 is not chosen: unmarked and unchanged; record 3's file exists.
  EXPECT_EQ(Open()->Scalar("SELECT group_concat(File, ';') FROM (SELECT File FROM Songs ORDER BY ID)").AsText(),
            moved + ";https://v/xyz;" + here + ";/gone/old.mid");
  // Record 1 stays marked although its file has been found, since the search writes the path and
  // not SEL.
  EXPECT_EQ(sel(), "1");
  EXPECT_EQ(box.calls.back().text, "1 files");

  // A cancelled picker ends after the marks; an empty path is never missing.
  const size_t told = box.calls.size();
  grid.State().SelectionList = "1,2,3,";
  Open()->Execute("UPDATE Songs SET Media = '' WHERE ID = 1");
  RescanSelectedPaths(grid, kColMedia, [] { return std::string(); }, {}, nullptr);
  // The check now reads Media: record 1 has none, while the files of 2 and 3 do not exist.
  EXPECT_EQ(sel(), "2,3");
  // With no folder picked there is no search and so no message with a count.
  EXPECT_EQ(box.calls.size(), told);
}

}  // namespace
}  // namespace tb::dbw
