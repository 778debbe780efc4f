#include "songdb/split_merge_tools.h"

#include <map>
#include <utility>

#include "songdb/database_grid.h"
#include "songdb/test_support.h"

namespace tb::dbw {
namespace {

TEST(SplitMergeRules, SplitAndMergeByOrder) {
  struct Split {
    uint8_t order;
    std::string title, artist, newTitle, newArtist;
  } splits[] = {
      {0, "Blue Lake - Night Train", "x", "Night Train", "Blue Lake"},
      {1, "Blue Lake - Night Train", "x", "Blue Lake", "Night Train"},
      {0, "  No Dash  ", "x", "  No Dash  ", "x"},
      {1, "  No Dash  ", "x", "No Dash", "x"},
      {0, "", "x", "", "x"},
      {0, "Band - Song - Live", "", "Song - Live", "Band"},  // nothing after the second dash is lost
      {1, "Song-Band-Remix", "", "Song", "Band-Remix"},
      {0, "Élan - Über", "", "Über", "Élan"},
  };
  for (const Split& c : splits) {
    EXPECT_EQ(SplitTitleText(c.order, c.title, c.artist), std::make_pair(c.newTitle, c.newArtist))
        << int(c.order) << " " << c.title;
  }
  EXPECT_EQ(MergeTitleText(0, "Night Train", "Blue Lake"), "Blue Lake - Night Train");
  EXPECT_EQ(MergeTitleText(1, " Night Train ", " Blue Lake"), "Night Train - Blue Lake");
  EXPECT_EQ(MergeTitleText(0, " kept ", "  "), " kept ");
  const std::string merged = MergeTitleText(1, std::string(250, 'a'), "ééééé");
  EXPECT_EQ(QString::fromStdString(merged).size(), 255);
  EXPECT_EQ(merged, std::string(250, 'a') + " - éé") << "cut after the 255th character, not byte";
}

class SplitMergeTools : public testing::GridToolTest {
 protected:
  SplitMergeTools() {
    Open()->ExecuteScript(
        "INSERT INTO Songs (ID, Title, Interpreter, Author, File, Type, Media) VALUES "
        "(1, 'Blue Lake - Night Train', '', 'a', '/m/Old Tunes/first dance.kar', 'KAR', 'm1'),"
        "(2, 'Solo', 'Band', 'b', '/root.mid', 'MID', 'm2'),"
        "(3, 'Other - Song', '', 'c', '/m/Jazz/x.mid', 'MID', 'm3');");
    grid.RefreshList("");
  }
};

TEST_F(SplitMergeTools, SplitAndMergeWriteTheChosenRowsAfterYes) {
  MakeCurrent("1");
  box.answer = 2;
  SplitFields(grid, 0, nullptr);
  EXPECT_EQ(box.calls.back().text, "Split/Merge the fields in the database?");
  EXPECT_EQ(Field(1, "Title"), "Blue Lake - Night Train");

  box.answer = 1;
  SplitFields(grid, 0, nullptr);
  EXPECT_EQ(Field(1, "Title"), "Night Train");
  EXPECT_EQ(Field(1, "Interpreter"), "Blue Lake");
  EXPECT_EQ(Field(3, "Title"), "Other - Song") << "only the current row";
  EXPECT_TRUE(grid.State().SelectionList.empty()) << "the selection made from the current row goes again";

  grid.State().SelectionList = "1,2,";
  MergeFields(grid, 1, nullptr);
  EXPECT_EQ(Field(1, "Title"), "Night Train - Blue Lake");
  EXPECT_EQ(Field(2, "Title"), "Solo - Band");
  EXPECT_EQ(Field(2, "Interpreter"), "Band");
  EXPECT_EQ(grid.State().SelectionList, "1,2,") << "the user's selection stays";
}

// More rows than one statement takes: every record and every cell gets its own texts.
TEST_F(SplitMergeTools, SplitAndMergeOfAWholePageReachEveryRecordAndCell) {
  Open()->ExecuteScript(
      "WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 1209) "
      "INSERT INTO Songs (ID, Title, Interpreter, File, Type) "
      "SELECT i, 'Band ' || i || ' - Song ' || i, '', '/m/' || i || '.mid', 'MID' FROM n;");
  grid.RefreshList("");
  ASSERT_EQ(grid.Model().Rows(), 1204);
  box.answer = 1;
  grid.State().WholeGridSelected = true;
  SplitFields(grid, 0, nullptr);
  EXPECT_EQ(Open()->Scalar("SELECT count(*) FROM Songs WHERE ID >= 10 AND Title = 'Song ' || ID AND "
                           "Interpreter = 'Band ' || ID").AsLong(), 1200);
  EXPECT_EQ(Field(2, "Interpreter"), "Band") << "a title without a dash keeps its artist";
  std::map<std::string, std::pair<std::string, std::string>> records;
  Open()->ForEachRow("SELECT ID, Title, Interpreter FROM Songs", {}, [&](const dao::RowView& row) {
    records[std::string(row.Text(0))] = {std::string(row.Text(1)), std::string(row.Text(2))};
    return true;
  });
  for (int r = 1; r < grid.Model().Rows(); ++r) {
    const std::string id = grid.Model().TextMatrix(r, kColId);
    ASSERT_EQ(std::make_pair(grid.Model().TextMatrix(r, kColTitle), grid.Model().TextMatrix(r, kColArtist)), records[id])
        << id;
  }
  EXPECT_FALSE(grid.State().WholeGridSelected);

  grid.State().WholeGridSelected = true;
  MergeFields(grid, 1, nullptr);
  EXPECT_EQ(Open()->Scalar("SELECT count(*) FROM Songs WHERE ID >= 10 AND Title = 'Song ' || ID || ' - Band ' || ID")
                .AsLong(), 1200);
  EXPECT_EQ(grid.Model().TextMatrix(grid.Model().Rows() - 1, kColTitle),
            Field(std::stoll(grid.Model().TextMatrix(grid.Model().Rows() - 1, kColId)), "Title"));
}

TEST_F(SplitMergeTools, TheSelMarkerChoosesTheMarkedRecords) {
  Open()->Execute("UPDATE Songs SET SEL = (ID = 3)");
  grid.State().SelectionList = "SEL";
  box.answer = 1;
  SplitFields(grid, 1, nullptr);
  EXPECT_EQ(Field(3, "Interpreter"), "Song");
  EXPECT_EQ(Field(1, "Title"), "Blue Lake - Night Train");
}

TEST_F(SplitMergeTools, SetOneFieldWritesEveryChosenRecordBoundOrNothing) {
  MakeCurrent("1");
  EXPECT_FALSE(MultiAggiornaCampo(grid, "x", "AUTHOR", nullptr)) << "never the current row alone";
  EXPECT_EQ(Field(1, "Author"), "a");

  grid.State().SelectionList = "1,3,";
  EXPECT_FALSE(MultiAggiornaCampo(grid, "x", "Author; DROP TABLE Songs", nullptr));
  EXPECT_EQ(Field(1, "Author"), "a");

  grid.State().SelectionList = "1,3,";
  ASSERT_TRUE(MultiAggiornaCampo(grid, "O'Brien", "AUTHOR", nullptr));
  EXPECT_EQ(Field(1, "Author"), "O'Brien");
  EXPECT_EQ(Field(3, "Author"), "O'Brien");
  EXPECT_EQ(Field(2, "Author"), "b");
  EXPECT_TRUE(grid.State().SelectionList.empty());

  // The whole query reaches the records of pages not shown: the grid holds only ID 1 here.
  grid.State().WholeGridSelected = true;
  std::vector<DatabaseGridModel::RowTexts> page(1);
  page[0][kColId] = "1";
  grid.Model().SetPage(0, page);
  ASSERT_EQ(grid.Model().Rows(), 2);
  ASSERT_TRUE(MultiAggiornaCampo(grid, "", "MEDIA", nullptr));
  EXPECT_EQ(Open()->Scalar("SELECT count(*) FROM Songs WHERE Media = ''").AsLong(), 3);
  EXPECT_FALSE(grid.State().WholeGridSelected);

  grid.State().SelectionList = "2,";
  ASSERT_TRUE(MultiAggiornaCampo(grid, std::string(300, 'z'), "EXTRA3", nullptr));
  EXPECT_EQ(Field(2, "Extra3"), std::string(255, 'z'));
}

TEST_F(SplitMergeTools, FolderNamesBecomeAuthorOrArtist) {
  box.answer = 1;
  grid.State().WholeGridSelected = true;
  getFolderInfo(grid, 0, nullptr);
  EXPECT_EQ(Field(1, "Author"), "Old Tunes");
  EXPECT_EQ(Field(2, "Author"), "") << "a file with no folder above it";
  EXPECT_EQ(Field(3, "Author"), "Jazz");
  EXPECT_FALSE(grid.State().WholeGridSelected);

  grid.State().SelectionList = "3,";
  getFolderInfo(grid, 1, nullptr);
  EXPECT_EQ(Field(3, "Interpreter"), "Jazz");
  EXPECT_EQ(Field(1, "Interpreter"), "");
  EXPECT_TRUE(grid.State().SelectionList.empty());

  box.answer = 2;
  grid.State().SelectionList = "1,";
  getFolderInfo(grid, 1, nullptr);
  EXPECT_EQ(Field(1, "Interpreter"), "");
}

}  // namespace
}  // namespace tb::dbw
