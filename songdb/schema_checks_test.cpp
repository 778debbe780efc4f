/*
 * Tests the checks that bring an older or damaged song database up to the current layout: the
 * schema upgrade, the conversion of old column types, the added SEL field and the repair. Each
 * test prepares a database that lacks something, points a shared data control at it, runs the
 * check and inspects columns, contents and dialog boxes. Running a check again on a current
 * database must change nothing and say nothing. The repair tests script their answers box by box.
 */
#include "songdb/schema_repair.h"
#include "songdb/schema_upgrade.h"
#include "songdb/song_tables.h"
#include "songdb/sqlite3_readback.h"
#include "songdb/test_support.h"

namespace tb {
namespace {

using SchemaChecks = testing::SongDbTest;

TEST_F(SchemaChecks, UpgradeAddsTheMissingColumnsOnceAndTellsOnce) {
  UseAsWorkingCopy(MakeOldDatabase("old.tb6pro"));
  DbControls().Data1.DatabaseName = Working();
  UpgradeDatabaseSchema(true);
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "A database of an earlier version of Tamboro has been detected \r\n "
                               "Proceed to DB conversion to current version");
  auto db = Open();
  // All three old songs must receive the fill values: 32 bytes of 255 in DrumEX2 and 32 zeros as
  // text in MD5. The other three new columns stay NULL, as the next check shows.
  EXPECT_EQ(db->Scalar("SELECT count(*) FROM Songs WHERE DrumEX2 = ?1 AND MD5 = ?2",
                       {dao::Value::Blob(std::string(32, '\xff')), dao::Value(std::string(32, '0'))})
                .AsLong(),
            3);
  EXPECT_EQ(db->Scalar("SELECT count(*) FROM Songs WHERE Extra4 IS NULL AND VolEX3 IS NULL AND VolEX4 IS NULL")
                .AsLong(),
            3);
  const std::vector<std::string> after = Columns();
  // New columns are appended at the end, in this fixed order.
  EXPECT_EQ(std::vector<std::string>(after.end() - 5, after.end()),
            (std::vector<std::string>{"Extra4", "VolEX3", "VolEX4", "DrumEX2", "MD5"}));

  // The second run finds every column present: the box count stays at one and the column list is
  // the same.
  UpgradeDatabaseSchema(true);
  EXPECT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(Columns(), after);
  EXPECT_EQ(DbControls().Data1.RecordSource(), "SELECT * FROM SONGS LIMIT 1");
  // The stored declarations are the shipped ones: the sqlite3 tool compares every column.
  EXPECT_EQ(testing::Sqlite3(Working(), "SELECT count(*) FROM Songs WHERE MD5 = '" + std::string(32, '0') + "' AND VolEX3 IS NULL"), "3");
}

// An upgrade that stopped after Extra4 and MD5: the next open adds the rest, as the shipped
// schema declares them, and tells once.
TEST_F(SchemaChecks, AHalfDoneUpgradeIsFinishedWithTheShippedDeclarations) {
  AddSong("x");
  // Takes away three of the five added columns and leaves Extra4 and MD5, so the upgrade cannot
  // judge the whole layout by one column.
  for (const char* name : {"VolEX3", "VolEX4", "DrumEX2"}) Open()->TableDefs("Songs").Delete(name);
  DbControls().Data1.DatabaseName = Working();
  UpgradeDatabaseSchema(true);
  EXPECT_EQ(box.calls.size(), 1u);
  const std::string sql = Open()->Scalar("SELECT sql FROM sqlite_master WHERE name = 'Songs'").AsText();
  // Compares the declaration text itself, since a column with the right name could still differ in
  // type or default.
  for (const char* name : {"Extra4", "VolEX3", "VolEX4", "DrumEX2", "MD5"})
    EXPECT_EQ(dao::ColumnDefinition(sql, name), ShippedColumnDefinition("Songs", name)) << name;
  // 32 bytes of 255 print as 64 hex digits F.
  EXPECT_EQ(testing::Sqlite3(Working(), "SELECT hex(DrumEX2) FROM Songs"), std::string(64, 'F'));
}

TEST_F(SchemaChecks, UpgradeAddsOnlyMd5SilentlyAndSkipsAClosedDatabase) {
  // Dropped before the song is added, so the MD5 text found afterwards can only come from the
  // upgrade. MD5 missing on its own is filled in without a message.
  Open()->TableDefs("Songs").Delete("MD5");
  AddSong("x");
  DbControls().Data1.DatabaseName = Working();
  UpgradeDatabaseSchema(true);
  EXPECT_TRUE(box.calls.empty());
  EXPECT_EQ(Open()->Scalar("SELECT MD5 FROM Songs").AsText(), std::string(32, '0'));

  DbControls().reset();  // the main window's control holds no database
  UpgradeDatabaseSchema(false);
  EXPECT_TRUE(box.calls.empty());
}

TEST_F(SchemaChecks, FieldChecksConvertOldColumnsInPlace) {
  UseAsWorkingCopy(MakeOldDatabase("old.tb6pro"));
  Ui().DebugMode = true;
  DbControls().Data1.DatabaseName = Working();
  const std::vector<std::string> before = Columns();
  dbw::check_fieldsizes_v15();
  EXPECT_EQ(box.Texts(), std::vector<std::string>{"Database conversion for 15.xx version"});
  // Conversion in place must keep the column order as well as the names.
  EXPECT_EQ(Columns(), before);
  auto db = Open();
  dao::TableDef songs = db->TableDefs("Songs");
  EXPECT_EQ(songs.Field("ORDINE").Type, dao::kDouble);
  EXPECT_EQ(songs.Field("KARAOKE").Size, 16);
  dao::Recordset rs = db->OpenRecordset("SELECT KARAOKE, ORDINE FROM Songs ORDER BY ID");
  EXPECT_EQ(rs.Fields("KARAOKE").AsText(), "K");
  EXPECT_EQ(rs.Fields("ORDINE"), dao::Value(10.0));
  rs.MoveNext();
  // An old row without a value stays NULL through the conversion; only the type of the column
  // changes.
  EXPECT_TRUE(rs.Fields("KARAOKE").IsNull());
  rs.MoveNext();
  EXPECT_TRUE(rs.Fields("KARAOKE").IsNull());
  EXPECT_EQ(rs.Fields("ORDINE"), dao::Value(30.0));
  db->Execute("INSERT INTO Songs (Title) VALUES ('new')");
  // A row added after the conversion gets an empty text by default, unlike the NULL kept in
  // converted rows.
  EXPECT_EQ(db->Scalar("SELECT KARAOKE FROM Songs WHERE Title = 'new'").AsText(), "");

  dbw::check_fieldsizes_v15();  // current layout: nothing more, not even in debug mode
  EXPECT_EQ(box.calls.size(), 1u);
}

TEST_F(SchemaChecks, SelFieldIsAddedWhenMissingOnly) {
  DbControls().MainwData1.DatabaseName = Working();
  DbControls().MainwData1.SetRecordSource("Songs");
  DbControls().MainwData1.Refresh();
  // The handle is kept to tell the two cases apart: with SEL present the control keeps its
  // database, and after adding the field it must hold a different one.
  const auto mainDb = DbControls().MainwData1.GetDatabase();
  EnsureSelField();
  EXPECT_EQ(DbControls().MainwData1.GetDatabase(), mainDb);  // left untouched

  Open()->TableDefs("Songs").Delete("SEL");
  EnsureSelField();
  EXPECT_EQ(Open()->TableDefs("Songs").Field("SEL").Type, dao::kBoolean);
  EXPECT_NE(DbControls().MainwData1.GetDatabase(), mainDb);  // closed and bound again
  EXPECT_TRUE(DbControls().MainwData1.HasDatabase());
}

TEST_F(SchemaChecks, RepairFillsEmptyFieldsAndReportsOk) {
  AddSong("a");
  // Empties fields that AddSong may have filled, so the repair has work to do.
  Open()->Execute("UPDATE Songs SET Ordine = NULL, Interpreter = NULL, Title = NULL");
  box.answer = 2;  // Cancel
  RepairSongDatabase();
  EXPECT_EQ(box.calls.size(), 1u);
  // Cancel at the first box must leave the NULLs alone.
  EXPECT_TRUE(Open()->Scalar("SELECT Ordine FROM Songs").IsNull());

  box.calls.clear();
  int n = 0;
  // The callback runs for each box and counts them: the second gets 2, all others 1. This accepts
  // the repair, declines the offer to save and confirms the result.
  box.during = [&] { box.answer = ++n == 2 ? 2 : 1; };  // OK, then No to the save offer
  RepairSongDatabase();
  ASSERT_EQ(box.calls.size(), 3u);
  EXPECT_EQ(box.calls[2].text, "Repair Database : OK");
  auto db = Open();
  EXPECT_EQ(db->Scalar("SELECT Ordine FROM Songs").AsDouble(), 1.0);
  // In SQL a NULL in any part makes the whole joined text NULL, so one query covers all three
  // fields.
  EXPECT_EQ(db->Scalar("SELECT Title || Interpreter || Author FROM Songs").AsText(), "");
  EXPECT_TRUE(DbControls().MainwData1.HasDatabase());
  EXPECT_FALSE(window.closed);
}

TEST_F(SchemaChecks, RepairOfAnUnreadableFileShowsTheErrorAndClosesTheWindow) {
  {
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the repair opens the file.
    std::ofstream(Working(), std::ios::binary | std::ios::trunc) << "not a database at all";
  }
  int n = 0;
  // Same answers as in the successful repair, so only the file's contents make the outcome differ.
  box.during = [&] { box.answer = ++n == 2 ? 2 : 1; };
  RepairSongDatabase();
  EXPECT_EQ(box.calls.back().text, "Database repair - Error #3343");
  EXPECT_TRUE(window.closed);
  EXPECT_TRUE(window.gridVisible);
}

}  // namespace
}  // namespace tb
