#include "platform/dao/database_files.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/dao/database.h"
#include "platform/dao/test_support.h"
#include "platform/dao/text_fold.h"
#include "testing/temp_folder.h"

namespace tb::dao {
namespace {

using testing::ErrorOf;

class DaoFiles : public ::testing::Test {
 protected:
  // A database with rows rows; enough of them to span many pages.
  std::string MakeDatabase(const std::string& name, int rows) {
    const std::string path = dir.Path(name);
    auto db = Database::Create(path);
    db->ExecuteScript("CREATE TABLE Songs (ID INTEGER PRIMARY KEY, Title TEXT(255))");
    db->ExecuteScript("BEGIN");
    for (int i = 0; i < rows; ++i) {
      db->Execute("INSERT INTO Songs (Title) VALUES (?1)", {Value("song " + std::to_string(i) + std::string(200, 'x'))});
    }
    db->ExecuteScript("COMMIT");
    return path;
  }
  int64_t Rows(const std::string& path) {
    return Database::Open(path)->Scalar("SELECT count(*) FROM Songs").AsLong();
  }
  tb::testing::TempFolder dir{"tb_dao_files"};
};

TEST_F(DaoFiles, CompactionCopiesAndRefusesAnExistingTarget) {
  const std::string source = MakeDatabase("a.tb6pro", 50);
  {
    auto db = Database::Open(source);
    db->Execute("DELETE FROM Songs WHERE ID > 10");
  }
  CompactDatabase(source, dir.Path("b.tb6pro"));
  EXPECT_EQ(Rows(dir.Path("b.tb6pro")), 10);
  EXPECT_LT(std::filesystem::file_size(dir.Path("b.tb6pro")), std::filesystem::file_size(source));
  EXPECT_EQ(ErrorOf([&] { CompactDatabase(source, dir.Path("b.tb6pro")); }), kDatabaseExists);
  EXPECT_EQ(dir.EntryCount(), 2u);  // no temporary file left behind
}

TEST_F(DaoFiles, ReplacingKeepsTheOldFileWhenTheSourceIsBad) {
  const std::string target = MakeDatabase("TB6.tb6pro", 5);
  const std::string good = MakeDatabase("good.tb6pro", 300);
  const std::string bytes = dir.Read("good.tb6pro");
  const std::string truncated = dir.Write("truncated.tb6pro", bytes.substr(0, bytes.size() / 2));
  const std::string foreign = dir.Write("foreign.tb6pro", "Standard Jet DB\0\0\0\0");
  const size_t before = dir.EntryCount();

  EXPECT_EQ(ErrorOf([&] { CompactDatabaseReplacing(truncated, target); }), kCannotOpen);
  EXPECT_EQ(ErrorOf([&] { CompactDatabaseReplacing(foreign, target); }), kUnrecognizedFormat);
  EXPECT_EQ(ErrorOf([&] { CopyDatabaseFile(dir.Path("missing.tb6pro"), target); }), kFileNotFound);
  EXPECT_EQ(Rows(target), 5);
  EXPECT_EQ(dir.EntryCount(), before);
  EXPECT_FALSE(IsValidDatabaseFile(truncated));
  EXPECT_TRUE(IsValidDatabaseFile(good));

  CopyDatabaseFile(good, target);
  EXPECT_EQ(Rows(target), 300);
  CompactDatabaseReplacing(target, dir.Path("backup.tb60bk"));
  EXPECT_EQ(Rows(dir.Path("backup.tb60bk")), 300);
}

TEST_F(DaoFiles, AnyDamageBehindTheHeaderIsToldAsDamage) {
  const std::string schemaFormat = MakeDatabase("format.tb6pro", 3);
  std::string bytes = dir.Read("format.tb6pro");
  bytes[47] = 9;  // a schema format SQLite does not know
  dir.Write("format.tb6pro", bytes);
  const std::string schemaText = MakeDatabase("schema.tb6pro", 3);
  const std::string damage = "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE TABLE Songs (' WHERE name = 'Songs'";
  // Our own connections are defensive: they cannot write the schema table. The sqlite3 tool can.
  EXPECT_THROW(Database::Open(schemaText)->ExecuteScript(damage), DaoError);
  ASSERT_EQ(std::system(("sqlite3 '" + schemaText + "' \"" + damage + "\"").c_str()), 0);
  for (const std::string& path : {schemaFormat, schemaText}) {
    EXPECT_EQ(ErrorOf([&] { CheckDatabaseFile(path); }), kCannotOpen) << path;
    EXPECT_FALSE(IsValidDatabaseFile(path)) << path;
  }
}

// A table whose computed column cannot even be computed (its sum overflows), and whose
// CHECK clauses refuse any row past the third: the checks never compute them, and the copy
// taken in keeps the rows, types, collations, defaults, integer key and plain indexes, without
// them (an index over an expression, other keys, NOT NULL and UNIQUE stay behind too).
TEST_F(DaoFiles, AFileTakenInLeavesComputedColumnsAndCheckClausesBehind) {
  const std::string source = dir.Path("hostile.tb6pro");
  {
    // Made through SQLite alone: our connections read every column of a row they change.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(source.c_str(), &raw), SQLITE_OK);
    ASSERT_TRUE(SetUpConnection(raw));
    ASSERT_EQ(sqlite3_exec(raw,
        "CREATE TABLE Songs (ID INTEGER PRIMARY KEY, Title TEXT(255) COLLATE TBFOLD CHECK (ID <= 3), "
        "Volume INTEGER DEFAULT 100, CONSTRAINT few CHECK (ID < 4));"
        "CREATE INDEX SongsTitle ON Songs (Title);"
        "CREATE INDEX SongsTwice ON Songs (Volume * 2);"
        "CREATE TABLE Plain (a TEXT);"
        "CREATE TABLE Locks (Name TEXT PRIMARY KEY, Needed INTEGER NOT NULL, Once INTEGER UNIQUE);"
        "INSERT INTO Locks VALUES ('a', 1, 1);"
        "INSERT INTO Songs (Title) VALUES ('a'), ('b'), ('c');"
        // Added after the rows: with CHECK clauses, SQLite computes it for every row it adds.
        "ALTER TABLE Songs ADD COLUMN Big INTEGER AS (abs(-9223372036854775807 - ID)) VIRTUAL;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
  }
  EXPECT_TRUE(IsValidDatabaseFile(source));
  const std::string target = dir.Path("TB6.tb6pro");
  TakeInDatabaseReplacing(source, target);
  auto db = Database::Open(target);
  EXPECT_EQ(db->Scalar("SELECT count(*) FROM pragma_table_xinfo('Songs') WHERE hidden <> 0").AsLong(), 0);
  EXPECT_EQ(db->Scalar("SELECT group_concat(name) FROM pragma_index_list('Songs')").AsText(), "SongsTitle");
  db->Execute("INSERT INTO Songs (Title) VALUES ('d')");
  db->Execute("UPDATE Songs SET Title = Title || '!'");
  EXPECT_EQ(db->Scalar("SELECT group_concat(ID || Title || Volume) FROM (SELECT * FROM Songs ORDER BY ID)").AsText(),
            "1a!100,2b!100,3c!100,4d!100");
  EXPECT_EQ(db->Scalar("SELECT count(*) FROM Songs WHERE Title = 'A!'").AsLong(), 1);  // still TBFOLD
  EXPECT_EQ(db->Scalar("SELECT sql FROM sqlite_schema WHERE name = 'Plain'").AsText(), "CREATE TABLE Plain (a TEXT)");
  // Keys, NOT NULL and unique columns of a table refuse no row of ours either.
  db->Execute("INSERT INTO Locks (Name, Once) VALUES ('a', 1)");
  EXPECT_EQ(db->Scalar("SELECT count(*) FROM Locks").AsLong(), 2);
}

// A table whose only fault is in its defaults: an expression, or a literal of a megabyte, that
// every row we add would store again. Taken in, the table keeps its rows and its small literal
// defaults, the kinds our own schema gives, and drops the others.
TEST_F(DaoFiles, AFileTakenInLeavesCostlyDefaultsBehind) {
  const std::string source = dir.Path("bomb.tb6pro");
  Database::Create(source)->ExecuteScript(
      "CREATE TABLE Songs (ID INTEGER PRIMARY KEY, Title TEXT(255), Zeros BLOB DEFAULT (zeroblob(1000000)), "
      "Noise BLOB DEFAULT (randomblob(1000)), Long TEXT DEFAULT '" + std::string(1000000, 'x') + "', "
      "Locators BOOLEAN DEFAULT FALSE, Volume INTEGER DEFAULT 100, Extra1 BLOB(4) DEFAULT X'FFFFFFFF', "
      "Karaoke TEXT(16) DEFAULT '', Gain REAL DEFAULT -1.5);"
      "INSERT INTO Songs (ID, Title, Zeros, Noise, Long) VALUES (1, 'kept', X'01', X'02', 'short')");
  const std::string target = dir.Path("TB6.tb6pro");
  TakeInDatabaseReplacing(source, target);
  auto db = Database::Open(target);
  db->Execute("INSERT INTO Songs (Title) VALUES ('added')");
  EXPECT_EQ(db->Scalar("SELECT group_concat(ifnull(length(Zeros), '-') || ',' || ifnull(length(Noise), '-') || ',' || "
                       "ifnull(length(Long), '-'), ';') FROM (SELECT * FROM Songs ORDER BY ID)").AsText(), "1,1,5;-,-,-");
  EXPECT_EQ(db->Scalar("SELECT quote(Locators) || quote(Volume) || quote(Extra1) || quote(Karaoke) || quote(Gain) "
                       "FROM Songs WHERE Title = 'added'").AsText(), "0100X'FFFFFFFF'''-1.5");
}

TEST_F(DaoFiles, RepairRebuildsASoundFileInPlace) {
  const std::string path = MakeDatabase("TB6.tb6pro", 20);
  RepairDatabase(path);
  EXPECT_EQ(Rows(path), 20);
  const std::string junk = dir.Write("junk.tb6pro", "nothing");
  EXPECT_EQ(ErrorOf([&] { RepairDatabase(junk); }), kUnrecognizedFormat);
}


// A copy that replaces a file keeps that file's mode; a new one gets the usual mode of a new
// file, never the owner-only mode of a private temporary.
TEST_F(DaoFiles, ReplacementsKeepTheFileMode) {
  namespace fs = std::filesystem;
  const std::string source = MakeDatabase("a.tb6pro", 5);
  const std::string target = MakeDatabase("TB6.tb6pro", 1);
  const auto shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                      fs::perms::group_write | fs::perms::others_read;
  fs::permissions(target, shared);
  CopyDatabaseFile(source, target);
  EXPECT_EQ(Rows(target), 5);
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, shared);
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  RepairDatabase(target);
  CompactDatabaseReplacing(source, target);
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  const mode_t mask = ::umask(022);
  CompactDatabase(source, dir.Path("new.tb6pro"));
  ::umask(mask);
  EXPECT_EQ(fs::status(dir.Path("new.tb6pro")).permissions() & fs::perms::all,
            shared & ~(fs::perms::group_write));
}

}  // namespace
}  // namespace tb::dao
