#pragma once
// For tests only: a program folder with the schema and a shipped database, a user tree, a
// recording message box and a database window that records what it is told and asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/file_dialogs.h"
#include "core/ui_state.h"
#include "platform/dao/database.h"
#include "platform/os/special_folders.h"
#include "settings/test_support.h"
#include "songdb/database_controls.h"
#include "songdb/database_grid.h"
#include "songdb/database_path.h"
#include "songdb/database_window_options.h"
#include "songdb/song_load_test_engines.h"
#include "songdb/song_tables.h"
#include "songdb/songdb_events.h"

namespace tb::testing {

class RecordingDatabaseWindow : public FileDialogView {
 public:
  std::vector<std::string> calls;
  std::optional<std::string> openAnswer, saveAnswer;
  std::string shownName, infoLine, total;
  bool gridRedraw = true, gridVisible = true, closed = false;

  RecordingDatabaseWindow() {
    using E = songdb::SongDbEvents;
    E& ev = songdb::Events();
    QObject::connect(&ev, &E::GridRedrawSet, &context, [this](bool on) { gridRedraw = on; });
    QObject::connect(&ev, &E::GridVisibilitySet, &context, [this](bool visible) { gridVisible = visible; });
    QObject::connect(&ev, &E::ListRefreshRequested, &context, [this] {
      calls.push_back("RefreshList");
      gridVisible = true;
    });
    QObject::connect(&ev, &E::SongListNameAddRequested, &context, [this] { calls.push_back("AddSongListName"); });
    QObject::connect(&ev, &E::CombosFillRequested, &context, [this](bool listsOnly) {
      calls.push_back(listsOnly ? "CompletaLeCombo(true)" : "CompletaLeCombo(false)");
    });
    QObject::connect(&ev, &E::SongListEntrySet, &context,
                     [this](int list, const std::string& name, uint8_t, uint8_t, uint8_t) {
                       calls.push_back("list " + std::to_string(list) + " " + name);
                     });
    QObject::connect(&ev, &E::DatabaseNameShown, &context, [this](const std::string& name) { shownName = name; });
    QObject::connect(&ev, &E::InfoLineShown, &context, [this](const std::string& text) { infoLine = text; });
    QObject::connect(&ev, &E::TotalShown, &context, [this](const std::string& text) { total = text; });
    QObject::connect(&ev, &E::DatabaseWindowCloseRequested, &context, [this] { closed = true; });
  }

  std::optional<std::string> ShowOpenDialog(void*, const std::string& file, const std::string&) override {
    calls.push_back("open " + file);
    return openAnswer;
  }
  std::optional<std::string> ShowSaveDialog(void*, const std::string& file, const std::string&) override {
    calls.push_back("save " + file);
    return saveAnswer;
  }

 private:
  QObject context;  // the connections end with the recorder
};

class SongDbTest : public SettingsTest {
 protected:
  SongDbTest() {
    const std::string schema = schemaSource;
    std::filesystem::create_directories(program.path() + "/res/db");
    std::filesystem::copy_file(schema, program.path() + "/res/db/schema.sql");
    EnsureShippedDatabases();
  }

  std::string Working() const { return GetDatabasePath(true); }
  std::shared_ptr<dao::Database> Open(const std::string& path = "") const {
    return dao::Database::Open(path.empty() ? Working() : path);
  }
  // Adds a song to a database file (the working copy by default); gives its ID.
  int64_t AddSong(const std::string& title, const std::string& path = "") const {
    auto db = Open(path);
    db->Execute("INSERT INTO Songs (Title, File, Type) VALUES (?1, ?2, 'MID')",
                {dao::Value(title), dao::Value("/songs/" + title + ".mid")});
    return db->Scalar("SELECT max(ID) FROM Songs").AsLong();
  }
  int64_t SongCount(const std::string& path = "") const {
    return Open(path)->Scalar("SELECT count(*) FROM Songs").AsLong();
  }
  std::vector<std::string> Columns(const std::string& path = "") const {
    std::vector<std::string> names;
    for (const dao::FieldDef& f : Open(path)->TableDefs("Songs").Fields()) names.push_back(f.Name);
    return names;
  }
  // A database of the oldest layout: no Extra4, VolEX3, VolEX4, DrumEX2, MD5 or SEL, an
  // integer ORDINE and a one-character KARAOKE.
  std::string MakeOldDatabase(const std::string& name) const {
    const std::string path = program.Path(name);
    auto db = dao::Database::Create(path);
    db->ExecuteScript(
        "CREATE TABLE Songs (ID INTEGER PRIMARY KEY, SongList INTEGER, Title TEXT(255), "
        "KARAOKE TEXT(1), ORDINE INTEGER, Interpreter TEXT(255), Author TEXT(255));"
        "INSERT INTO Songs (Title, KARAOKE, ORDINE) VALUES ('a', 'Y', 10), ('b', 'N', 20), ('c', NULL, 30);"
        "CREATE TABLE Locatori (ID_SONG INTEGER, Loc1 INTEGER);"
        "CREATE TABLE SongList (ID INTEGER PRIMARY KEY, Nome TEXT(255), OPZIONI TEXT(3));");
    return path;
  }
  // The working copy becomes a copy of that file.
  void UseAsWorkingCopy(const std::string& path) const {
    std::filesystem::copy_file(path, Working(), std::filesystem::copy_options::overwrite_existing);
  }

  inline static const std::string schemaSource = os::ProgramFolder() + "/res/db/schema.sql";
  RecordingDatabaseWindow window;
  QuietSongLoadEngines engines;

 private:
  InterfaceSlot<FileDialogView>::Scoped windowSlot_{FileDialogSlot, &window};
  InterfaceSlot<AudioPlayerSide>::Scoped audioSlot_{AudioPlayerSideSlot, &engines};
  InterfaceSlot<SongLoadMutes>::Scoped mutesSlot_{SongLoadMutesSlot, &engines};
};

// The database window's grid on the working copy, with the window's default options, for
// the tools that act on its rows.
class GridToolTest : public SongDbTest {
 protected:
  GridToolTest() {
    std::string name;
    dbw::DBOpzioniDefault(name);
    DbControls().Data1.DatabaseName = Working();
  }
  // A field of the record with that ID, as text.
  std::string Field(int64_t id, const char* field) const {
    return Open()->Scalar(std::string("SELECT ") + field + " FROM Songs WHERE ID = ?1", {dao::Value(id)}).AsText();
  }
  // The grid row showing the record with that ID becomes the current row.
  void MakeCurrent(const std::string& id) {
    for (int r = 1; r < grid.Model().Rows(); ++r) {
      if (grid.Model().TextMatrix(r, dbw::kColId) == id) grid.Model().SetRow(r);
    }
  }
  dbw::DatabaseGrid grid{DbControls().Data1};
};

}  // namespace tb::testing
