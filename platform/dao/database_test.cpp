/*
 * Runs the database layer against real SQLite files in a temporary folder, from value conversion
 * and recordsets to table changes, commit notices and locking. The fixture gives each of its tests
 * a fresh Songs table holding rows 1 and 2, and the ids and counts expected later follow from
 * those two rows. Failures are compared as error numbers through ErrorOf, where 0 stands for no
 * error. The buffer size and the row listener reach beyond one Database object, so the tests that
 * set them must reset them or filter what they hear.
 */
#include "platform/dao/database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "platform/dao/data_control.h"
#include "platform/dao/test_support.h"
#include "testing/temp_folder.h"

namespace tb::dao {
namespace {

using testing::ErrorOf;

// Null raises an error in a conversion instead of turning into 0 or an empty text, and a text must
// be a number as a whole: "12a" is refused, while blanks around 42 are accepted.
TEST(DaoValue, ConvertsAsJetDid) {
  EXPECT_EQ(ErrorOf([] { Value().AsLong(); }), kInvalidUseOfNull);
  EXPECT_EQ(ErrorOf([] { Value().AsText(); }), kInvalidUseOfNull);
  EXPECT_EQ(ErrorOf([] { Value("12a").AsLong(); }), kTypeMismatch);
  EXPECT_EQ(Value(" 42 ").AsLong(), 42);
  // Ties go to the even neighbour: 2.5 falls to 2 and 3.5 rises to 4. Rounding half up would give
  // 3 for the first.
  EXPECT_EQ(Value(2.5).AsLong(), 2);
  EXPECT_EQ(Value(3.5).AsLong(), 4);
  EXPECT_TRUE(Value(int64_t{-1}).AsBool());
  EXPECT_TRUE(Value("").IsEmpty());
  EXPECT_TRUE(Value::Blob("").IsEmpty());
  EXPECT_FALSE(Value(0).IsEmpty());
}

class DaoDatabase : public ::testing::Test {
 protected:
  // Both rows leave Volume out and so get its default of 100, and SQLite numbers them 1 and 2.
  // Only the first has a TrackVol, which gives the tests one blob and one Null to read.
  void SetUp() override {
    path = dir.Path("songs.db");
    db = Database::Create(path);
    db->ExecuteScript(
        "CREATE TABLE Songs (ID INTEGER PRIMARY KEY, Title TEXT(255) COLLATE TBFOLD, "
        "Volume INTEGER DEFAULT 100, TrackVol BLOB(16));"
        "CREATE INDEX SongsTitle ON Songs(Title);");
    db->Execute("INSERT INTO Songs (Title, TrackVol) VALUES ('one', X'FF01'), ('two', NULL)");
  }
  // Declared before db, so it is destroyed after it: the fixture lets go of its connection before
  // the folder goes away.
  tb::testing::TempFolder dir{"tb_dao_db"};
  std::string path;
  std::shared_ptr<Database> db;
};

// The buffer size reaches every database opened after it, and 0 gives SQLite's own back.
TEST_F(DaoDatabase, MaxBufferSizeSetsThePageCacheOfLaterOpens) {
  const Value own = db->Scalar("PRAGMA cache_size");
  SetMaxBufferSize(4096);
  // SQLite reads a negative cache_size as KiB and a positive one as pages, so a buffer of 4096
  // shows up as -4096.
  EXPECT_EQ(Database::Open(path)->Scalar("PRAGMA cache_size"), Value(int64_t{-4096}));
  EXPECT_EQ(Database::Create(dir.Path("new.db"))->Scalar("PRAGMA cache_size"), Value(int64_t{-4096}));
  EXPECT_EQ(db->Scalar("PRAGMA cache_size"), own);  // already open: unchanged
  // The setting outlives this test's connections; without the reset, databases opened by later
  // tests would inherit it.
  SetMaxBufferSize(0);
  EXPECT_EQ(Database::Open(path)->Scalar("PRAGMA cache_size"), own);
}

TEST_F(DaoDatabase, RecordsetNavigationAndErrors) {
  // The table name here and the field names below differ in case from the schema on purpose:
  // lookups must ignore case.
  Recordset rs = db->OpenRecordset("select * from SONGS order by ID");
  EXPECT_EQ(rs.RecordCount(), 2);
  EXPECT_EQ(rs.Fields("title").AsText(), "one");
  EXPECT_EQ(rs.Fields("TRACKVOL"), Value::Blob("\xff\x01"));
  EXPECT_EQ(ErrorOf([&] { rs.Fields("Missing"); }), kItemNotFound);
  rs.MoveLast();
  EXPECT_TRUE(rs.Fields("TrackVol").IsNull());
  // Stepping off the last row is allowed and sets Eof. Only a read or another MoveNext from there
  // is an error.
  rs.MoveNext();
  EXPECT_TRUE(rs.Eof());
  EXPECT_EQ(ErrorOf([&] { rs.Fields("Title"); }), kNoCurrentRecord);
  EXPECT_EQ(ErrorOf([&] { rs.MoveNext(); }), kNoCurrentRecord);

  Recordset none = db->OpenRecordset("SELECT ID FROM Songs WHERE ID = ?1", {Value(99)});
  EXPECT_TRUE(none.Eof() && none.Bof());
  EXPECT_EQ(ErrorOf([&] { none.MoveLast(); }), kNoCurrentRecord);
  EXPECT_EQ(ErrorOf([&] { db->OpenRecordset("SELECT * FROM Missing"); }), kTableNotFound);
  EXPECT_EQ(ErrorOf([&] { db->OpenRecordset("Missing"); }), kTableNotFound);
  EXPECT_EQ(ErrorOf([&] { db->Execute("SELECT ?1, ?2", {Value(1)}); }), kTooFewParameters);
}

TEST_F(DaoDatabase, ForwardPassReadsRowsInPlaceAndStopsWhenAsked) {
  db->Execute("INSERT INTO Songs (Title, Volume) VALUES ('three', NULL)");
  std::vector<std::string> seen;
  db->ForEachRow("SELECT Title, Volume FROM Songs WHERE ID >= ?1 ORDER BY ID", {Value(1)}, [&](const RowView& row) {
    // A Null reads as an empty text and as 0, so IsNull is the one way to tell it from a stored 0.
    // Row three therefore gives "three//0/null".
    seen.push_back(std::string(row.Text(0)) + "/" + std::string(row.Text(1)) + "/" + std::to_string(row.Long(1)) +
                   (row.IsNull(1) ? "/null" : ""));
    return true;
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"one/100/100", "two/100/100", "three//0/null"}));
  int rows = 0;
  // The callback returns true at the first row (1 < 2) and false at the second, which ends the
  // pass before the third row of the table.
  db->ForEachRow("SELECT ID FROM Songs", {}, [&](const RowView&) { return ++rows < 2; });
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(ErrorOf([&] { db->ForEachRow("SELECT * FROM Missing", {}, [](const RowView&) { return true; }); }),
            kTableNotFound);
}

TEST_F(DaoDatabase, AddNewHasItsIdBeforeUpdateAndCancelTakesItBack) {
  Recordset rs = db->OpenRecordset("Songs");
  rs.AddNew();
  // The key can be read before Update; ids 1 and 2 are taken, so the new row gets 3.
  const int64_t id = rs.Fields("ID").AsLong();
  EXPECT_EQ(id, 3);
  EXPECT_EQ(rs.Fields("Volume").AsLong(), 100);  // the column's default
  rs.SetField("Title", Value("three"));
  rs.Update();
  EXPECT_EQ(rs.RecordCount(), 3);
  EXPECT_EQ(db->Scalar("SELECT Title FROM Songs WHERE ID = 3").AsText(), "three");

  rs.AddNew();
  rs.SetField("Title", Value("cancelled"));
  rs.CancelUpdate();
  EXPECT_EQ(db->Scalar("SELECT count(*) FROM Songs").AsLong(), 3);

  rs.AddNew();
  rs.SetField("ID", Value(50));  // an explicit key is accepted on a new row
  rs.SetField("Title", Value("fifty"));
  rs.Update();
  EXPECT_EQ(db->Scalar("SELECT Title FROM Songs WHERE ID = 50").AsText(), "fifty");
}

TEST_F(DaoDatabase, EditWritesBackByIdAndComputedFieldsRefuse) {
  // The query selects no ID, yet the edit must reach row 2. The alias Artist has to lead back to
  // the column Title, while Twice has no column to write to.
  Recordset rs = db->OpenRecordset("SELECT Title AS Artist, Volume * 2 AS Twice FROM Songs WHERE ID = ?1",
                                   {Value(2)});
  rs.Edit();
  // The apostrophe would end a string literal if the value were pasted into the SQL text as it is.
  rs.SetField("artist", Value("it's two"));
  EXPECT_EQ(ErrorOf([&] { rs.SetField("Twice", Value(1)); }), kNotUpdatable);
  rs.Update();
  EXPECT_EQ(rs.Fields("Artist").AsText(), "it's two");
  EXPECT_EQ(db->Scalar("SELECT Title FROM Songs WHERE ID = 2").AsText(), "it's two");
  // A row of a join belongs to no single table, so AddNew has nowhere to put a new one.
  Recordset joined = db->OpenRecordset("SELECT a.ID FROM Songs a, Songs b");
  EXPECT_EQ(ErrorOf([&] { joined.AddNew(); }), kNotUpdatable);
}

TEST_F(DaoDatabase, TableDefinitionsAppendReorderAndDescribe) {
  TableDef songs = db->TableDefs("SONGS");
  EXPECT_EQ(ErrorOf([&] { db->TableDefs("Missing"); }), kItemNotFound);
  FieldDef f = CreateField("DrumEX2", kBinary, 32);
  f.DefaultValue = Value::Blob(std::string(32, '\xff'));
  songs.Append(f);
  EXPECT_EQ(ErrorOf([&] { songs.Append(f); }), kFieldExists);
  EXPECT_TRUE(db->Scalar("SELECT DrumEX2 FROM Songs WHERE ID = 1").IsNull());  // rows already there
  db->Execute("INSERT INTO Songs (Title) VALUES ('new')");
  EXPECT_EQ(db->Scalar("SELECT DrumEX2 FROM Songs WHERE Title = 'new'"), f.DefaultValue);

  const FieldDef title = songs.Field("title");
  EXPECT_EQ(title.Type, kText);
  EXPECT_EQ(title.Size, 255);
  EXPECT_EQ(songs.Field("Volume").Type, kLong);
  EXPECT_EQ(songs.Field("Volume").DefaultValue, Value(100));
  EXPECT_EQ(songs.Field("DrumEX2").Type, kBinary);
  // Positions count from 0: ID, Title, Volume and TrackVol hold 0 to 3, so the appended field is
  // at 4. Moving it to 1 below puts it right after ID.
  EXPECT_EQ(songs.Field("DrumEX2").OrdinalPosition, 4);

  songs.SetOrdinalPosition("DrumEX2", 1);
  std::vector<std::string> names;
  for (const FieldDef& d : songs.Fields()) names.push_back(d.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"ID", "DrumEX2", "Title", "Volume", "TrackVol"}));
  // Moving a column must lose neither the rows nor the index on Title.
  EXPECT_EQ(db->Scalar("SELECT Title FROM Songs WHERE ID = 1").AsText(), "one");
  EXPECT_FALSE(db->Scalar("SELECT name FROM sqlite_master WHERE name = 'SongsTitle'").IsNull());
  // The folding collation stayed with the column through the rebuild.
  EXPECT_EQ(db->Scalar("SELECT ID FROM Songs WHERE Title = 'ONE'").AsLong(), 1);

  songs.Rename("Volume", "Vol");
  songs.Delete("TrackVol");
  EXPECT_TRUE(songs.HasField("vol"));
  EXPECT_FALSE(songs.HasField("TrackVol"));
}

TEST_F(DaoDatabase, DataControlOpensRunsAndCloses) {
  DataControl data;
  EXPECT_EQ(ErrorOf([&] { data.Refresh(); }), kFileNotFound);
  data.DatabaseName = path;
  data.SetRecordSource("SELECT Title FROM Songs WHERE ID > ?1 ORDER BY ID", {Value(1)});
  data.Refresh();
  ASSERT_NE(data.GetRecordset(), nullptr);
  EXPECT_EQ(data.GetRecordset()->Fields("Title").AsText(), "two");
  // Close drops the database but keeps DatabaseName: the Refresh below opens the file again
  // without the name being set anew.
  data.Close();
  EXPECT_FALSE(data.HasDatabase());
  data.SetRecordSource("");
  data.Refresh();
  EXPECT_TRUE(data.HasDatabase());
  EXPECT_EQ(data.GetRecordset(), nullptr);
}

// Told only what a commit kept, every row of a whole-table delete, and the table can still
// be rebuilt and dropped while it is watched.
TEST_F(DaoDatabase, RowChangesOfAWatchedTableAreToldOnceCommitted) {
  // The listener stays for the rest of the run: it keeps what it is told itself.
  struct Told {
    std::string path;
    std::vector<int64_t> ids;
  };
  // The lambda holds its own shared_ptr because it outlives this test; a reference to a local
  // would dangle at the next change told.
  auto heard = std::make_shared<Told>();
  // Paths are compared as text, so this one is resolved first in case the temporary folder lies
  // behind a symbolic link. The comparison also keeps out the Songs tables of other databases.
  heard->path = std::filesystem::weakly_canonical(path).string();
  ListenToRowChanges("SONGS", [heard](const std::string& p, const std::vector<int64_t>& ids) {
    if (p == heard->path) heard->ids.insert(heard->ids.end(), ids.begin(), ids.end());
  });
  std::vector<int64_t>& told = heard->ids;
  db->ExecuteScript("CREATE TABLE Other (ID INTEGER PRIMARY KEY); INSERT INTO Other VALUES (7)");
  EXPECT_TRUE(told.empty());
  db->ExecuteScript("BEGIN");
  db->Execute("INSERT INTO Songs (ID, Title) VALUES (10, 'ten')");
  db->Execute("UPDATE Songs SET Title = 'uno' WHERE ID = 1");
  EXPECT_TRUE(told.empty());  // not yet committed
  db->ExecuteScript("COMMIT");
  // One commit tells both rows, in the order they were changed: the insert of 10, then the update
  // of 1.
  EXPECT_EQ(told, (std::vector<int64_t>{10, 1}));
  told.clear();
  db->ExecuteScript("BEGIN; DELETE FROM Songs WHERE ID = 2; ROLLBACK");
  db->Execute("DELETE FROM Other");
  EXPECT_TRUE(told.empty());
  // SQLite can empty a table without visiting its rows when a DELETE has no WHERE, and its update
  // hook then stays silent. All three ids must be told all the same; they are sorted since their
  // order does not matter here.
  db->Execute("DELETE FROM Songs");
  std::sort(told.begin(), told.end());
  EXPECT_EQ(told, (std::vector<int64_t>{1, 2, 10}));
  EXPECT_EQ(db->Scalar("SELECT count(*) FROM Songs").AsLong(), 0);

  db->Execute("INSERT INTO Songs (ID, Title) VALUES (3, 'three')");
  db->TableDefs("Songs").SetOrdinalPosition("Volume", 1);
  EXPECT_EQ(db->Scalar("SELECT Title FROM Songs WHERE ID = 3").AsText(), "three");
  db->ExecuteScript("DROP TABLE Songs");
  EXPECT_FALSE(db->TableExists("Songs"));
}

// A file another process holds (the sqlite3 tool in an exclusive transaction): the window's
// thread, the first one, is told at once instead of waiting 3 s; a worker waits, and its write
// goes in once the other process lets go.
TEST_F(DaoDatabase, AFileAnotherProcessHoldsIsToldAtOnceOnTheWindowsThread) {
  auto lock = std::make_unique<testing::OutsideLock>(path);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ErrorOf([&] { db->Execute("UPDATE Songs SET Volume = 90"); }), kLocked);
  EXPECT_EQ(ErrorOf([&] { Database::Open(path); }), kLocked);
  // The limit covers both refused calls together and stays well below a single wait of 3 s.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));

  std::atomic<bool> trying{false};
  // Starts at a value that is neither success nor an expected error, so 0 proves that the worker's
  // write ran. It needs no atomic, being read only after the join.
  int workerError = -1;
  std::thread worker([&] {
    // Set just before the open, so the lock is not released until the worker is running.
    trying = true;
    workerError = ErrorOf([&] { Database::Open(path)->Execute("UPDATE Songs SET Volume = 80"); });
  });
  while (!trying) std::this_thread::yield();
  lock.reset();
  worker.join();
  EXPECT_EQ(workerError, 0);
  // Both rows show the worker's 80; the refused update to 90 left nothing behind.
  EXPECT_EQ(db->Scalar("SELECT group_concat(Volume) FROM Songs").AsText(), "80,80");
}

TEST(DaoOpen, RefusesMissingAndForeignFiles) {
  tb::testing::TempFolder dir{"tb_dao_open"};
  // A missing file and a file with foreign content get different errors, so a caller can tell a
  // wrong path from a wrong file.
  EXPECT_EQ(ErrorOf([&] { Database::Open(dir.Path("none.db")); }), kFileNotFound);
  const std::string text = dir.Write("text.tb6pro", "Standard Jet DB but not really");
  EXPECT_EQ(ErrorOf([&] { Database::Open(text); }), kUnrecognizedFormat);
  const std::string empty = dir.Write("empty.tb6pro", "");
  EXPECT_EQ(ErrorOf([&] { Database::Open(empty); }), kUnrecognizedFormat);
}

}  // namespace
}  // namespace tb::dao
