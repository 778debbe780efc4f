// The database menu's commands that need only the database file: open, save, empty, back up,
// restore, repair and the export for the mobile companion. The commands that act on the
// database window's grid and explorer come with that window and stay greyed until then.
#include "controls/folder_picker.h"
#include "songdb/view/database_export_dialog.h"
#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "songdb/database_files.h"
#include "songdb/old_database_import.h"
#include "songdb/song_state.h"
#include "songdb/view/list_imports.h"
#include "songdb/grid_report.h"
#include "songdb/schema_repair.h"

namespace tb {

void BrowseW::popDBGold_Click() {
  ExportDatabaseFile(&main_, DatabaseExportKind::CompanionExport, {}, PickExportFolder);
}

void BrowseW::BindDatabaseCommands() {
  OnItemClick("popDBm", 0, [] { dbw::cambiaDB("", false); });
  OnItemClick("popDBm", 1, [] { dbw::PopDBadd_Click(0); });
  OnItemClick("popDBm", 2, [] { dbw::PopDBadd_Click(1); });
  OnItemClick("popDBm", 3, [] { dbw::salvaDB(); });
  OnItemClick("popDBm", 4, [] { dbw::CMD_SVUOTA_Click(); });
  OnItemClick("popDBm", 5, [] { dbw::CmdBackUp_Click(); });
  OnItemClick("popDBm", 6, [] { dbw::CmdRestore_Click(); });
  OnClick("popRepairDb", [](int) { dbw::ButtonDbRepair_Click(); });
  OnClick("popDBGold", [this](int) { popDBGold_Click(); });
  OnItemClick("popDBimporta", 1, [] { dbw::ImportFrom47_Click(); });
  OnClick("popImportPerf", [this](int) { ImportFilesIntoDatabase(&main_, CurrentSongSlot().File, false, main_.isVisible()); });
  OnItemClick("popDBimporta", 2, [this] { NormalImport(&main_, main_.isVisible()); });
  OnItemClick("popDBimporta", 3, [this] { ImportMultitrack(&main_, main_.isVisible()); });
  // New dialog style with an edit box.
  PickExportFolder = [this] { return BrowseForFolder(80, &main_); };
}

}  // namespace tb
