/*
 * Brings an existing song database up to the layout the program works with, either one check at a
 * time or as the user's repair command. RepairSongDatabase drives the sequence: nulls are filled
 * first, then missing columns are added, then two columns are converted, and last the working copy
 * is released so the engine can rebuild the file. The steps share the database window's control
 * Data1, whose path, record source and open database each leaves changed for the next. Both
 * functions here that alter the table empty Data1's record source and refresh it before touching a
 * column.
 */
#include "songdb/schema_repair.h"

#include <string>

#include "core/dialog_box.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "core/waiting_view.h"
#include "platform/dao/database_files.h"
#include "songdb/database_files.h"
#include "songdb/database_controls.h"
#include "songdb/database_path.h"
#include "songdb/schema_upgrade.h"
#include "songdb/songdb_events.h"

namespace tb {
namespace {

// The window's data control with its database open.
std::shared_ptr<dao::Database> WindowDatabase() {
  // An open database is reused as it is. Otherwise the control is refreshed to open one, and a
  // path already set on it wins over the default path.
  dao::DataControl& data = DbControls().Data1;
  if (!data.HasDatabase()) {
    if (data.DatabaseName.empty()) data.DatabaseName = GetDatabasePath(false);
    data.Refresh();
  }
  return data.GetDatabase();
}

// Puts a new column in place of an old one: filled, moved to the old one's place.
void ReplaceField(dao::Database& db, const char* name, const dao::FieldDef& temp,
                  const std::string& fill) {
  dao::TableDef songs = db.TableDefs("Songs");
  songs.Append(temp);
  // The fill reads the old column, so it has to run after the append and before the delete. Rows
  // its WHERE clause leaves out take nothing from the old column.
  db.Execute(fill);
  // The position is read while the old column still exists, and the new column can take the name
  // only once the delete has freed it.
  const int position = songs.Field(name).OrdinalPosition;
  songs.Delete(name);
  songs.Rename(temp.Name, name);
  songs.SetOrdinalPosition(name, position);
}

}  // namespace

namespace dbw {

bool FieldExists(const dao::Recordset* recordset, std::string_view name) {
  try {
    if (!recordset || name.empty()) return false;
    for (int i = 0; i < recordset->FieldCount(); ++i) {
      const std::string& n = recordset->FieldName(i);
      // Case is ignored for ASCII letters, so a column stored as "sel" also answers to "SEL".
      if (!n.empty() && EqualIgnoringAsciiCase(n, name)) return true;
    }
  } catch (...) {
  }
  return false;
}

void check_fieldsizes_v15() {
  auto db = WindowDatabase();
  {
    dao::TableDef songs = db->TableDefs("SONGS");
    // Both columns must already fit for this early return. Each is tested again below, so a file
    // with only one of them converted gets just the other.
    if (songs.Field("ORDINE").Type == dao::kDouble && songs.Field("KARAOKE").Size == 16) return;
    if (Ui().DebugMode) DialogBox().Query("Database conversion for 15.xx version", "OK", "", 0);
  }
  DbControls().Data1.SetRecordSource("");
  DbControls().Data1.Refresh();
  // The database is fetched again because the refresh came after the first pointer was taken.
  db = DbControls().Data1.GetDatabase();
  if (db->TableDefs("Songs").Field("ORDINE").Type != dao::kDouble) {
    ReplaceField(*db, "ORDINE", dao::CreateField("temp", dao::kDouble), "Update SONGS set temp = ORDINE");
  }
  if (db->TableDefs("Songs").Field("KARAOKE").Size != 16) {
    dao::FieldDef temp = dao::CreateField("temp", dao::kText, 16);
    temp.AllowZeroLength = true;
    temp.DefaultValue = dao::Value("");
    // Only "Y" is carried over, as "K"; a row holding another value, such as "N", is not matched
    // by the update.
    ReplaceField(*db, "KARAOKE", temp, "Update SONGS set temp = 'K' where KARAOKE ='Y'");
  }
}

void ButtonDbRepair_Click() { RepairSongDatabase(); }

}  // namespace dbw

void EnsureSelField() {
  SongDatabaseControls& c = DbControls();
  if (c.Data1.DatabaseName.empty()) c.Data1.DatabaseName = GetDatabasePath(false);
  // One row is enough, since only the field names are examined. When SEL is found, Data1 is left
  // on this query.
  c.Data1.SetRecordSource("SELECT * FROM SONGS LIMIT 1");
  c.Data1.Refresh();
  if (dbw::FieldExists(c.Data1.GetRecordset(), "SEL")) return;
  // The main window's control lets go of its records before the table changes, and is pointed at
  // the database and refreshed once the column is in.
  if (!c.MainwData1.RecordSource().empty()) c.MainwData1.Close();
  c.Data1.SetRecordSource("");
  c.Data1.Refresh();
  c.Data1.GetDatabase()->TableDefs("Songs").Append(dao::CreateField("SEL", dao::kBoolean));
  c.MainwData1.DatabaseName = GetDatabasePath(false);
  c.MainwData1.Refresh();
}

void RepairSongDatabase() {
  const std::string title = DbText("Repair Database");
  // Answer 1 is the go-ahead in both questions. Here another answer ends the command, while in the
  // backup question it only skips the backup.
  if (DialogBox().QueryEx(nullptr,
                          DbText("Attempts to repair a damaged database that is crashing the program "
                                 "or contains corrupted data and missing fields."),
                          title, DialogBox().OKCancel(), 0, false) != 1) {
    return;
  }
  if (DialogBox().QueryEx(nullptr,
                          DbText("It is recommended to back up the current database") + "\r\n" +
                              DbText("Do you want to save the current database now?"),
                          DbText("Info"), DialogBox().YesNo(), 0, false) == 1) {
    dbw::salvaDB();
  }
  SongDatabaseControls& c = DbControls();
  int failure = 0;
  // The first exception skips the remaining steps and its number is kept; 0 afterwards stands for
  // success.
  try {
    ShowWaiting(title, DbText("Check null fields"), 0, false);
    auto db = WindowDatabase();
    // A song with ID 57 and no order value gets 57. The fill precedes the conversion below, which
    // copies ORDINE into its new column.
    db->Execute("UPDATE Songs SET ORDINE = ID WHERE ORDINE IS NULL");
    db->Execute("UPDATE Songs SET TITLE = '' WHERE TITLE IS NULL");
    db->Execute("UPDATE Songs SET INTERPRETER = '' WHERE INTERPRETER IS NULL");
    db->Execute("UPDATE Songs SET AUTHOR = '' WHERE AUTHOR IS NULL");
    c.Data1.Refresh();
    emit songdb::Events().GridVisibilitySet(false);
    ShowWaiting(title, DbText("Check integrity fields"), 0, false);
    // An error while it adds columns is shown by the upgrade itself and not passed on, so the
    // steps below still run.
    UpgradeDatabaseSchema(true);
    EnsureSelField();
    dbw::check_fieldsizes_v15();
    // The rebuild works on the file itself, so the working copy is released first and bound again
    // only after it.
    ReleaseWorkingCopy();
    ShowWaiting(title, DbText("Repair currupted or missed data"), 0, false);
    dao::RepairDatabase(GetDatabasePath(false));
    BindToWorkingCopy(c.MainwData1);
  } catch (...) {
    failure = CurrentFailureNumber();
  }
  // Reached after success and failure alike, so the grid hidden above does not stay hidden.
  emit songdb::Events().GridVisibilitySet(true);
  ShowWaiting("", "", -1, false);
  if (failure == 0) {
    try {
      DialogBox().QueryEx(nullptr, title + " : OK", DbText("Info"), DialogBox().OKOnly(), 0, true);
      c.Data1.DatabaseName = GetDatabasePath(false);
      emit songdb::Events().ListRefreshRequested();
    } catch (...) {
      emit songdb::Events().DatabaseWindowCloseRequested();
    }
    return;
  }
  // The working copy stays usable whatever failed: both controls are bound to it again.
  try {
    // This has its own try so that a failed binding cannot keep the original error number from
    // being shown.
    BindBothToWorkingCopy();
  } catch (...) {
  }
  DialogBox().QueryEx(nullptr, DbText("Database repair - Error #") + std::to_string(failure),
                      DbText("Error!"), DialogBox().OKOnly(), 0, false);
  emit songdb::Events().DatabaseWindowCloseRequested();
}

}  // namespace tb
