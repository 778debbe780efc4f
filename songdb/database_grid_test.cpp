/*
 * Checks the song grid against a working copy of the database that holds seven known songs, and
 * checks the grid's model once by itself. A test sets filters, selection or sort options, calls an
 * operation such as RefreshList or Search, and then compares the model's cells with the expected
 * IDs or texts. What the grid writes is read back from the file with SQL, so that a cell and its
 * stored field are judged separately. Filters and selection belong to the grid, while sort options
 * come from DbWindowOptions(), and both stay in force from one refresh to the next within a test.
 * Messages to the user are counted in box.calls.
 */
#include "songdb/database_grid.h"

#include <memory>
#include <utility>
#include <vector>

#include "platform/dao/test_support.h"
#include "songdb/database_window_options.h"
#include "songdb/sqlite3_readback.h"
#include "songdb/test_support.h"

namespace tb::dbw {
namespace {

using testing::Sqlite3;

// The seven songs differ where a filter could go wrong: IDs 12 and 112 share digits, lists 1 and
// 10 share a digit, one song is in list 0, and Karaoke occurs as NULL, as empty text and as a
// lower-case k. Ordine runs against the ID order, so sorting by one cannot pass for sorting by the
// other.
class GridTest : public testing::SongDbTest {
 protected:
  // The grid member is already built on Data1 when this body runs; the file name only has to be in
  // place before the first RefreshList. Names 41 to 50 stay empty.
  GridTest() {
    std::string name;
    dbw::DBOpzioniDefault(name);
    for (int n = 0; n <= 40; ++n) names[size_t(n)] = "List " + std::to_string(n);
    DbControls().Data1.DatabaseName = Working();
    grid.SetSongListNames(&names);
    // ID, list, title, artist, type, karaoke, genre
    Open()->ExecuteScript(
        "INSERT INTO Songs (ID, SongList, Title, Interpreter, Author, Type, Karaoke, Extra3, File, Tempo, TempoP, "
        "Transpose, Volume, Ordine, ChOff) VALUES "
        "(1, 1, 'My Way', 'Sinatra', 'Anka', 'MID', 'K,F', 'swing', '/s/my way.mid', 96, 96, 0, 100, 5, ''),"
        "(2, 1, 'Été indien', 'Dassin', 'Losito', 'MP3', 'K', 'pop', '/s/ete.mp3', 120, 100, 0, 100, 4, NULL),"
        "(3, 2, 'O''Brien blues', 'OBrien', NULL, 'KAR', '', 'blues', '/s/obrien.kar', 120, 120, 2, 90, 3, '2,10'),"
        "(4, 2, '100% love', 'Amor', 'X', 'TMT', NULL, 'rock', '/s/love.tmt', 0, 0, 0, 100, 2, NULL),"
        "(5, 3, 'Clip', 'Tuber', 'Y', 'YTB', 'F', 'video', 'https://youtu.be/abc', 0, 0, 0, 100, 1, NULL),"
        "(12, 0, 'Lonely list zero', 'Zed', 'Z', 'TXT', 'k', 'text', '/s/z.txt', 0, 0, 0, 100, 0, NULL),"
        "(112, 10, 'Booked', 'Anyone', 'Z', 'PDF', '', 'pdf', '/s/b.pdf', 0, 0, 0, 100, 0, NULL);"
        "INSERT INTO Locatori (ID_SONG) VALUES (1);");
  }
  // Reads the page shown, not the whole query. Row 0 is the header and Rows() counts it, so an
  // empty page gives an empty vector.
  std::vector<std::string> Column(int col) {
    std::vector<std::string> v;
    for (int r = 1; r < grid.Model().Rows(); ++r) v.push_back(grid.Model().TextMatrix(r, col));
    return v;
  }
  using Ids = std::vector<std::string>;
  // Declared before grid and therefore destroyed after it: the grid is handed the address of this
  // array and takes list names from it for its cells.
  std::array<std::string, 51> names;
  DatabaseGrid grid{DbControls().Data1};
};

// Works on BuildFilterWhere alone, without a query. The text is compared exactly, including the
// case of WHERE, and the number of parameters must equal the number of question marks.
TEST_F(GridTest, WhereTextOfEachFilter) {
  struct Case {
    std::string selection;
    int16_t mode;
    SearchCondition search;
    GridFilters filters;
    const char* where;
    size_t params;
  };
  // A lone comma counts as no selection. Selected IDs go through temp.GridSelection and so add no
  // parameter. Mode -1 turns the selection round: IN becomes NOT IN, and SEL = 1 becomes
  // IFNULL(SEL, 0) = 0, so that a NULL flag counts as not selected. Type filter 3 stands for two
  // types, which with the list makes three parameters; the last case has one for the search and
  // three for the lists 0, 1 and 5.
  const Case cases[] = {
      {"", 0, {}, {}, "", 0},
      {",", 0, {}, {}, "", 0},
      {"", 0, {"Title", "love", false}, {}, " WHERE (Title LIKE ? ESCAPE '\\')", 1},
      {"", 0, {}, {3, 3, false}, " where SongList = ? AND Type IN(?,?)", 3},
      {"", 0, {}, {10, 0, false}, " where SongList = ?", 1},
      {"12,40,7,", 0, {}, {}, " where ID IN(SELECT ID FROM temp.GridSelection)", 0},
      {"12,", -1, {"Title", "a", false}, {}, " where (Title LIKE ? ESCAPE '\\') AND ID NOT IN(SELECT ID FROM temp.GridSelection)", 1},
      {"SEL", 0, {}, {}, " where SEL = 1", 0},
      {"SEL", -1, {}, {0, 6, false}, " where Type = ? AND IFNULL(SEL, 0) = 0", 1},
      {"", 0, {"Title", "love", false}, {0, 0, true}, " where (Title LIKE ? ESCAPE '\\') AND SongList IN(?,?,?)", 4},
  };
  // ListFilterSet is filled for every case, which shows that it is ignored unless the third filter
  // member is true.
  for (const Case& c : cases) {
    DatabaseWindowState s;
    s.SelectionList = c.selection;
    s.SelectionFilterMode = c.mode;
    s.Search = c.search;
    s.ListFilterSet = "0,1,5";
    const SqlQuery q = BuildFilterWhere(s, c.filters);
    EXPECT_EQ(q.text, c.where) << c.selection;
    EXPECT_EQ(q.params.size(), c.params) << c.where;
  }
  // The apostrophe is dropped, the star becomes the wildcard %, and the typed _ and % get a
  // backslash to stay literal, which is why the conditions say ESCAPE. The outer % pair makes it
  // match anywhere in the field.
  EXPECT_EQ(SearchPattern("O'Br*n_5%"), "%OBr%n\\_5\\%%");
  // The order of this list is the numbering of the grid's columns and of SortColumn: Title is 3,
  // Interpreter 4, Ordine 17. SEL is the nineteenth item and has no grid column. Moving an item
  // would shift what a stored sort column means.
  EXPECT_EQ(SongGridSelectList(),
            "ID,Songlist,Title,Interpreter as Artist,Author,Extra3 as Genre_Notes,File,Type,Karaoke as Info,Tempo,"
            "ChOff,TempoP,Transpose,Volume,Media,TextFile,Ordine as Custom_Order,Extra1 as Key,SEL");
}

TEST_F(GridTest, FiltersAndSortsGiveTheRowsAndOrder) {
  DatabaseWindowOptions& o = DbWindowOptions();
  grid.RefreshList("");
  EXPECT_EQ(Column(kColId), (Ids{"1", "2", "3", "4", "5", "12", "112"}));
  EXPECT_EQ(grid.Model().TextMatrix(1, kColSonglist), "1 - List 1");
  EXPECT_EQ(grid.Model().TextMatrix(6, kColSonglist), "0 - List 0");
  EXPECT_EQ(grid.Model().TextMatrix(1, kColOrder), "5");
  // The insert gives no Extra1, and the key cell then shows a dash.
  EXPECT_EQ(grid.Model().TextMatrix(1, kColKey), "-");

  grid.Filters() = {2, 0, false};
  grid.RefreshList("");
  EXPECT_EQ(Column(kColId), (Ids{"3", "4"}));
  // Filter 3 takes both MID and KAR, hence songs 1 and 3.
  grid.Filters() = {0, 3, false};  // MIDI sequences
  grid.RefreshList("");
  EXPECT_EQ(Column(kColId), (Ids{"1", "3"}));
  grid.Filters() = {0, 6, false};
  grid.RefreshList("");
  EXPECT_EQ(Column(kColId), (Ids{"4"}));
  grid.Filters() = {0, 27, false};
  grid.RefreshList("");
  EXPECT_EQ(Column(kColId), (Ids{"5"}));
  // List 10 must not bring in songs of list 1, as a comparison by text part would.
  grid.Filters() = {10, 0, false};
  grid.RefreshList("");
  EXPECT_EQ(Column(kColId), (Ids{"112"}));
  // Inside the set, 0 means list 0 itself and finds song 12; as the first filter member it means
  // no filter by list.
  grid.State().ListFilterSet = "0,3";
  grid.Filters() = {0, 0, true};
  grid.RefreshList("");
  EXPECT_EQ(Column(kColId), (Ids{"5", "12"}));

  grid.Filters() = {};
  o.SortColumn = 4;  // Artist sorts by Interpreter
  grid.RefreshList("");
  EXPECT_EQ(Column(kColArtist), (Ids{"Amor", "Anyone", "Dassin", "OBrien", "Sinatra", "Tuber", "Zed"}));
  o.SortColumn = 3;  // folding: Été sorts as Ete
  std::string first = "Title", second, dir = " Desc";
  // Descending by title puts O'Brien first. Without folding, the capital É would sort after every
  // ASCII letter and song 2 would lead.
  grid.ordinaDB(first, second, dir);
  EXPECT_TRUE(o.SortDescending);
  EXPECT_EQ(Column(kColId), (Ids{"3", "1", "12", "2", "5", "112", "4"}));
  // The second key goes before the title: list 0 gives 12, list 1 gives 2 and 1 (Été, My Way),
  // list 2 gives 4 and 3, then come lists 3 and 10.
  second = "Songlist";
  dir = "";
  grid.ordinaDB(first, second, dir);
  EXPECT_EQ(Column(kColId), (Ids{"12", "2", "1", "4", "3", "5", "112"}));
  o.SortColumn = 0;  // below 1 sorts by ID
  grid.RefreshList("");
  // The corrected column is written back to the options, not just used for this query.
  EXPECT_EQ(o.SortColumn, 1);
  EXPECT_EQ(Column(kColId).front(), "1");
  o.SortColumn = 17;  // an extra key that is no field takes no part
  grid.RefreshList("1; DROP TABLE Songs");
  // Songs 12 and 112 both have Ordine 0; the lower ID is expected first.
  EXPECT_EQ(Column(kColId).front(), "12");
  EXPECT_EQ(Sqlite3(Working(), "SELECT count(*) FROM Songs"), "7");
}

TEST_F(GridTest, EachSearchOption) {
  struct Case {
    int option;
    std::string text;
    Ids ids;
    std::string caption;
  };
  // Options 6 and 7 must split the seven songs without a gap: K is found in 1, 2 and 12 regardless
  // of case, and the other four include the NULL of song 4 and the empty texts of 3 and 112. ID is
  // searched as text, so 12 also finds 112. The caption repeats what was typed, apostrophe
  // included, although the pattern drops it.
  const Case cases[] = {
      {0, "love", {"4"}, "TITLE = love"},
      {0, "ete", {"2"}, "TITLE = ete"},
      {1, "O'Brien", {"3"}, "INTERPRETER = O'Brien"},  // the apostrophe is dropped
      {0, "100%", {"4"}, "TITLE = 100%"},        // a literal percent
      {0, "m*way", {"1"}, "TITLE = m*way"},      // the user's wildcard
      {1, "obr", {"3"}, "INTERPRETER = obr"},
      {2, "z", {"12", "112"}, "AUTHOR = z"},
      {3, ".kar", {"3"}, "FILE = .kar"},
      {4, "12", {"12", "112"}, "ID = 12"},
      {5, "blu", {"3"}, "EXTRA3 = blu"},
      {6, "K", {"1", "2", "12"}, "INFO = K"},
      {7, "K", {"3", "4", "5", "112"}, "INFO NOT = K"},
      {8, "F", {"1", "5"}, "INFO = F"},
  };
  std::string caption;
  bool inForce = false;
  // The signal is delivered during the call to Search, so both variables can be checked straight
  // after it.
  QObject::connect(&grid, &DatabaseGrid::SearchShown, &grid, [&](bool on, const std::string& c) {
    inForce = on;
    caption = c;
  });
  for (const Case& c : cases) {
    grid.Search(c.option, c.text);
    EXPECT_EQ(Column(kColId), c.ids) << c.option << " " << c.text;
    EXPECT_TRUE(inForce);
    EXPECT_EQ(caption, c.caption);
  }
  // The search stays in force for later queries and combines with the filters.
  grid.Search(6, "K");
  // The search alone gives 1, 2 and 12; list 1 takes out 12.
  grid.Filters() = {1, 0, false};
  grid.RefreshList("");
  EXPECT_EQ(Column(kColId), (Ids{"1", "2"}));
  // An empty text lifts the search but leaves the list filter, so the result stays at 1 and 2.
  grid.Search(0, "");
  EXPECT_FALSE(inForce);
  EXPECT_EQ(Column(kColId), (Ids{"1", "2"}));
}

TEST_F(GridTest, FindNextWrapsAndIgnoresBlanks) {
  grid.RefreshList("");
  // The second argument is the row to start after. "mywa" matches "My Way" because blanks and case
  // are ignored.
  EXPECT_EQ(grid.FindNextInGrid("mywa", 0, kColTitle), 1);
  EXPECT_EQ(grid.FindNextInGrid("my way", 7, kColTitle), 1);  // wraps from the last row
  // The starting row is looked at last, after a full round, so a sole match is found even when it
  // is the current row.
  EXPECT_EQ(grid.FindNextInGrid("MY WAY", 1, kColTitle), 1);  // only the current row
  // 0 means not found; it is the header's row number and so cannot be a hit.
  EXPECT_EQ(grid.FindNextInGrid("nothing", 3, kColTitle), 0);
}

TEST_F(GridTest, SelectionShownHiddenAndByFlag) {
  grid.RefreshList("");
  // UnselectCurrentRow below works on the current row, whereas AddRowToSelection is told its row.
  grid.Model().SetRow(2);
  grid.AddRowToSelection(2);
  grid.AddRowToSelection(4);
  grid.AddRowToSelection(2);
  // The list holds song IDs, each followed by a comma, not grid rows; for rows 1 to 5 the two
  // happen to be equal here. Adding row 2 twice leaves one entry.
  EXPECT_EQ(grid.State().SelectionList, "2,4,");
  EXPECT_EQ(grid.SelectedCountText(), "Song Select : 2");
  grid.UnselectCurrentRow();
  EXPECT_EQ(grid.State().SelectionList, "4,");
  EXPECT_FALSE(grid.Model().RowSelected(2));
  grid.AddRowToSelection(3);
  grid.ShowOnlySelection();
  EXPECT_EQ(Column(kColId), (Ids{"3", "4"}));
  // The list is emptied once the subset is shown, so the grid must remember the subset by other
  // means until ResetSelection.
  EXPECT_TRUE(grid.State().SelectionList.empty());
  grid.RefreshList("");  // the subset stays in view
  EXPECT_EQ(Column(kColId), (Ids{"3", "4"}));
  grid.ResetSelection();
  // ResetSelection queries again by itself; no RefreshList is needed to get all seven back.
  EXPECT_EQ(Column(kColId).size(), 7u);

  grid.AddRowToSelection(1);
  grid.AddRowToSelection(7);
  // Rows 1 and 7 are songs 1 and 112, so the other five remain.
  grid.HideSelection();
  EXPECT_EQ(Column(kColId), (Ids{"2", "3", "4", "5", "12"}));
  grid.ResetSelection();

  Open()->Execute("UPDATE Songs SET SEL = 1 WHERE ID IN (3, 5)");
  // The word SEL in place of an ID list selects the songs whose SEL field is 1.
  grid.assoMultiselection("SEL");
  grid.ShowOnlySelection();
  EXPECT_EQ(Column(kColId), (Ids{"3", "5"}));
  grid.ResetSelection();
  grid.assoMultiselection("4,x,); DROP TABLE Songs;--,5,");
  // Split at the commas, only the items that are numbers are kept, here 4 and 5.
  EXPECT_EQ(grid.State().SelectionList, "4,5,");
  grid.ShowOnlySelection();
  EXPECT_EQ(Column(kColId), (Ids{"4", "5"}));

  grid.ResetSelection();
  grid.SelectAll();
  EXPECT_TRUE(grid.State().WholeGridSelected);
  // With the whole grid selected the label says All instead of a number.
  EXPECT_EQ(grid.SelectedCountText(), "Song Select : All");
  EXPECT_TRUE(grid.Model().RowSelected(7));
}

TEST_F(GridTest, PagesOf18000) {
  auto db = Open();
  // One transaction, since SQLite would otherwise commit each of the 18001 inserts by itself.
  db->ExecuteScript("DELETE FROM Songs; BEGIN;");
  for (int i = 1; i <= 18001; ++i) {
    db->Execute("INSERT INTO Songs (ID, SongList, Title, Type) VALUES (?1, 1, ?2, 'MID')", {i, "t" + std::to_string(i)});
  }
  db->ExecuteScript("COMMIT;");
  // Each flag starts as the opposite of what the first page should report, so a signal that never
  // comes fails the test.
  bool advice = false, previous = true, next = false;
  std::string shown;
  QObject::connect(&grid, &DatabaseGrid::PageLabelsSet, &grid, [&](bool a, bool p, bool n) {
    advice = a, previous = p, next = n;
  });
  QObject::connect(&grid, &DatabaseGrid::ShownCountShown, &grid, [&](const std::string& t) { shown = t; });
  grid.RefreshList("");
  EXPECT_EQ(grid.State().TotalRecords, 18001);
  // The two equal numbers differ in meaning: TotalRecords counts the whole query, Rows() one page
  // of 18000 plus the header.
  EXPECT_EQ(grid.Model().Rows(), 18001);
  EXPECT_TRUE(advice && next && !previous);
  EXPECT_EQ(shown, "Shown : 1 - 18000");
  grid.ShowNextGridPage();
  EXPECT_EQ(grid.Model().Rows(), 2);
  EXPECT_EQ(grid.Model().TextMatrix(1, kColId), "18001");
  EXPECT_TRUE(previous && !next);
  EXPECT_EQ(shown, "Shown : 18001 - 18001");
  grid.ShowNextGridPage();  // no further page
  // The start point counts from 0, so 18000 is the page that begins with record 18001.
  EXPECT_EQ(grid.GetGridstartPoint(), 18000);
  grid.ShowPrevGridPage();
  EXPECT_EQ(grid.GetGridstartPoint(), 0);
  EXPECT_FALSE(previous);

  // A start at or past the end falls back to the last page there is.
  grid.Set_GridStartPoint(36000);
  grid.RefreshList("");
  // With 18001 records the last page starts at 18000, so 36000 is brought back to it.
  EXPECT_EQ(grid.GetGridstartPoint(), 18000);
  // Equal to the number of records, and so one past the last offset.
  grid.Set_GridStartPoint(18001);
  grid.Filters() = {0, 0, false};
  grid.RefreshList("");
  EXPECT_EQ(grid.GetGridstartPoint(), 18000);
  db->Execute("DELETE FROM Songs WHERE ID > 18000");
  grid.RefreshList("");
  // Exactly 18000 records are left, so a start of 18000 would show an empty page; the grid goes
  // back to 0.
  EXPECT_EQ(grid.GetGridstartPoint(), 0);
  EXPECT_EQ(grid.Model().Rows(), 18001);
  db->Execute("DELETE FROM Songs");
  grid.RefreshList("");
  // With no songs left only the header row counts.
  EXPECT_EQ(grid.Model().Rows(), 1);
}

TEST_F(GridTest, WriteBackFindsTheRecordByItsIdAndRefusesWhatTheFieldCannotTake) {
  DbWindowOptions().SortColumn = 3;
  grid.RefreshList("");  // by title: row 1 is record 4, "100% love"
  const std::string db = Working();
  // AGGIORNACampo takes its target from the model's current row and column, so both are set before
  // the call.
  auto put = [&](int row, int col, const dao::Value& v) {
    grid.Model().SetRow(row);
    grid.Model().SetCol(col);
    return grid.AGGIORNACampo(v);
  };
  // A write does not sort the grid again: row 1 stays record 4 for the following calls, although
  // its title has changed.
  EXPECT_TRUE(put(1, kColTitle, dao::Value("Love's song")));
  EXPECT_EQ(Sqlite3(db, "SELECT Title FROM Songs WHERE ID = 4"), "Love's song");
  EXPECT_TRUE(put(1, kColSonglist, dao::Value(5)));
  // The cell shows number and name, while the field stores the bare number.
  EXPECT_EQ(grid.Model().TextMatrix(1, kColSonglist), "5 - List 5");
  EXPECT_EQ(Sqlite3(db, "SELECT SongList FROM Songs WHERE ID = 4"), "5");
  EXPECT_TRUE(put(1, kColOrder, dao::Value("120.5")));
  EXPECT_EQ(Sqlite3(db, "SELECT Ordine FROM Songs WHERE ID = 4"), "120.5");
  EXPECT_TRUE(put(1, kColKey, dao::Value("A m ")));
  // 41 20 6D 20 are the bytes of "A m " with its last blank, which must be neither trimmed on
  // writing nor lost in the cell.
  EXPECT_EQ(Sqlite3(db, "SELECT hex(Extra1) FROM Songs WHERE ID = 4"), "41206D20");
  EXPECT_EQ(grid.Model().TextMatrix(1, kColKey), "A m ");
  EXPECT_TRUE(put(1, kColArtist, dao::Value("Someone")));
  EXPECT_EQ(Sqlite3(db, "SELECT Interpreter FROM Songs WHERE ID = 4"), "Someone");

  // Refused: a text for a number, a text too long; the cell shows the record again.
  EXPECT_FALSE(put(1, kColVolume, dao::Value("loud")));
  EXPECT_EQ(grid.Model().TextMatrix(1, kColVolume), "100");
  EXPECT_EQ(Sqlite3(db, "SELECT Volume FROM Songs WHERE ID = 4"), "100");
  EXPECT_FALSE(put(1, kColInfo, dao::Value(std::string(17, 'K'))));
  EXPECT_EQ(Sqlite3(db, "SELECT ifnull(Karaoke, 'null') FROM Songs WHERE ID = 4"), "null");
  // The ID column cannot be edited, as the other writes find their record by it.
  EXPECT_FALSE(put(1, kColId, dao::Value(99)));
  EXPECT_EQ(Sqlite3(db, "SELECT count(*) FROM Songs WHERE ID = 99"), "0");

  // The row's ID decides, whatever the page offset says.
  Open()->Execute("DELETE FROM Songs WHERE ID = 1");
  // In title order row 2 is "Booked", record 112. The grid is not refreshed after the delete, so
  // it still holds the earlier page.
  EXPECT_TRUE(put(2, kColTitle, dao::Value("Booked again")));
  EXPECT_EQ(Sqlite3(db, "SELECT Title FROM Songs WHERE ID = 112"), "Booked again");
}

// Many rows in runs of statements: every record of every run written, a refused value and a
// record gone touching only their own cells.
TEST_F(GridTest, ManyCellsAreWrittenInRunsEachShowingItsRecord) {
  auto db = Open();
  db->ExecuteScript("DELETE FROM Songs; BEGIN;");
  for (int i = 1; i <= 1203; ++i) {
    db->Execute("INSERT INTO Songs (ID, SongList, Title, Type, Volume) VALUES (?1, 1, ?2, 'MID', 100)",
                {i, "t" + std::to_string(i)});
  }
  db->ExecuteScript("COMMIT;");
  DbWindowOptions().SortColumn = 1;
  grid.RefreshList("");
  // Stops the test here if the page is short, since fixed rows up to 1203 are addressed below.
  ASSERT_EQ(grid.Model().Rows(), 1204);
  std::vector<std::pair<int, dao::Value>> cells;
  for (int r = 1; r < grid.Model().Rows(); ++r) cells.emplace_back(r, dao::Value(r == 700 ? "loud" : "7"));
  // Deleted after the refresh, so the grid still has a row for a record that is gone.
  db->Execute("DELETE FROM Songs WHERE ID = ?1", {dao::Value(grid.Model().TextMatrix(1001, kColId))});
  // A marker text, to tell a cell left alone from one filled again from the database.
  grid.Model().SetTextMatrix(1001, kColVolume, "shown");

  // 1203 cells less the refused one in row 700 and the missing record of row 1001.
  EXPECT_EQ(grid.WriteCells(kColVolume, cells), 1201);
  EXPECT_EQ(Sqlite3(Working(), "SELECT count(*) FROM Songs WHERE Volume = 7"), "1201");
  EXPECT_EQ(Sqlite3(Working(), "SELECT Volume FROM Songs WHERE ID = " + grid.Model().TextMatrix(700, kColId)), "100");
  EXPECT_EQ(grid.Model().TextMatrix(700, kColVolume), "100");
  EXPECT_EQ(grid.Model().TextMatrix(1001, kColVolume), "shown") << "no record: the cell keeps its text";
  for (const int r : {1, 500, 501, 1000, 1203}) EXPECT_EQ(grid.Model().TextMatrix(r, kColVolume), "7") << r;

  // Several columns of a record at once: a refused value leaves only its own field.
  std::vector<DatabaseGrid::RowValues> rows;
  // Values stand in the order of the columns passed to WriteRows: title, then volume.
  for (int r = 1; r < grid.Model().Rows(); ++r)
    rows.push_back({r, {dao::Value("n" + std::to_string(r)), dao::Value(r == 800 ? "loud" : "9")}});
  rows.push_back({2, {dao::Value(std::string(300, 'x')), dao::Value("loud")}});  // nothing to write
  // Counts records, not fields: row 800 counts for its title alone, row 1001 has no record, and
  // the second entry for row 2 has both values refused, which leaves 1202.
  EXPECT_EQ(grid.WriteRows({kColTitle, kColVolume}, rows), 1202);
  // One less than the records written, because row 800 keeps its old volume of 7. Title can be
  // compared with ID because the grid is sorted by ID, which makes row and ID the same number.
  EXPECT_EQ(db->Scalar("SELECT count(*) FROM Songs WHERE Volume = 9 AND Title = 'n' || ID").AsLong(), 1201);
  EXPECT_EQ(db->Scalar("SELECT Title || ' ' || Volume FROM Songs WHERE ID = ?1", {dao::Value(grid.Model().TextMatrix(800, kColId))})
                .AsText(),
            "n800 7");
  EXPECT_EQ(grid.Model().TextMatrix(800, kColTitle), "n800");
  EXPECT_EQ(grid.Model().TextMatrix(800, kColVolume), "7");
  EXPECT_EQ(grid.Model().TextMatrix(2, kColTitle), "n2");
  EXPECT_EQ(grid.Model().TextMatrix(1203, kColVolume), "9");

  // The runs are one change: a run the database refuses takes the runs before it back too.
  db->ExecuteScript("CREATE TRIGGER refuse BEFORE UPDATE OF Volume ON Songs WHEN NEW.Volume = 13 "
                    "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  cells.clear();
  // The value the trigger refuses sits near the end, so that earlier runs have already gone
  // through when it is met.
  for (int r = 1; r < grid.Model().Rows(); ++r) cells.emplace_back(r, dao::Value(r == 1100 ? "13" : "8"));
  EXPECT_EQ(grid.WriteCells(kColVolume, cells), 0);
  EXPECT_EQ(Sqlite3(Working(), "SELECT count(*) FROM Songs WHERE Volume = 8"), "0");
  EXPECT_EQ(grid.Model().TextMatrix(1, kColVolume), "9") << "the cells show what is stored";
  // A single box in the whole test also shows that the refused values further up were not reported
  // with one.
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_NE(box.calls[0].text.find("refused"), std::string::npos) << "the change not kept is told";
}

// A file another program holds: the edit is told at once as not kept, and goes in once the
// file is free again.
TEST_F(GridTest, AnEditOfAFileAnotherProgramHoldsIsToldAndTakesOnceItIsFree) {
  grid.RefreshList("");
  grid.Model().SetRow(1);
  grid.Model().SetCol(kColVolume);
  {
    // The lock lasts until the closing brace, so the second attempt has to stand outside this
    // block.
    dao::testing::OutsideLock lock(Working());
    EXPECT_FALSE(grid.AGGIORNACampo(dao::Value(70)));
    ASSERT_EQ(box.calls.size(), 1u);
    // rfind with position 0 tests whether the text begins with these words; what follows them is
    // left open.
    EXPECT_EQ(box.calls[0].text.rfind("Could not update; currently locked.", 0), 0u) << box.calls[0].text;
    EXPECT_EQ(box.calls[0].title, "Error!");
  }
  EXPECT_TRUE(grid.AGGIORNACampo(dao::Value(70)));
  EXPECT_EQ(Sqlite3(Working(), "SELECT Volume FROM Songs WHERE ID = " + grid.Model().TextMatrix(1, kColId)), "70");
  // Still the one message from the failed attempt: a write that succeeds adds none.
  EXPECT_EQ(box.calls.size(), 1u);
}

TEST_F(GridTest, AFailedRefreshSaysSoAndShowsTheGridAgain) {
  grid.RefreshList("");
  // visible starts false, so the test passes only if the failed refresh itself announces the grid
  // as shown.
  bool visible = false, waiting = false;
  QObject::connect(&grid, &DatabaseGrid::GridShown, &grid, [&](bool v) { visible = v; });
  QObject::connect(&grid, &DatabaseGrid::WaitShown, &grid, [&](const std::string&) { waiting = true; });
  QObject::connect(&grid, &DatabaseGrid::WaitHidden, &grid, [&] { waiting = false; });
  // Past the nineteen items of the select list, which makes the refresh fail.
  DbWindowOptions().SortColumn = 20;
  grid.RefreshList("");
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text.rfind("Database refresh error, Try exit then re-enter in database\r\n", 0), 0u);
  EXPECT_EQ(box.calls[0].title, "Error!");
  EXPECT_TRUE(visible);
  EXPECT_FALSE(waiting);
  EXPECT_TRUE(grid.Model().RedrawOn());
  // The seven songs and the header from the earlier refresh are still there.
  EXPECT_EQ(grid.Model().Rows(), 8);
}

// A cell shows the start of a huge text, never cutting a character; the whole text stays
// the cell's own.
TEST(GridCells, AHugeCellShowsItsFirstCharacters) {
  DatabaseGridModel model;
  const std::string wide = "\xC3\xA9";  // é
  std::string huge;
  for (size_t i = 0; i < 1'000'000; ++i) huge += wide;
  std::vector<DatabaseGridModel::RowTexts> page(1);
  page[0][kColTitle] = huge;
  page[0][kColArtist] = "Sinatra";
  model.SetPage(0, page);
  const QString shown = model.data(model.index(0, kColTitle), Qt::DisplayRole).toString();
  // Each é takes two bytes, so 300 characters are 600 bytes; a limit counted in bytes would show
  // only 150 of them.
  EXPECT_EQ(shown, QString::fromUtf8(huge.data(), qsizetype(2 * kShownCellChars)));
  EXPECT_EQ(model.data(model.index(0, kColArtist), Qt::DisplayRole).toString(), QStringLiteral("Sinatra"));
  // Grid row 1 is model index row 0, because the header is not a row of the Qt model. The text is
  // compared with huge, since SetPage exchanged the contents of page.
  EXPECT_EQ(model.TextMatrix(1, kColTitle), huge);
}

}  // namespace
}  // namespace tb::dbw
