/*
 * Tests the duplicate query and the run that marks and deletes repeats, on five songs: records 1,
 * 2 and 4 share one path once case and accents are folded, while 3 and 5 share only a title. The
 * fixture inserts these rows for each test and scripts the answers of the message box. The outcome
 * is read back from the Songs and Locatori tables and from the boxes that were shown.
 */
#include "songdb/duplicate_finder.h"

#include <deque>

#include "core/http_requests.h"
#include "songdb/database_grid.h"
#include "songdb/test_support.h"

namespace tb::dbw {
namespace {

class DuplicateFinder : public testing::GridToolTest {
 protected:
  DuplicateFinder() {
    Open()->ExecuteScript(
        "INSERT INTO Songs (ID, SongList, Title, File, Type) VALUES "
        "(1, 2, 'Été', '/m/Été.mid', 'MID'), (2, 1, 'ETE', '/M/ete.MID', 'MID'),"
        "(3, 1, 'Alone', '/m/alone.mid', 'MID'), (4, 3, 'été', '/M/ÉTÉ.mid', 'MID'),"
        "(5, 1, 'Alone', '/n/other.mid', 'MID');"
        "INSERT INTO Locatori (ID_SONG) VALUES (1), (2), (4);");
  }
  // Row 0 holds no record, so reading starts at row 1 and gives the IDs in the order shown.
  std::vector<std::string> Shown() {
    std::vector<std::string> ids;
    for (int r = 1; r < grid.Model().Rows(); ++r) ids.push_back(grid.Model().TextMatrix(r, kColId));
    return ids;
  }
  std::string Left() {
    // The inner query sorts the IDs before they are joined, so the result compares as one text
    // such as "1,3,5".
    return Open()->Scalar("SELECT group_concat(ID, ',') FROM (SELECT ID FROM Songs ORDER BY ID)").AsText();
  }
  // Answers the boxes in turn, the last one for any further box.
  void Answers(std::deque<int> answers) {
    // The lambda keeps its own copy of the answers and is mutable so that each box can use one up.
    // The list given must hold at least one answer, since front() is read before the size is
    // tested.
    box.during = [this, answers]() mutable {
      box.answer = answers.front();
      if (answers.size() > 1) answers.pop_front();
    };
  }
};

TEST_F(DuplicateFinder, QueriesFoldCaseAndAccentsAndTakeOnlyOfferedCaptions) {
  // Records 2, 1 and 4 lie in lists 1, 2 and 3, so the expected order differs from that of the IDs
  // and shows the priority at work.
  EXPECT_EQ(Check_Duplicati(grid, {"File", "Songlist", 0}), 3);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"2", "1", "4"})) << "folded paths, the lowest list first";
  EXPECT_EQ(Check_Duplicati(grid, {"File", "Songlist desc", 0}), 3);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"4", "1", "2"}));
  EXPECT_EQ(Check_Duplicati(grid, {"Title", "ID", 0}), 5);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"3", "5", "1", "2", "4"}));
  EXPECT_EQ(Check_Duplicati(grid, {"File", "ID", 1}), 0) << "list 1 holds each file once";
  // List 1 holds records 2, 3 and 5, of which only 3 and 5 share a title.
  EXPECT_EQ(Check_Duplicati(grid, {"Title", "ID", 1}), 2);
  // An offered caption with more text after it must give no query at all, not the query of the
  // word it starts with.
  EXPECT_FALSE(DuplicateQuery({"File; DROP TABLE Songs", "ID", 0}));
  EXPECT_FALSE(DuplicateQuery({"File", "ID; DELETE FROM Songs", 0}));
  EXPECT_FALSE(DuplicateQuery({"File", "ID", 41}));
}

TEST_F(DuplicateFinder, AutomaticRunDeletesTheRepeatsAfterTheLastYesOnly) {
  box.answer = 2;
  // The count is that of the records marked, so it is 2 even though the No leaves all five in
  // place.
  EXPECT_EQ(Operation_Duplicati(grid, {"File", "Songlist", 0}, 0, true, {}, nullptr), 2);
  EXPECT_EQ(box.calls.back().text, "Are you sure you want to delete the selected songs from the database?");
  EXPECT_EQ(Left(), "1,2,3,4,5");
  EXPECT_EQ(Open()->Scalar("SELECT count(*) FROM Songs WHERE SEL = 1").AsLong(), 0);

  // The grid shows something else since: the run takes the query's records again.
  grid.RefreshList("");
  box.answer = 1;
  EXPECT_EQ(Operation_Duplicati(grid, {"File", "Songlist", 0}, 0, true, {}, nullptr), 2);
  EXPECT_EQ(Left(), "2,3,5") << "the record of the lowest list kept";
  // The Locatori rows of the deleted songs 1 and 4 go with them.
  EXPECT_EQ(Open()->Scalar("SELECT group_concat(ID_SONG) FROM Locatori").AsText(), "2");
  EXPECT_EQ(Open()->Scalar("SELECT count(*) FROM Songs WHERE SEL = 1").AsLong(), 0);
}

TEST_F(DuplicateFinder, CriteriaAndTheCaseByCaseWalk) {
  // Equal titles with other file names are no repeats by title and file name.
  box.answer = 1;
  EXPECT_EQ(Operation_Duplicati(grid, {"Title", "ID", 0}, 1, true, {}, nullptr), 2);
  EXPECT_EQ(Left(), "1,3,5") << "only 2 and 4 repeat the folded title and file name of 1";

  // Case by case: yes to the first repeat, cancel at the second; the yes still goes.
  Open()->Execute("INSERT INTO Songs (ID, SongList, Title, File, Type) VALUES (6, 1, 'alone', '/z/x.mid', 'MID')");
  Answers({1, 3, 1});
  // The walk meets 3, 5 and 6 as one title group: yes marks 5, cancel at 6 ends the walk, and the
  // last yes confirms the deletion. That makes three boxes, so the first question is the third
  // from the end.
  EXPECT_EQ(Operation_Duplicati(grid, {"Title", "ID", 0}, 2, false, {}, nullptr), 1);
  EXPECT_EQ(box.calls[box.calls.size() - 3].text, "Delete element ID = '5 from the database?");
  EXPECT_EQ(Left(), "1,3,6");
}

TEST_F(DuplicateFinder, AStopDuringTheWalkDeletesNothing) {
  box.answer = 1;
  EXPECT_EQ(Operation_Duplicati(grid, {"File", "ID", 0}, 0, true, [] { StopRequested = true; }, nullptr), 1);
  EXPECT_EQ(Left(), "1,2,3,4,5");
  EXPECT_TRUE(box.calls.empty());
  EXPECT_EQ(Open()->Scalar("SELECT count(*) FROM Songs WHERE SEL = 1").AsLong(), 0);
  // The flag outlives the test, so leaving it set would stop the walks of later tests.
  StopRequested = false;
}

}  // namespace
}  // namespace tb::dbw
