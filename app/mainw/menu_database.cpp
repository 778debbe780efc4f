// The database menu's commands that need only the database file: open, save, empty, back up,
// restore, repair and the export for the mobile companion. The commands that act on the
// database window's grid and explorer come with that window and stay greyed until then.
#include <QPointer>

#include "controls/folder_picker.h"
#include "midi/play_stop.h"
#include "songdb/songdb_events.h"
#include "songdb/view/database_export_dialog.h"
#include "songdb/view/database_window.h"
#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "songdb/database_files.h"
#include "songdb/grid_report.h"
#include "songdb/schema_repair.h"

namespace tb {

void BrowseW::popDBGold_Click() {
  ExportDatabaseFile(&main_, DatabaseExportKind::CompanionExport, {}, PickExportFolder);
}

namespace {

// The one database window; it goes when it closes.
QPointer<DataBaseW>& DatabaseWindow() {
  static QPointer<DataBaseW> window;
  return window;
}

}  // namespace

void BrowseW::BindDatabaseCommands() {
  OnClick("ApriDB", [this](int) {
    QPointer<DataBaseW>& window = DatabaseWindow();
    if (!window) {
      window = new DataBaseW;
      window->setAttribute(Qt::WA_DeleteOnClose);
      window->setGeometry(main_.geometry());
      window->PauseResume = [this] { main_.pause_resume(); };
      window->Form_Load();
    }
    window->show();
    window->activateWindow();
    main_.hide();
  });
  // The way back from the database window: the song it previewed stops.
  QObject::connect(&songdb::Events(), &songdb::SongDbEvents::PerformanceViewRequested, &main_, [this] {
    StopSong();
    main_.show();
    main_.activateWindow();
  });
  // The two merges (items 1 and 2) report into the database window's grid and come with it.
  OnItemClick("popDBm", 0, [] { dbw::cambiaDB("", false); });
  OnItemClick("popDBm", 3, [] { dbw::salvaDB(); });
  OnItemClick("popDBm", 4, [] { dbw::CMD_SVUOTA_Click(); });
  OnItemClick("popDBm", 5, [] { dbw::CmdBackUp_Click(); });
  OnItemClick("popDBm", 6, [] { dbw::CmdRestore_Click(); });
  OnClick("popRepairDb", [](int) { dbw::ButtonDbRepair_Click(); });
  OnClick("popDBGold", [this](int) { popDBGold_Click(); });
  // New dialog style with an edit box.
  PickExportFolder = [this] { return BrowseForFolder(80, &main_); };
}

}  // namespace tb
