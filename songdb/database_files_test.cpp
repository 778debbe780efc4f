/*
 * Runs the file commands on actual database files and checks what they leave behind: song counts,
 * messages, window calls and the binding of both data controls. Every test starts with two songs
 * in the working copy. The box object scripts the answers to questions and records their texts,
 * while window scripts the file dialogs and records the calls. Damaged, foreign and booby-trapped
 * files are made on the spot to see that the library survives them.
 */
#include "songdb/database_files.h"

#include <functional>

#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "platform/dao/database_files.h"
#include "settings/program_settings.h"
#include "songdb/test_support.h"
#include "testing/file_bytes.h"

namespace tb {
namespace {

class DatabaseFiles : public testing::SongDbTest {
 protected:
  // Two songs are the mark of an untouched library: the tests of refused files look for exactly
  // this count.
  DatabaseFiles() {
    AddSong("working one");
    AddSong("working two");
  }
  // Copies the template, so the file has our layout, and adds songs named "other 0", "other 1" and
  // so on; with 0 it stays empty.
  std::string OtherDatabase(const std::string& name, int songs) {
    const std::string path = Paths().DatabaseFolderPath + "/" + name;
    dao::CopyDatabaseFile(TemplateDatabasePath(), path);
    for (int i = 0; i < songs; ++i) AddSong("other " + std::to_string(i), path);
    return path;
  }
  // A failed ASSERT leaves only this helper, and the calling test goes on.
  void ExpectBoundToWorkingCopy() {
    for (dao::DataControl* c : {&DbControls().Data1, &DbControls().MainwData1}) {
      ASSERT_TRUE(c->HasDatabase());
      EXPECT_EQ(c->DatabaseName, Working());
      EXPECT_EQ(c->RecordSource(), "Songs");
    }
  }
};

TEST_F(DatabaseFiles, OpenCompactsTheChosenFileIntoTheWorkingCopy) {
  const std::string other = OtherDatabase("mine.tb6pro", 3);
  dbw::cambiaDB(other, false);
  EXPECT_EQ(SongCount(), 3);
  EXPECT_EQ(SongCount(other), 3);  // the chosen file is only read
  EXPECT_EQ(box.Texts(), std::vector<std::string>{"Loaded: " + other});
  EXPECT_EQ(window.shownName, "mine.tb6pro");
  EXPECT_EQ(DbWindowOptions().DatabaseName, "mine.tb6pro");
  EXPECT_EQ(window.infoLine, "- Press for Database Info");
  EXPECT_TRUE(DbControls().MainwData1.HasDatabase());
  EXPECT_EQ(window.calls.back(), "RefreshList");
  // The redraw is switched off at the start of cambiaDB and comes back through its guard object on
  // return.
  EXPECT_TRUE(window.gridRedraw);

  window.calls.clear();
  box.calls.clear();
  // The empty path below leads to the dialog, which answers with the working copy. The dialog must
  // then be the only recorded call, with the current database name as its preset.
  window.openAnswer = Working();  // the working file itself changes nothing
  DbWindowOptions().DatabaseName = "mine.tb6pro";
  dbw::cambiaDB("", false);
  EXPECT_EQ(window.calls, std::vector<std::string>{"open " + Paths().DatabaseFolderPath + "/mine.tb6pro"});
  EXPECT_TRUE(box.calls.empty());
  EXPECT_TRUE(window.gridRedraw);
}

TEST_F(DatabaseFiles, OpenRefusesBadFilesAndKeepsTheWorkingCopy) {
  const std::string good = OtherDatabase("good.tb6pro", 0);
  // Each of the 300 paths is 207 characters long, over 62,000 in all, so the file is big enough
  // that its first half lacks much of the data.
  Open(good)->Execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
      "INSERT INTO Songs (Title, File) SELECT 'song ' || i, printf('/m/%0200d.mid', i) FROM n");
  const std::string all = tb::testing::ReadBytes(good);
  struct Case { const char* name; std::string content; int number; };
  auto foreign = dao::Database::Create(Paths().DatabaseFolderPath + "/foreign.tb6pro");
  foreign->ExecuteScript("CREATE TABLE Other (x)");
  foreign->Close();
  // Each kind of bad file must be told with its own number: half a database, a file with another
  // header, and a database without a Songs table. The length 19 keeps the zero bytes of the
  // header: 4 bytes and 15 letters.
  for (const Case& c : {Case{"truncated.tb6pro", all.substr(0, all.size() / 2), 3049},
                        Case{"jet.tb6pro", std::string("\0\x01\0\0Standard Jet DB", 19), 3343},
                        Case{"foreign.tb6pro", "", 3078}}) {
    const std::string path = Paths().DatabaseFolderPath + "/" + c.name;
    // Empty content stands for the foreign database, which was already created above and must not
    // be overwritten.
    if (!c.content.empty()) tb::testing::WriteBytes(path, c.content);
    box.calls.clear();
    dbw::cambiaDB(path, true);
    EXPECT_EQ(box.Texts(), std::vector<std::string>{"Database open 1/2- Error #" + std::to_string(c.number)})
        << c.name;
    EXPECT_EQ(SongCount(), 2) << c.name;
  }
}

// A file that passes the first look but fails the schema checks once taken in (a Songs table
// without row IDs and without our columns): opened or restored, it is told and the library
// stays the working copy, every edit of it still working.
TEST_F(DatabaseFiles, AFileRefusedAfterTheTakeInLeavesTheLibrary) {
  const std::string bad = Paths().DatabaseFolderPath + "/keyed.tb6pro";
  dao::Database::Create(bad)->ExecuteScript(
      "CREATE TABLE Songs (ID INTEGER PRIMARY KEY, Title TEXT, File TEXT, Type TEXT, Interpreter TEXT, "
      "Author TEXT, SongList INTEGER) WITHOUT ROWID;"
      "INSERT INTO Songs VALUES (1, 'outside', '/o.mid', 'MID', '', '', 1);");
  const std::string backup = program.Path("backupDB.tb60bk");
  // The same file serves as the backup, so both ways in meet the same refusal.
  std::filesystem::copy_file(bad, backup);
  struct Case { const char* how; std::function<void()> run; const char* told; };
  for (const Case& c : {Case{"opened", [&] { dbw::cambiaDB(bad, true); }, "Database open 1/2- Error #"},
                        Case{"restored", [] { dbw::CmdRestore_Click(); }, "Database restore - Error #"}}) {
    box.calls.clear();
    c.run();
    ASSERT_FALSE(box.calls.empty()) << c.how;
    // Only the beginning is compared, as the number after it is not fixed by this test.
    EXPECT_EQ(box.calls.back().text.rfind(c.told, 0), 0u) << c.how << ": " << box.calls.back().text;
    // Compares titles and not just the count, so the row "outside" of the refused file would show.
    EXPECT_EQ(Open()->Scalar("SELECT group_concat(Title, '|') FROM (SELECT Title FROM Songs ORDER BY ID)").AsText(),
              "working one|working two") << c.how;
    // Reading alone would not prove the library usable, so it is changed, added to and deleted
    // from. The added song goes again, because the second case expects the same two titles.
    Open()->Execute("UPDATE Songs SET Volume = 90");
    AddSong("added after");
    Open()->Execute("DELETE FROM Songs WHERE Title = 'added after'");
    ExpectBoundToWorkingCopy();
  }
}

TEST_F(DatabaseFiles, SaveCopiesTheWorkingCopyOut) {
  const std::string target = Paths().DatabaseFolderPath + "/saved.tb6pro";
  DbWindowOptions().DatabaseName = "a/b:c.tb6pro";
  window.saveAnswer = target;
  dbw::salvaDB();
  EXPECT_EQ(window.calls.front(), "save " + Paths().DatabaseFolderPath + "/a_b_c.tb6pro");
  EXPECT_EQ(SongCount(target), 2);
  EXPECT_EQ(box.Texts(), std::vector<std::string>{"File saved successfully."});
  // The command strips letters from the date text before storing it; the two are equal because
  // that text has none.
  EXPECT_EQ(Settings().Dbdata, TodayText());
  EXPECT_EQ(DbWindowOptions().DatabaseName, "saved.tb6pro");
  EXPECT_TRUE(FileExists(Paths().DatabaseOptionsPath));
  ExpectBoundToWorkingCopy();

  // Makes the working copy differ from the saved file: had the No been ignored, the target would
  // hold 3 songs and not 2.
  AddSong("third");
  box.calls.clear();
  box.answer = 2;  // No to overwriting
  dbw::salvaDB();
  EXPECT_EQ(box.Texts(), std::vector<std::string>{"File already exists, overwrite the file?"});
  EXPECT_EQ(SongCount(target), 2);
  ExpectBoundToWorkingCopy();

  box.calls.clear();
  // With Yes as the standing answer, only the comparison with the working path can stop this save.
  box.answer = 1;
  window.saveAnswer = Working();
  dbw::salvaDB();
  EXPECT_EQ(box.Texts(), std::vector<std::string>{"Database already exists!"});
  EXPECT_TRUE(window.gridRedraw);

  box.calls.clear();
  // The folder does not exist, so no overwrite question comes up and the copy itself fails; one
  // message is all that is shown.
  window.saveAnswer = Paths().DatabaseFolderPath + "/missing folder/x.tb6pro";
  dbw::salvaDB();
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].title, "Warning!");
  EXPECT_EQ(box.calls[0].text.rfind("Error saving file. ", 0), 0u);
  ExpectBoundToWorkingCopy();
}

TEST_F(DatabaseFiles, BackupAndRestoreRoundTrip) {
  const std::string backup = program.Path("backupDB.tb60bk");
  box.calls.clear();
  dbw::CmdRestore_Click();
  EXPECT_EQ(box.Texts(), std::vector<std::string>{"Backup does not exist create a BackUp first."});

  box.calls.clear();
  dbw::CmdBackUp_Click();
  EXPECT_EQ(box.Texts(), (std::vector<std::string>{"Do you want to backup now?", "BackUp done successfully."}));
  EXPECT_EQ(SongCount(backup), 2);
  ExpectBoundToWorkingCopy();

  AddSong("after the backup");
  dbw::BackUpDB(backup, true);  // a new backup replaces the previous one
  EXPECT_EQ(SongCount(backup), 3);
  // With the library empty, the 3 songs found after the restore can only come from the backup.
  Open()->Execute("DELETE FROM Songs");

  box.calls.clear();
  dbw::CmdRestore_Click();
  ASSERT_EQ(box.calls.size(), 2u);
  EXPECT_EQ(box.calls[0].text.rfind("Last backup restore made? \r\n Warning the current database will be lost.", 0), 0u);
  EXPECT_EQ(box.calls[1].text, "Restored.");
  EXPECT_EQ(SongCount(), 3);
  ExpectBoundToWorkingCopy();

  // A damaged backup is refused: the working copy stays as it was.
  const std::string bytes = tb::testing::ReadBytes(backup);
  // 1024 bytes cut the database short. The count must stay at the 3 songs of the restore before.
  tb::testing::WriteBytes(backup, bytes.substr(0, 1024));
  box.calls.clear();
  dbw::CmdRestore_Click();
  EXPECT_EQ(box.calls.back().text.rfind("Database restore - Error #", 0), 0u);
  EXPECT_EQ(SongCount(), 3);
  ExpectBoundToWorkingCopy();
}

// A file from outside whose triggers empty the library on any edit, with a view beside them:
// opened or restored, it brings neither along, and the edits after it lose no song.
TEST_F(DatabaseFiles, AnOutsideFileBringsNoTriggerOrView) {
  // The triggers fire on an update and on an insert, the two edits that expectNothingRuns makes.
  const auto arm = [&](const std::string& path) {
    Open(path)->ExecuteScript(
        "CREATE TRIGGER wipe AFTER UPDATE ON Songs BEGIN DELETE FROM Songs; DELETE FROM Locatori; END;"
        "CREATE TRIGGER wipe_new AFTER INSERT ON Songs BEGIN DELETE FROM Songs; END;"
        "CREATE VIEW everything AS SELECT * FROM Songs;");
  };
  // Looks for leftovers in the schema first, then edits: one surviving trigger would make the
  // final count wrong.
  const auto expectNothingRuns = [&](const char* how, int64_t songs) {
    EXPECT_EQ(Open()->Scalar("SELECT count(*) FROM sqlite_schema WHERE type IN ('trigger', 'view')").AsLong(), 0) << how;
    Open()->Execute("UPDATE Songs SET Title = Title || ' edited'");
    AddSong("added after");
    EXPECT_EQ(SongCount(), songs + 1) << how;
  };
  const std::string other = OtherDatabase("wiper.tb6pro", 3);
  arm(other);
  ASSERT_TRUE(dbw::cambiaDB(other, true));
  expectNothingRuns("opened", 3);

  const std::string backup = program.Path("backupDB.tb60bk");
  dbw::BackUpDB(backup, true);
  // Done after the backup, which would otherwise write a new file over the triggers.
  arm(backup);
  box.calls.clear();
  dbw::CmdRestore_Click();
  EXPECT_EQ(box.calls.back().text, "Restored.");
  // The 3 opened songs and the one added by the first check were backed up, so 4 are restored and
  // the check ends at 5.
  expectNothingRuns("restored", 4);
}

TEST_F(DatabaseFiles, EmptyingLeavesNamedListsAndNoSongs) {
  auto db = Open();
  // A locator and a renamed list with options of its own give the emptying something to undo.
  db->Execute("INSERT INTO Locatori (ID_SONG, Loc1) VALUES (1, 500)");
  db->Execute("UPDATE SongList SET Nome = 'Party', OPZIONI = ?1 WHERE ID = 7", {dao::Value::Blob("\x01\x00\x01")});
  box.answer = 2;
  int n = 0;
  // Counts the questions: the first gets 2 and the later ones 1, so nothing is saved but the
  // database is emptied.
  box.during = [&] { box.answer = ++n == 1 ? 2 : 1; };  // No to saving, Yes to emptying
  dbw::CMD_SVUOTA_Click();
  EXPECT_EQ(SongCount(), 0);
  db = Open();
  EXPECT_EQ(db->Scalar("SELECT count(*) FROM Locatori").AsLong(), 0);
  // Each name is compared with its own ID, so swapped names would lower the count of 40.
  EXPECT_EQ(db->Scalar("SELECT count(*) FROM SongList WHERE Nome = 'SongList ' || ID AND OPZIONI = ?1",
                       {dao::Value::Blob("\xff\xff\xff")}).AsLong(), 40);
  std::string date = TodayText();
  // The name serves as a file name, where the slashes of the date cannot stand.
  for (char& c : date) c = c == '/' ? '_' : c;
  EXPECT_EQ(DbWindowOptions().DatabaseName, date + "Tb6Database.tb6pro");
  EXPECT_EQ(window.shownName, DbWindowOptions().DatabaseName);
  EXPECT_NE(std::find(window.calls.begin(), window.calls.end(), "list 7 SongList 7"), window.calls.end());
  EXPECT_FALSE(Ui().DatabaseFilling);
  ExpectBoundToWorkingCopy();
}

TEST_F(DatabaseFiles, ResetTakesTheTemplateAndKeepsIt) {
  dbw::RESET();
  EXPECT_EQ(SongCount(), 0);
  AddSong("again");
  // The second reset works only if the first left the template in place.
  dbw::RESET();
  EXPECT_EQ(SongCount(), 0);
  EXPECT_TRUE(FileExists(TemplateDatabasePath()));
  // Without a template the reset must replace nothing and say nothing: the song added next stays.
  std::filesystem::remove(TemplateDatabasePath());
  AddSong("kept");
  dbw::RESET();
  EXPECT_EQ(SongCount(), 1);
  EXPECT_TRUE(box.calls.empty());
}

TEST_F(DatabaseFiles, AutomaticCopyReplacesThePreviousOnlyWhenComplete) {
  const std::string copy = Paths().DatabaseFolderPath + "/current_database.tb6pro";
  MakeAutomaticCopy();
  EXPECT_EQ(SongCount(copy), 2);
  AddSong("third");
  MakeAutomaticCopy();
  EXPECT_EQ(SongCount(copy), 3);
  // Now the source is no database, so the copy must fail, leaving the previous one with its 3
  // songs, no temporary file beside it and no message.
  tb::testing::WriteBytes(Working(), "garbage");
  MakeAutomaticCopy();
  EXPECT_EQ(SongCount(copy), 3);
  EXPECT_FALSE(FileExists(Paths().DatabaseFolderPath + "/current_database.tbtemp"));
  EXPECT_TRUE(box.calls.empty());
}

}  // namespace
}  // namespace tb
