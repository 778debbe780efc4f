#include "songdb/schema_upgrade.h"

#include <string>
#include <vector>

#include "core/dialog_box.h"
#include "platform/dao/database.h"
#include "songdb/database_controls.h"
#include "songdb/song_tables.h"

namespace tb {
namespace {

bool FieldPresent(dao::TableDef& songs, const char* name) {
  try {
    return !songs.Field(name).Name.empty();
  } catch (const dao::DaoError&) {
    return false;
  }
}

// In the order the upgrade appends them; any of them missing is announced, MD5 alone is not.
constexpr const char* kAnnouncedColumns[] = {"Extra4", "VolEX3", "VolEX4", "DrumEX2"};

void ClearAndRefresh(dao::DataControl& control) {
  control.SetRecordSource("");
  control.Refresh();
}

}  // namespace

void UpgradeDatabaseSchema(bool onDatabaseWindow) {
  SongDatabaseControls& c = DbControls();
  dao::DataControl& control = onDatabaseWindow ? c.Data1 : c.MainwData1;
  std::shared_ptr<dao::Database> db;
  // Each column on its own: a file an earlier upgrade left half done is finished here.
  std::vector<const char*> announced, silent;
  try {
    if (onDatabaseWindow) {
      c.Data1.SetRecordSource("SELECT * FROM SONGS LIMIT 1");
      c.Data1.Refresh();
    }
    db = control.GetDatabase();
    if (db) {
      dao::TableDef songs = db->TableDefs("Songs");
      for (const char* name : kAnnouncedColumns)
        if (!FieldPresent(songs, name)) announced.push_back(name);
      if (!FieldPresent(songs, "MD5")) silent.push_back("MD5");
    }
  } catch (const dao::DaoError&) {
    db = control.GetDatabase();
  }
  if (!db) {
    // No database to look at: nothing to convert and nothing to tell.
    try {
      ClearAndRefresh(c.Data1);
    } catch (const dao::DaoError&) {
    }
    return;
  }
  if (announced.empty() && silent.empty()) return;
  try {
    if (!announced.empty()) {
      DialogBox().Query(DbText("A database of an earlier version of Tamboro has been detected "
                               "\r\n Proceed to DB conversion to current version"),
                        DialogBox().OKOnly(), DbText("Info"), 0);
      c.MainwData1.SetRecordSource("");
    }
    if (onDatabaseWindow) ClearAndRefresh(c.Data1);
    db = control.GetDatabase();
    // Declared as the shipped schema declares them, so the file stays readable to any SQLite
    // tool; the rows already there take the column's default, as a new row would. All or none.
    db->ExecuteScript("SAVEPOINT tb_upgrade");
    try {
      for (const std::vector<const char*>* list : {&announced, &silent})
        for (const char* name : *list) db->ExecuteScript("ALTER TABLE Songs ADD COLUMN " + ShippedColumnDefinition("Songs", name));
      db->ExecuteScript("RELEASE tb_upgrade");
    } catch (...) {
      db->ExecuteScript("ROLLBACK TO tb_upgrade; RELEASE tb_upgrade");
      throw;
    }
    control.Refresh();
  } catch (const std::exception& e) {
    DialogBox().Query(DbText("Error while database converting to current version :") + "\r\n" +
                          "desc::" + e.what(),
                      "OK", "", 0);
  }
}

}  // namespace tb
