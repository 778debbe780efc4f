/*
 * Opens, saves, backs up, restores, resets and empties the song database, and keeps an automatic
 * copy of it. The work is done on one working copy, shared by two data controls, Data1 and
 * MainwData1; a command releases it before its file is copied or replaced and binds it again
 * afterwards. An outside file is first checked, then taken in beside the working copy and upgraded
 * there, and only then put in its place. The commands tell the window what to do through events,
 * and failures are caught here instead of reaching the caller.
 */
#include "songdb/database_files.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <string>

#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "core/numbered_kinds.h"
#include "core/text_conversions.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "platform/dao/database_files.h"
#include "platform/os/special_folders.h"
#include "settings/program_settings.h"
#include "songdb/database_controls.h"
#include "songdb/database_path.h"
#include "songdb/database_window_options.h"
#include "songdb/schema_repair.h"
#include "songdb/schema_upgrade.h"
#include "songdb/song_tables.h"
#include "songdb/songdb_events.h"

namespace tb {
namespace {

constexpr const char* kPressForInfo = "- Press for Database Info";

// Backup and restore both take the path from here, so they mean the same file.
std::string BackupPath() { return os::ProgramDataFolder() + "/backupDB.tb60bk"; }

// Returns the number of the pressed button; callers compare it with 1 for Yes. Only the title is
// translated here, so the text must arrive translated.
int Ask(const std::string& text, const char* title, const std::string& buttons) {
  return DialogBox().QueryEx(Ui().DatabaseWindowHandle, text, DbText(title), buttons, 0, false);
}

void Tell(const std::string& text, const char* title) { Ask(text, title, DialogBox().OKOnly()); }

// The number is appended to the translated text, as in "Database open 1/2- Error #3049". Callers
// fetch it inside their catch block and before RebindQuietly, which may meet a failure of its own.
void ShowFailure(const char* text, int number) {
  DialogBox().QueryEx(nullptr, DbText(text) + std::to_string(number), DbText("Error!"),
                      DialogBox().OKOnly(), 0, false);
}

void Debug(const char* text) {
  if (Ui().DebugMode) DialogBox().Query(text, "OK", "", 0);
}

// After a failure: the rest of the program keeps using the working copy.
void RebindQuietly() {
  // The first failure has already been shown by the caller or is about to be, so a second one
  // while binding stays silent.
  try {
    BindBothToWorkingCopy();
  } catch (...) {
  }
}

// The modification time in the fixed date form the program shows, with the time.
std::string FileDateTime(const std::string& path) {
  struct stat st {};
  // Without file data the result is empty, and the restore question then ends after its colon.
  if (::stat(path.c_str(), &st) != 0) return {};
  std::tm tm{};
  localtime_r(&st.st_mtime, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%d/%m/%Y %H:%M:%S", &tm);
  return buf;
}

// The chosen file taken in beside the working copy and brought to our layout there by the
// checks, in their order; only then does it replace the working copy, so a file refused on
// the way never takes the library's place. The window's control ends on the working copy,
// the main window's released.
void TakeInAsWorkingCopy(const std::string& chosen, const std::string& working,
                         std::initializer_list<void (*)()> checks) {
  dao::IncomingDatabase incoming(chosen, working);
  dao::DataControl& data = DbControls().Data1;
  try {
    // The checks take no argument; the control they share must name the incoming file before the
    // first of them runs.
    data.DatabaseName = incoming.path();
    for (void (*check)() : checks) check();
  } catch (...) {
    ReleaseWorkingCopy();  // before the refused file goes
    throw;
  }
  // No control may still hold the incoming file when it takes the working copy's place. Afterwards
  // only Data1 is opened again here, so the callers bind MainwData1 themselves.
  ReleaseWorkingCopy();
  incoming.Place();
  data.DatabaseName = working;
  data.Refresh();
}

// This is the name shown to the user; the path of the working copy does not change with it.
void SetDatabaseName(const std::string& name) {
  DbWindowOptions().DatabaseName = name;
  emit songdb::Events().DatabaseNameShown(name);
}

}  // namespace

namespace dbw {

void RESET() {
  ReleaseWorkingCopy();
  const std::string source = TemplateDatabasePath();
  if (!FileExists(source)) return;
  try {
    // The template stays in place for the next replacement.
    dao::CopyDatabaseFile(source, GetDatabasePath(false));
  } catch (...) {
    ShowFailure("Database reset - Error #", CurrentFailureNumber());
  }
  // Reached after a failed copy as well, and needed only when one of the windows is there to use
  // the controls.
  if (Ui().DatabaseWindowLoaded || Ui().MainWindowLoaded) RebindQuietly();
}

// Runs in two stages: until the chosen file has passed its first check the working copy stays
// bound and untouched, and a return needs no repair. From the release on, every failure must bind
// it again.
bool cambiaDB(const std::string& path, bool unattended) {
  songdb::SongDbEvents& ev = songdb::Events();
  emit ev.SelectionViewLeaveRequested();
  emit ev.GridRedrawSet(false);
  // The destructor runs on every way out, the early returns included, so the grid is never left
  // without redrawing nor the pointer left busy.
  struct RedrawAtEnd {
    ~RedrawAtEnd() {
      emit songdb::Events().GridRedrawSet(true);
      emit songdb::Events().BusyPointerSet(false);
    }
  } redraw;
  const std::string working = GetDatabasePath(false);
  std::string chosen;
  if (!path.empty() && FileExists(path)) {
    chosen = path;
  } else {
    const auto picked = FileDialogSlot.Get().ShowOpenDialog(
        Ui().DatabaseWindowHandle, Paths().DatabaseFolderPath + "/" + DbWindowOptions().DatabaseName,
        kDatabaseFileFilter);
    if (!picked) return false;
    chosen = *picked;
  }
  // Taking the working copy in over itself would gain nothing, so that choice ends here like a
  // cancelled dialog.
  if (chosen == working || chosen == Paths().DatabaseFolderPath + "/Select a DB") return false;
  emit ev.BusyPointerSet(true);
  if (!FileExists(chosen)) return false;
  try {
    // A file that is no song database is refused before the working copy is touched.
    CheckSongDatabaseFile(chosen);
  } catch (...) {
    // The later failure shows the same words; only the number tells them apart. Nothing has been
    // released yet, so nothing is bound again here.
    ShowFailure("Database open 1/2- Error #", CurrentFailureNumber());
    return false;
  }
  ReleaseWorkingCopy();
  bool opened = false;
  try {
    emit ev.GridVisibilitySet(false);
    // The lambda captures nothing and so converts to the plain function pointer the list holds,
    // while passing the argument true.
    TakeInAsWorkingCopy(chosen, working,
                        {[] { UpgradeDatabaseSchema(true); }, EnsureSelField, check_fieldsizes_v15});
    if (!unattended) Tell(DbText("Loaded: ") + chosen, "Info");
    SetDatabaseName(GetFileNameFromPath(chosen, true));
    emit ev.InfoLineShown(DbText(kPressForInfo));
    BindToWorkingCopy(DbControls().MainwData1);
    // Set as the last step, so a failure in any step before it makes the function return false.
    opened = true;
  } catch (...) {
    ShowFailure("Database open 1/2- Error #", CurrentFailureNumber());
    RebindQuietly();
  }
  // Sent after a failure too: the window is filled again from whatever working copy is bound by
  // then.
  emit ev.SongListNameAddRequested();
  emit ev.CombosFillRequested(false);
  emit ev.ListRefreshRequested();
  return opened;
}

void salvaDB() {
  songdb::SongDbEvents& ev = songdb::Events();
  emit ev.GridRedrawSet(false);
  struct RedrawAtEnd {
    ~RedrawAtEnd() { emit songdb::Events().GridRedrawSet(true); }
  } redraw;
  const std::string& name = DbWindowOptions().DatabaseName;
  // The shown name may hold characters that a path cannot: "a/b:c.tb6pro" is offered as
  // "a_b_c.tb6pro".
  const std::string preset = Paths().DatabaseFolderPath + "/" +
                             (name.empty() ? std::string("New_database") : SanitizeFileName(name));
  const auto picked =
      FileDialogSlot.Get().ShowSaveDialog(Ui().DatabaseWindowHandle, preset, kDatabaseFileFilter);
  if (!picked) return;  // a cancelled dialog is no failure: nothing to report
  const std::string chosen = *picked;
  const std::string working = GetDatabasePath(false);
  // Must come before the overwrite question, since the working copy exists and a Yes would copy it
  // onto itself.
  if (chosen == working) {
    Tell(DbText("Database already exists!"), "Info");
    return;
  }
  try {
    ReleaseWorkingCopy();
    bool saved = false;
    // The question is asked only when the file exists; a new name goes straight to the copy.
    if (!FileExistsByAttributes(chosen) ||
        Ask(DbText("File already exists, overwrite the file?"), "Warning!", DialogBox().YesNo()) == 1) {
      // The old file is replaced only by the complete copy.
      dao::CopyDatabaseFile(working, chosen);
      Settings().Dbdata = RemoveLetters(TodayText());
      Tell(DbText("File saved successfully."), "Info");
      saved = true;
    }
    // Needed after a No as well, because the working copy was released before the question.
    BindBothToWorkingCopy();
    emit ev.ListRefreshRequested();
    // The name changes only once the copy exists, and before the options are saved, so that step
    // already finds the new name.
    if (saved) {
      SetDatabaseName(GetFileNameFromPath(chosen, true));
      DBSalvaOpzioni();
    }
  } catch (...) {
    Tell(DbText("Error saving file. \r\n Possible causes: \r\n - ??File or path read-only or "
                "protected. \r\n - ??File in use by another program. \r\n - Write-protected disc"),
         "Warning!");
    RebindQuietly();
  }
}

// quiet drops the question and the success message; a failure is shown all the same.
void BackUpDB(const std::string& backupPath, bool quiet) {
  songdb::SongDbEvents& ev = songdb::Events();
  const std::string working = GetDatabasePath(false);
  // Leaves before the first event, so a No has no busy state to undo.
  if (!quiet && Ask(DbText("Do you want to backup now?"), "Warning!", DialogBox().YesNo()) != 1) return;
  emit ev.MousePauseRequested();
  emit ev.DatabaseWindowBusySet(true);
  emit ev.GridVisibilitySet(false);
  try {
    ReleaseWorkingCopy();
    // The previous backup stays until the new one is complete.
    dao::CompactDatabaseReplacing(working, backupPath);
    BindBothToWorkingCopy();
    if (!quiet) Tell(DbText("BackUp done successfully."), "Info");
  } catch (...) {
    ShowFailure("Database backup - Error #", CurrentFailureNumber());
    RebindQuietly();
  }
  // The catch block above does not throw further, so these three undo the busy state after success
  // and failure alike.
  emit ev.GridVisibilitySet(true);
  emit ev.DatabaseWindowBusySet(false);
  emit ev.MouseReadyRequested();
}

void CmdBackUp_Click() { BackUpDB(BackupPath(), false); }

void CmdRestore_Click() {
  songdb::SongDbEvents& ev = songdb::Events();
  const std::string backup = BackupPath();
  emit ev.SelectionViewLeaveRequested();
  if (!FileExists(backup)) {
    Tell(DbText("Backup does not exist create a BackUp first."), "Info");
    return;
  }
  if (Ask(DbText("Last backup restore made? \r\n Warning the current database will be lost. \r\n "
                 "The restore file shows the date:") +
              FileDateTime(backup),
          "Warning!", DialogBox().YesNo()) != 1) {
    return;
  }
  emit ev.MousePauseRequested();
  bool restored = false;
  try {
    // Refuses a damaged backup while the working copy is still bound and in place.
    CheckSongDatabaseFile(backup);
    ReleaseWorkingCopy();
    TakeInAsWorkingCopy(backup, GetDatabasePath(true),
                        {[] { UpgradeDatabaseSchema(true); }, check_fieldsizes_v15, EnsureSelField});
    SongDatabaseControls& c = DbControls();
    c.Data1.SetRecordSource("Songs");
    c.Data1.Refresh();
    BindToWorkingCopy(c.MainwData1);
    restored = true;
  } catch (...) {
    ShowFailure("Database restore - Error #", CurrentFailureNumber());
    RebindQuietly();
  }
  // Comes before the return below so that the mouse is given back after a failed restore too.
  emit ev.MouseReadyRequested();
  if (!restored) return;
  Tell(DbText("Restored."), "Info");
  emit ev.ListRefreshRequested();
  emit ev.GridFillRequested();
  emit ev.SongListNameAddRequested();
}

void CMD_SVUOTA_Click() {
  if (Ask(DbText("It is recommended to back up the current database") + "\r\n" +
              DbText("Do you want to save the current database now?"),
          "Info", DialogBox().YesNo()) == 1) {
    salvaDB();
  }
  // Asked whatever the answer to the first question was; only a Yes here empties anything.
  if (Ask(DbText("Create a new database? (Empty and compact)"), "Warning!", DialogBox().YesNo()) == 1) {
    EmptyDatabase();
  }
}

void CommandSAVECOPY_Click() {
  emit songdb::Events().SelectedRowsPaintRequested();
  emit songdb::Events().ListRefreshRequested();
  emit songdb::Events().SelectionListSongsSelectRequested();
  salvaDB();
}

}  // namespace dbw

// Works in two stages: the rows are deleted and the lists renamed in one transaction, then the
// file is compacted through a scratch file and copied back.
void EmptyDatabase() {
  SongDatabaseControls& c = DbControls();
  songdb::SongDbEvents& ev = songdb::Events();
  // Stays set while the window is filled again by the events below and is cleared on the last
  // line.
  Ui().DatabaseFilling = true;
  emit ev.GridRedrawSet(false);
  try {
    // GetDatabase needs an open database, and Data1 may have been released by an earlier command.
    if (!c.Data1.HasDatabase()) BindToWorkingCopy(c.Data1, "");
    auto db = c.Data1.GetDatabase();
    // One transaction: a failure leaves the songs and the lists as they were.
    db->ExecuteScript("BEGIN");
    try {
      db->Execute("DELETE FROM Songs");
      db->Execute("DELETE FROM Locatori");
      // List 7 becomes "SongList 7" again. An UPDATE touches existing rows only, so a missing list
      // is not created here.
      for (int n = kFirstSetList; n <= kLastSetList; ++n) {
        const std::string name = "SongList " + std::to_string(n);
        db->Execute("UPDATE SongList set Nome = ?1 where ID = ?2", {dao::Value(name), n});
        db->Execute("UPDATE SongList set OPZIONI = ?1 where ID = ?2",
                    {dao::Value::Blob("\xff\xff\xff"), n});
      }
      db->ExecuteScript("COMMIT");
    } catch (...) {
      db->ExecuteScript("ROLLBACK");
      // Passed on to the outer catch block, which shows the number and binds the controls again.
      throw;
    }
    Debug("Empty SONGS and LOCATORI");
    // The window gets the new names only after the commit, so it cannot show names the database
    // refused.
    for (int n = kFirstSetList; n <= kLastSetList; ++n) {
      emit ev.SongListEntrySet(n, "SongList " + std::to_string(n), 0, 0, 0);
    }
    // The deletion is committed by now: a failure from here on does not bring the songs back.
    ReleaseWorkingCopy();
    Debug("Database closed");
    const std::string working = GetDatabasePath(false);
    const std::string scratch = Paths().TempFolderPath + "/compdb.tb6pro";
    dao::CompactDatabaseReplacing(working, scratch);
    dao::CopyDatabaseFile(scratch, working);
    Debug("File copied");
    BindToWorkingCopy(c.MainwData1);
    BindToWorkingCopy(c.Data1);
    Debug("Data1 and mainwdat1 refreshed");
  } catch (...) {
    ShowFailure("Database empty - Error #", CurrentFailureNumber());
    RebindQuietly();
  }
  emit ev.GridRedrawSet(true);
  DbWindowOptions().DatabaseName = DateStampedDatabaseName();
  emit ev.CombosFillRequested(true);
  Debug("CompletaLeCombo : OK");
  emit ev.SongListNamesCompleteRequested();
  Debug("CompletaSongListName : OK");
  emit ev.ListRefreshRequested();
  Debug("RefreshList : OK");
  emit ev.InfoLineShown(DbText(kPressForInfo));
  emit ev.DatabaseNameShown(DbWindowOptions().DatabaseName);
  Ui().DatabaseFilling = false;
}

void MakeAutomaticCopy() {
  const std::string working = GetDatabasePath(false);
  ReleaseWorkingCopy();
  const std::string copy = Paths().DatabaseFolderPath + "/current_database.tb6pro";
  try {
    // Replaces the previous copy only once the new one is complete.
    dao::CopyDatabaseFile(working, copy);
  } catch (...) {
  }
  // A block of its own, so that a failed copy still leads to the binding. Only MainwData1 is bound
  // again; Data1 stays released.
  try {
    BindToWorkingCopy(DbControls().MainwData1);
  } catch (...) {
  }
}

}  // namespace tb
