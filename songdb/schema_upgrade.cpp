#include "songdb/schema_upgrade.h"

#include <string>

#include "core/dialog_box.h"
#include "platform/dao/database.h"
#include "songdb/database_controls.h"

namespace tb {
namespace {

bool FieldPresent(dao::TableDef& songs, const char* name) {
  try {
    return !songs.Field(name).Name.empty();
  } catch (const dao::DaoError&) {
    return false;
  }
}

void ClearAndRefresh(dao::DataControl& control) {
  control.SetRecordSource("");
  control.Refresh();
}

}  // namespace

void UpgradeDatabaseSchema(bool onDatabaseWindow) {
  SongDatabaseControls& c = DbControls();
  dao::DataControl& control = onDatabaseWindow ? c.Data1 : c.MainwData1;
  std::shared_ptr<dao::Database> db;
  bool hasExtra4 = false, hasMd5 = false;
  try {
    if (onDatabaseWindow) {
      c.Data1.SetRecordSource("SELECT * FROM SONGS LIMIT 1");
      c.Data1.Refresh();
    }
    db = control.GetDatabase();
    if (db) {
      dao::TableDef songs = db->TableDefs("Songs");
      hasExtra4 = FieldPresent(songs, "Extra4");
      hasMd5 = hasExtra4 && FieldPresent(songs, "MD5");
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
  try {
    if (!hasExtra4) {
      DialogBox().Query(DbText("A database of an earlier version of Tamboro has been detected "
                               "\r\n Proceed to DB conversion to current version"),
                        DialogBox().OKOnly(), DbText("Info"), 0);
      c.MainwData1.SetRecordSource("");
      if (onDatabaseWindow) ClearAndRefresh(c.Data1);
      db = control.GetDatabase();
      dao::TableDef songs = db->TableDefs("Songs");
      songs.Append(dao::CreateField("Extra4", dao::kText, 255));
      songs.Append(dao::CreateField("VolEX3", dao::kLong));
      songs.Append(dao::CreateField("VolEX4", dao::kLong));
      dao::FieldDef drumEx2 = dao::CreateField("DrumEX2", dao::kBinary, 32);
      drumEx2.DefaultValue = dao::Value::Blob(std::string(32, '\xff'));
      songs.Append(drumEx2);
      db->Execute("UPDATE Songs set DrumEX2 = ?1", {drumEx2.DefaultValue});
      control.Refresh();
    }
    if (hasMd5) return;
    if (onDatabaseWindow) ClearAndRefresh(c.Data1);
    db = control.GetDatabase();
    const std::string zeros(32, '0');
    dao::FieldDef md5 = dao::CreateField("MD5", dao::kText, 32);
    md5.DefaultValue = dao::Value(zeros);
    db->TableDefs("Songs").Append(md5);
    db->Execute("UPDATE Songs set MD5 = ?1", {dao::Value(zeros)});
    control.Refresh();
  } catch (const std::exception& e) {
    DialogBox().Query(DbText("Error while database converting to current version :") + "\r\n" +
                          "desc::" + e.what(),
                      "OK", "", 0);
  }
}

}  // namespace tb
