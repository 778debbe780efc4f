/*
 * Drives MediaGridModel without a view: rows are added or filled, then read back with Text, RowAt
 * and the counts. Most row numbers here are grid rows with the header at 0; only calls through
 * index() use model rows, one lower. Several tests chain steps on one grid, so each expectation
 * depends on the steps above it.
 */
#include "songs/media_grid_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "songs/media_saved_edits.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

TEST(MediaGrid, KindLettersAndKeyNumbers) {
  for (auto [ext, kind] : std::initializer_list<std::pair<const char*, const char*>>{
           {"mid", "M"}, {"MIDI", "M"}, {"Kar", "M"}, {"mp3", "A"}, {"TMT", "A"}, {"rtf", "T"},
           {"pdf", "P"}, {"Mpg", "V"}, {"wmv", "V"}, {"gif", "I"}, {"doc", ""}, {"", ""}}) {
    EXPECT_EQ(KindLetter(ext), kind) << ext;
  }
  // Halves go to the even neighbour, so 7.5 gives 8 and 2.5 gives 2. Text after the number is
  // ignored, and text before it leaves no number at all.
  for (auto [text, value] : std::initializer_list<std::pair<const char*, int>>{
           {"-3", -3}, {"7.5", 8}, {"2.5", 2}, {" 4x", 4}, {"x4", 0}, {"", 0}, {"+1", 1}, {"-0.5", 0}}) {
    EXPECT_EQ(WholeNumberOf(text), value) << text;
  }
}

TEST(MediaGrid, TypeBoxesMakeThePatternAndComeBackFromIt) {
  TypeBoxes boxes{};
  EXPECT_EQ(JoinTypePatterns(boxes).mediapatt, "");
  EXPECT_EQ(JoinTypePatterns(boxes).TypePattern, "NONSELNIENT");
  // The first two boxes and the last one, MID, KAR and TMT, so both ends of the tables are
  // covered.
  boxes[0] = boxes[1] = boxes[16] = true;
  const TypePatterns p = JoinTypePatterns(boxes);
  EXPECT_EQ(p.mediapatt, "*.mid;*.midi;*.kar;*.tmt;");
  EXPECT_EQ(p.TypePattern, "*.mid;*.midi;*.kar;*.tmt");
  EXPECT_EQ(RestoreTypeFilters(p.mediapatt), boxes);
  // The pieces come back in box order, not in the order given: "*.mp4" moves behind "*.avi", and
  // "*.midi" joins its "*.mid".
  const TypeBoxes defaults = RestoreTypeFilters("*.mid;*.kar;*.mp3;*.wav;*.mp4;*.avi;");
  EXPECT_EQ(JoinTypePatterns(defaults).mediapatt, "*.mid;*.midi;*.kar;*.mp3;*.wav;*.avi;*.mp4;");
  EXPECT_FALSE(RestoreTypeFilters("*.MID;")[0]);  // case counts here
}

TEST(MediaGrid, RowsWrittenInPlaceGrowInBlocksUntilCut) {
  MediaGridModel grid;
  for (int r : {1, 2, 3}) grid.AddRow("f" + std::to_string(r) + ".mid", "/m/f" + std::to_string(r) + ".mid", "mid", false, r);
  // From 2 rows, row 1 needs 1001 and the grid grows to 1002; row 2 needs 1002 and fits; row 3
  // needs 1003 and a second block makes 2002.
  EXPECT_EQ(grid.Rows(), 2002);
  grid.SetDataRows(3);
  ASSERT_EQ(grid.Rows(), 4);
  EXPECT_EQ(grid.RowAt(3), (MediaGridModel::Row{"M", "f3.mid", "0", "", "/m/f3.mid", "", ""}));

  // Appended rows land after the listed ones and leave no blank row behind.
  MediaGridModel live;
  live.AddRow("a.mp3", "/m/a.mp3", "mp3", true, 0);
  live.AddRow("b.kar", "/m/b.kar", "kar", true, 0);
  ASSERT_EQ(live.Rows(), 3);
  EXPECT_EQ(live.Text(1, 4), "/m/a.mp3");
  EXPECT_EQ(live.Text(2, 0), "M");
}

TEST(MediaGrid, FoundFilesFillTheRowsAfterTheLiveOnes) {
  struct Case {
    int listed;
    int rows;
    const char* row1;
  };
  // Two found paths make 4 rows each time: header, two paths and the spare. One listed row is
  // overwritten by the first path, while with two or three row 1 stays "live".
  for (const Case& c : {Case{0, 4, "/m/one.mid"}, Case{1, 4, "/m/one.mid"}, Case{2, 4, "live"}, Case{3, 4, "live"}}) {
    MediaGridModel grid;
    for (int i = 1; i <= c.listed; ++i) grid.AddRow("live", "live", "", true, 0);
    std::vector<std::string> found{"", "/m/one.mid", "/m/two.MP3"};
    grid.FillRowsFromList(found, c.listed);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(grid.Rows(), c.rows) << c.listed;
    EXPECT_EQ(grid.Text(1, 4), c.row1) << c.listed;
  }
  MediaGridModel grid;
  // Only the unused element 0, so there is no path and the grid is cut to header and one data row.
  std::vector<std::string> found{""};
  grid.FillRowsFromList(found, 0);
  EXPECT_EQ(grid.Rows(), 2);
  std::vector<std::string> two{"", "/m/one.mid", "/m/Two.MP3"};
  grid.FillRowsFromList(two, 0);
  // The kind ignores the case of "MP3", while name and path keep theirs.
  EXPECT_EQ(grid.RowAt(2), (MediaGridModel::Row{"A", "Two.MP3", "0", "", "/m/Two.MP3", "", ""}));
}

TEST(MediaGrid, SavedEditsReachTheirRowsOnly) {
  testing::TempFolder dir;
  SavedEditsTable edits(dir.Path("s.tmsvs"));
  // The tail is 75 characters, so "/a" and "/b" in front of it lie outside the last 64, and only a
  // key that covers more than those can tell the two files apart.
  const std::string tail = "/" + std::string(70, 'y') + ".mid";
  edits.StoreSavedEdit("/a" + tail, 5, "  first ");
  edits.StoreSavedEdit("/m/b.kar", -2, "");
  MediaGridModel grid;
  // The last two paths differ only in case, and the record of "/m/b.kar" must not reach
  // "/m/B.kar".
  std::vector<std::string> found{"", "/a" + tail, "/b" + tail, "/m/b.kar", "/m/B.kar"};
  grid.FillRowsFromList(found, 0);
  grid.ApplySavedEdits(edits);
  EXPECT_EQ(grid.Text(1, 2), "5");
  EXPECT_EQ(grid.Text(1, 3), "first");
  EXPECT_EQ(grid.Text(2, 2), "0");  // same last 64 characters, another file
  EXPECT_EQ(grid.Text(3, 2), "-2");
  EXPECT_EQ(grid.Text(4, 2), "0");
}

TEST(MediaGrid, SortTrimRemoveMoveAndMarks) {
  MediaGridModel grid;
  std::vector<std::string> found{"", "/m/b.mid", "/m/C.mid", "/m/a.mid"};
  grid.FillRowsFromList(found, 0);
  ASSERT_EQ(grid.Rows(), 5);  // the blank row a fill leaves for the finishing trim
  grid.TrimTrailingRow();
  grid.SetMarked(3, true);
  // The rows b, C, a become C, a, b, so the marked a.mid goes from row 3 to row 2.
  grid.SortRows(1, true);
  EXPECT_EQ(grid.Text(1, 1), "C.mid");  // case-sensitive: capitals first
  EXPECT_EQ(grid.Text(2, 1), "a.mid");
  EXPECT_TRUE(grid.Marked(2));  // the mark travels with its row
  EXPECT_EQ(grid.CountMarkedRows(), 1);
  // Row 0 would be the target, and the header takes no part in moves.
  EXPECT_FALSE(grid.MoveRow(1, -1));
  EXPECT_TRUE(grid.MoveRow(1, 1));
  EXPECT_EQ(grid.Text(1, 1), "a.mid");
  EXPECT_TRUE(grid.Marked(1));
  grid.MarkAllRows(true);
  EXPECT_EQ(grid.CountMarkedRows(), 3);
  grid.RemoveRow(1);
  grid.RemoveRow(1);
  EXPECT_EQ(grid.CountMarkedRows(), 1);
  grid.RemoveRow(1);  // the last data row stays, blank
  EXPECT_EQ(grid.Rows(), 2);
  EXPECT_EQ(grid.RowAt(1), MediaGridModel::Row{});
  EXPECT_FALSE(grid.Marked(1));

  grid.SetRows(4);
  grid.SetText(1, 4, "/m/x.mid");
  grid.SetText(2, 4, "/m/y.mid");
  grid.TrimTrailingRow();
  // The first call drops blank row 3; now row 2 is last and has a path, so the second call changes
  // nothing.
  grid.TrimTrailingRow();  // only the last row goes, and only once per call
  EXPECT_EQ(grid.Rows(), 3);
}

TEST(MediaGrid, ViewsSeeNothingWhileRedrawIsOff) {
  MediaGridModel grid;
  // The spy is attached after construction, so the reset made by the constructor is not counted.
  QSignalSpy resets(&grid, &QAbstractItemModel::modelReset);
  grid.SetRedraw(false);
  for (int r = 1; r <= 100; ++r) grid.AddRow("f.mid", "/m/f.mid", "mid", false, r);
  // The in-place writes left the grid at 2002 rows; this cuts it to the header and 100 data rows.
  grid.SetDataRows(100);
  EXPECT_EQ(resets.count(), 0);
  grid.SetRedraw(true);
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(grid.rowCount(), 100);
  // Model row 99 is grid row 100, the last one written.
  EXPECT_EQ(grid.data(grid.index(99, 1), Qt::DisplayRole).toString(), "f.mid");
}

}  // namespace
}  // namespace tb
