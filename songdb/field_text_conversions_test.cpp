/*
 * Checks the conversions text by text from a table, then the whole tool on three songs by way of
 * the grid, the message box and the database. The table pins what each mode changes and which
 * columns it leaves alone; the second part pins which records are written and what becomes of the
 * selection.
 */
#include "songdb/field_text_conversions.h"

#include "songdb/database_grid.h"
#include "songdb/database_window_options.h"
#include "songdb/test_support.h"

namespace tb::dbw {
namespace {

TEST(FieldTextConversions, EachModeOnItsColumns) {
  const std::string long200(200, 'x');
  struct Case {
    uint8_t mode;
    int column;
    std::string text, expected;
  } cases[] = {
      {0, kColTitle, "été à Paris", "ÉTÉ À PARIS"},
      {0, kColFile, "/a/b.mid", "/a/b.mid"},
      {1, kColArtist, "hELLO wORLD", "Hello world"},
      {1, kColTitle, "élan VITAL", "Élan vital"},
      {1, kColTitle, " hELLO", " hello"},
      {1, kColTitle, long200, "X" + std::string(199, 'x')},  // nothing the field holds is cut
      {2, kColTitle, "a_b__c", "a b  c"},
      {2, kColArtist, "a_b", "a_b"},
      {3, kColTitle, "a b", "a_b"},
      {4, kColTitle, "a-b", "a_b"},
      {5, kColTitle, "a-b", "a b"},
      {6, kColTitle, "  a b \t ", "a b \t"},
      {7, kColArtist, "  Band  ", "Band"},
      {7, kColTitle, "  Song  ", "  Song  "},
      {8, kColAuthor, " Writer ", "Writer"},
      {9, kColTitle, "  --My Song!!", "My Song"},
      {9, kColArtist, "éBandè", "Bandè"},
      {10, kColTitle, "a_b", "a_b"},
  };
  for (const Case& c : cases) {
    // All cases share this one check, so the message names the one that failed. The mode is cast
    // because a uint8_t would be printed as a character.
    EXPECT_EQ(ConvertFieldText(c.mode, c.column, c.text), c.expected) << int(c.mode) << " " << c.text;
  }
}

class TitleTools : public testing::GridToolTest {
 protected:
  TitleTools() {
    Open()->ExecuteScript(
        "INSERT INTO Songs (ID, Title, Interpreter, Author, File, Type) VALUES "
        "(1, '  --èra!!', ' ü band ', 'x', '/s/one.mid', 'MID'), (2, 'a@b@c', 'b', 'c', '/m.v/Real Name.mid', 'MID'),"
        "(3, 'keep', 'keep', 'keep', '/s/k.mid', 'MID');");
    // The tool works on the rows of the page shown, so the new records must be listed before it
    // runs.
    grid.RefreshList("");
  }
};

TEST_F(TitleTools, TheChosenRowsAreWrittenBackAndJunkTitlesTakeTheFileName) {
  // Answer 2 is the No: the texts must stay as they are.
  box.answer = 2;
  grid.State().SelectionList = "1,";
  TitleToUppercase(grid, 0, nullptr);
  EXPECT_EQ(box.calls.back().text, "Convert the cell(s)-text of the selected Songs (s)?");
  EXPECT_EQ(Field(1, "Author"), "x");
  EXPECT_TRUE(grid.State().SelectionList.empty()) << "No clears the marks too";

  box.answer = 1;
  grid.State().SelectionList = "1,2,";
  // Record 2's title counts as junk and gives way to its file's name, while record 1 keeps its own
  // title without the dashes and exclamation marks. Record 3 is not in the list and must not
  // change.
  TitleToUppercase(grid, 9, nullptr);
  EXPECT_EQ(Field(1, "Title"), "èra");
  EXPECT_EQ(Field(1, "Interpreter"), "band");
  EXPECT_EQ(Field(2, "Title"), "Real Name") << "the file's name, its folder's dots no matter";
  EXPECT_EQ(Field(3, "Title"), "keep");

  // The list is empty by now, so the flag alone must bring in record 3, which the earlier runs
  // left out.
  grid.State().WholeGridSelected = true;
  TitleToUppercase(grid, 0, nullptr);
  EXPECT_EQ(Field(1, "Title"), "ÈRA");
  EXPECT_EQ(Field(3, "Author"), "KEEP");
  EXPECT_FALSE(grid.State().WholeGridSelected);
}

}  // namespace
}  // namespace tb::dbw
