/*
 * Tests the window's options file, first activation, unload, information line and computer name
 * through the same functions the window uses. The fixture supplies a message box with a preset
 * answer and a recorder of window events, and the tests check what these noted along with the
 * files and settings left behind. Several tests put the first-activation flag or the stored date
 * back by hand to act out a new run.
 */
#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "settings/program_settings.h"
#include "songdb/database_window_options.h"
#include "songdb/database_window_storage.h"
#include "songdb/test_support.h"
#include "testing/file_bytes.h"

namespace tb {
namespace {

using DatabaseWindow = testing::SongDbTest;

std::vector<std::string> FileLines(const std::string& path) {
  std::vector<std::string> lines;
  std::string text = tb::testing::ReadBytes(path), line;
  // Only lines closed by "\r\n" are returned, so the count of 43 below also proves that the last
  // value has its line end.
  for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

TEST_F(DatabaseWindow, OptionsFileDefaultsRepairAndRoundTrip) {
  dbw::ReadDBOpzioni();  // no file yet
  // A reference to the shared record, so the later reads show through it without fetching it
  // again.
  const DatabaseWindowOptions& o = DbWindowOptions();
  EXPECT_EQ(o.GridFontName, "Calibri");
  EXPECT_EQ(o.GridFontSize, 8);
  EXPECT_EQ(o.GridBackColor, 2368548);
  EXPECT_EQ(o.GridForeColor, 16383999);
  EXPECT_EQ(o.SortColumn, 1);
  EXPECT_EQ(o.ColumnWidths[7], 3000);
  EXPECT_EQ(o.ComputerLabel.rfind("Computer ", 0), 0u);
  EXPECT_EQ(o.DatabaseName, DateStampedDatabaseName());
  std::vector<std::string> lines = FileLines(Paths().DatabaseOptionsPath);
  ASSERT_EQ(lines.size(), 43u);
  EXPECT_EQ(lines[1], "\"Calibri\"");
  EXPECT_EQ(lines[3], "#FALSE#");

  lines[0] = "\"party, vol. 2.tb6pro\"";
  lines[2] = "8";
  lines[11] = "12";
  lines[38] = "\"spare\"";
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  tb::testing::WriteBytes(Paths().DatabaseOptionsPath, text);
  dbw::ReadDBOpzioni();
  EXPECT_EQ(o.DatabaseName, "party, vol. 2.tb6pro");
  EXPECT_EQ(o.GridFontSize, 12);
  dbw::DBSalvaOpzioni();
  lines = FileLines(Paths().DatabaseOptionsPath);
  EXPECT_EQ(lines[2], "12");
  EXPECT_EQ(lines[11], "12");

  // A short file: the defaults, and the file left as it was; the spare values stay.
  const std::string shortFile = text.substr(0, text.rfind("#FALSE#"));
  // The cut removes the 43rd line, so reading fails only at the very last flag. By then size 12
  // and the text "spare" are in the record; the defaults put the size back to 8 but leave the
  // spare text alone.
  tb::testing::WriteBytes(Paths().DatabaseOptionsPath, shortFile);
  dbw::ReadDBOpzioni();
  EXPECT_EQ(o.DatabaseName, DateStampedDatabaseName());
  EXPECT_EQ(o.GridFontSize, 8);
  EXPECT_EQ(o.SpareText, "spare");
  EXPECT_EQ(tb::testing::ReadBytes(Paths().DatabaseOptionsPath), shortFile);
}

TEST_F(DatabaseWindow, FirstActivationOffersToOpenAnEmptyDatabase) {
  // Today's date keeps the weekly reminder out of the way, so the only question can be the one
  // about the empty database.
  Settings().Dbdata = TodayText();
  DbWindowOptions().DatabaseName = "last.tb6pro";
  dbw::Form_Activate();
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text.rfind("The database is empty, if you come from an update", 0), 0u);
  EXPECT_EQ(window.calls.front(), "open " + Paths().DatabaseFolderPath + "/last.tb6pro");
  dbw::Form_Activate();
  EXPECT_EQ(box.calls.size(), 1u);  // only the first activation of a run asks
}

TEST_F(DatabaseWindow, WeeklyReminderAndABadDate) {
  // One song is enough to avoid the question about an empty database and to allow the reminder.
  AddSong("one");
  // Eight days is the first age that passes the test last + 7 < today.
  std::time_t t = std::time(nullptr) - 8 * 86400;
  std::tm tm{};
  localtime_r(&t, &tm);
  char old[16];
  std::strftime(old, sizeof old, "%d/%m/%Y", &tm);
  Settings().Dbdata = old;
  // Only the answer 1 saves; 2 refuses, and the stored date must still move to today.
  box.answer = 2;
  dbw::Form_Activate();
  EXPECT_EQ(box.Texts(), std::vector<std::string>{"The database has not been saved for more than 7 days. Save a backup now?"});
  EXPECT_EQ(Settings().Dbdata, TodayText());

  // Acts out a new run. The date was renewed by the activation above, so nothing is asked.
  Ui().DatabaseFirstActivationDone = false;
  box.calls.clear();
  dbw::Form_Activate();  // within the week: no reminder
  EXPECT_TRUE(box.calls.empty());

  Ui().DatabaseFirstActivationDone = false;
  // The parser stops at the first "-" with one field read, which leads to the type mismatch,
  // number 13.
  Settings().Dbdata = "2024-13-45";
  dbw::Form_Activate();
  EXPECT_EQ(box.Texts(), std::vector<std::string>{"Error on activate DB #13\r\nCheck computer data format"});
  EXPECT_EQ(Settings().Dbdata, TodayText());
}

TEST_F(DatabaseWindow, UnloadLeavesTheAutomaticCopyAboveTenSongs) {
  const std::string copy = Paths().DatabaseFolderPath + "/current_database.tb6pro";
  // Ten is the largest count that leaves no copy; the eleventh song added below crosses the limit.
  for (int i = 0; i < 10; ++i) AddSong("s" + std::to_string(i));
  dbw::Form_Unload();
  EXPECT_FALSE(FileExists(copy));
  EXPECT_TRUE(FileExists(Paths().DatabaseOptionsPath));
  AddSong("eleventh");
  dbw::Form_Unload();
  EXPECT_EQ(SongCount(copy), 11);
}

TEST_F(DatabaseWindow, InformationLineCountsEveryKind) {
  auto db = Open();
  // The lower-case k counts as karaoke and "+" does not, giving 3. MID and KAR are counted as MIDI
  // as well, and MP3 and WMA make the 2 audio songs.
  db->Execute("INSERT INTO Songs (Type, Karaoke) VALUES ('MID','K,F'), ('KAR','K,'), ('MP3','+'), "
              "('MP4',''), ('WMA','k')");
  dbw::ShowDatabaseInfo();
  EXPECT_EQ(window.total, "Total : 5");
  EXPECT_EQ(window.infoLine, "KARAOKE:3 - Midi Songs:2 - Audio Songs:2 - Video Songs:1 - TEXT Songs:0");
  EXPECT_EQ(window.calls.back(), "RefreshList");
}

TEST_F(DatabaseWindow, ComputerNameIsCleaned) {
  struct Case { const char* typed; const char* want; };
  // The cases cover blanks only, quotes that are taken out, and a character that is replaced by a
  // space.
  for (auto c : {Case{"   ", "(no named)"}, Case{"\"Stage\" PC", "Stage PC"}, Case{"a*b", "a b"}}) {
    dbw::CommitComputerName(c.typed);
    EXPECT_EQ(DbWindowOptions().ComputerLabel, c.want);
  }
}

}  // namespace
}  // namespace tb
