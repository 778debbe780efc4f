/*
 * Runs the database window through load, first activation and unload, and counts the songs for its
 * information line. Loading prepares the table and the options while the grid is hidden, then lets
 * the window draw. The first activation may offer to open another database or to save a backup,
 * and unloading stores the options before it closes the data control. The counts go through one
 * helper on the shared data control, which opens the database when it is not open yet.
 */
#include "songdb/database_window_storage.h"

#include <cstdio>
#include <ctime>

#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/text_conversions.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "settings/program_settings.h"
#include "songdb/database_files.h"
#include "songdb/database_controls.h"
#include "songdb/database_path.h"
#include "songdb/database_window_options.h"
#include "songdb/schema_repair.h"
#include "songdb/songdb_events.h"

namespace tb {
namespace {

int64_t CountSongs(const std::string& where = "") {
  dao::DataControl& data = DbControls().Data1;
  if (!data.HasDatabase()) {
    data.DatabaseName = GetDatabasePath(false);
    data.Refresh();
  }
  // The condition is pasted into the SQL as it stands, so callers must pass fixed text, never
  // something typed by the user.
  return data.GetDatabase()->Scalar("SELECT count(*) FROM Songs " + where).AsLong();
}

// Days since 1970 of a dd/mm/yyyy text; false when it is no date.
bool DayNumber(const std::string& text, long& day) {
  int d = 0, m = 0, y = 0;
  char tail = 0;
  // The extra %c catches trailing text: "05/03/2024x" fills four fields instead of three and is
  // refused.
  if (std::sscanf(text.c_str(), "%d/%d/%d%c", &d, &m, &y, &tail) != 3) return false;
  if (d < 1 || d > 31 || m < 1 || m > 12 || y < 1900 || y > 9999) return false;
  std::tm tm{};
  tm.tm_mday = d;
  tm.tm_mon = m - 1;
  tm.tm_year = y - 1900;
  tm.tm_hour = 12;
  // timegm normalises the date in tm: 31/02 turns into a day in March, so tm_mday no longer equals
  // d. Noon lies inside the day, and the division drops the half: 02/01/1970 gives 129600 / 86400
  // = 1.
  const std::time_t t = timegm(&tm);
  if (tm.tm_mday != d) return false;  // 31/02 and the like
  day = static_cast<long>(t / 86400);
  return true;
}

}  // namespace

namespace dbw {

void Form_Load() {
  SongDatabaseControls& c = DbControls();
  songdb::SongDbEvents& ev = songdb::Events();
  // Stays true until the grid is filled, redrawn and visible again.
  Ui().DatabaseFilling = true;
  emit ev.GridVisibilitySet(false);
  emit ev.CombosFillRequested(false);
  emit ev.GridRedrawSet(false);
  c.Data1.DatabaseName = GetDatabasePath(false);
  emit ev.InfoLineShown(DbText("- Press for Database Info"));
  try {
    EnsureSelField();
    check_fieldsizes_v15();
  } catch (...) {
    // The window stays usable on the file as it is; the user learns why a column is missing.
    DialogBox().QueryEx(Ui().DatabaseWindowHandle,
                        DbText("Database open 1/2- Error #") + std::to_string(CurrentFailureNumber()),
                        DbText("Error!"), DialogBox().OKOnly(), 0, false);
  }
  // The folder from the settings comes first. The one in the options file is known only after
  // ReadDBOpzioni and replaces it further down if it is a folder.
  RestoreExplorerFolder();
  emit ev.ControlCharsetsRequested();
  ReadDBOpzioni();
  ApplyDBOpzioni();
  emit ev.ListRefreshRequested();
  emit ev.SongListNameAddRequested();
  const std::string& folder = DbWindowOptions().ExplorerFolder;
  if (IsFolder(folder)) emit ev.ExplorerFolderSet(folder);
  emit ev.GridRedrawSet(true);
  emit ev.GridVisibilitySet(true);
  Ui().DatabaseFilling = false;
  Ui().DatabaseWindowLoaded = true;
}

void Form_Activate() {
  if (Ui().DatabaseFirstActivationDone) return;
  // Set before the first question, so an activation that arrives while a dialog is open, or after
  // it closes, does not ask again.
  Ui().DatabaseFirstActivationDone = true;
  try {
    if (CountSongs() == 0 &&
        DialogBox().QueryEx(Ui().DatabaseWindowHandle,
                            DbText("The database is empty, if you come from an update you can open your "
                                   "current database from 'Documents \\ TamboroPro \\ "
                                   "current_database.tb6pro' \r\n Open the database? (choose NO if you "
                                   "are not from an update)"),
                            DbText("Info"), DialogBox().YesNo(), 0, false) == 1) {
      cambiaDB("", false);
    }
    long last = 0, today = 0;
    DayNumber(TodayText(), today);
    if (!DayNumber(Settings().Dbdata, last)) throw dao::DaoError(dao::kTypeMismatch, "Type mismatch");
    // With the stored date on day 100, day 107 stays quiet and day 108 asks. An empty database
    // gets no backup offer.
    if (last + 7 < today && CountSongs() > 0 &&
        DialogBox().QueryEx(Ui().DatabaseWindowHandle,
                            DbText("The database has not been saved for more than 7 days. Save a backup now?"),
                            DbText("Info"), DialogBox().YesNo(), 0, false) == 1) {
      salvaDB();
    }
  } catch (...) {
    DialogBox().QueryEx(nullptr,
                        DbText("Error on activate DB #") + std::to_string(CurrentFailureNumber()) + "\r\n" +
                            DbText("Check computer data format"),
                        "", "OK", 0, false);
  }
  // Runs after every outcome, including a refusal or an error. A refused reminder thus waits
  // another week, and an unreadable date is replaced by a good one.
  Settings().Dbdata = RemoveLetters(TodayText());
}

void Form_Unload() {
  songdb::SongDbEvents& ev = songdb::Events();
  // Each step swallows its own exceptions, so a failure in one does not keep the later ones from
  // running.
  auto step = [](auto&& f) {
    try {
      f();
    } catch (...) {
    }
  };
  step([&] { emit ev.ToolWindowUnloadRequested(); });
  step([&] {
    DatabaseWindowOptions& o = DbWindowOptions();
    // Without widths from the window, the ones already in the record are kept.
    if (Ui().DatabaseColumnWidths) o.ColumnWidths = *Ui().DatabaseColumnWidths;
    o.ExplorerFolder = Ui().DatabaseExplorerFolder;
    DBSalvaOpzioni();
  });
  // The whole table decides, not what the window's filters happen to show.
  int64_t count = 0;
  // Must come before the Close below. If counting fails, count stays 0 and no automatic copy is
  // made.
  step([&] { count = CountSongs(); });
  step([&] { DbControls().Data1.Close(); });
  step([&] { Settings().MedExpDir2 = Ui().DatabaseExplorerFolder; });
  if (count > 10) step([] { MakeAutomaticCopy(); });
  step([&] { emit ev.PerformanceViewRequested(); });
}

void ShowDatabaseInfo() {
  songdb::SongDbEvents& ev = songdb::Events();
  emit ev.GridRedrawSet(false);
  // A failed count shows as 0, so one bad query does not lose the whole line.
  auto count = [](const char* where) {
    try {
      return CountSongs(where);
    } catch (...) {
      return int64_t{0};
    }
  };
  const int64_t all = count("");
  // Karaoke cuts across the kinds: a MID song with a K in this field counts both here and as MIDI,
  // so the figures need not add up to the total.
  const int64_t karaoke = count("WHERE Karaoke LIKE '%K%'");
  const int64_t audio = count("WHERE Type IN ('MP3','WAV','WMA')");
  const int64_t video = count("WHERE Type IN ('AVI','MPG','FLV','MP4','WMV')");
  const int64_t midi = count("WHERE Type IN ('MID','KAR')");
  const int64_t text = count("WHERE Type IN ('TXT','RTF')");
  emit ev.TotalShown(DbText("Total : ") + std::to_string(all));
  emit ev.InfoLineShown("KARAOKE:" + std::to_string(karaoke) + " - Midi Songs:" + std::to_string(midi) +
                 " - Audio Songs:" + std::to_string(audio) + " - Video Songs:" + std::to_string(video) +
                 " - TEXT Songs:" + std::to_string(text));
  emit ev.GridRedrawSet(true);
  emit ev.ListRefreshRequested();
  emit ev.DatabaseNameShown(DbWindowOptions().DatabaseName);
}

void ButtonDbInfo_Click() { ShowDatabaseInfo(); }

void CommitComputerName(const std::string& typed) {
  std::string name = CleanCsvField(typed, "");
  if (name.empty()) name = "(no named)";
  // Changes only the record; the file gets the name at the next DBSalvaOpzioni, such as the one in
  // Form_Unload.
  DbWindowOptions().ComputerLabel = name;
  emit songdb::Events().ComputerNameShown(name);
}

void RestoreExplorerFolder() {
  const std::string& folder = Settings().MedExpDir2;
  // Paths under four bytes, such as "/" or "C:\", are ignored, and the explorer gets no event.
  if (folder.size() < 4 || !IsFolder(folder)) return;
  emit songdb::Events().ExplorerFolderSet(folder);
}

}  // namespace dbw
}  // namespace tb
