// The database menu's commands that need only the database file: open, save, empty, back up,
// restore, repair and the export for the mobile companion. The commands that act on the
// database window's grid and explorer come with that window and stay greyed until then.
#include "controls/folder_picker.h"
#include "songdb/view/database_export_dialog.h"
#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "songdb/database_files.h"
#include "songdb/grid_report.h"
#include "songdb/schema_repair.h"

namespace tb {

void BrowseW::popDBGold_Click() {
  ExportDatabaseFile(&main_, DatabaseExportKind::CompanionExport, {}, PickExportFolder);
}

void BrowseW::BindDatabaseCommands() {
  // The two merges (items 1 and 2) report into the database window's grid and come with it.
  OnItemClick("popDBm", 0, [] { dbw::cambiaDB("", false); });
  OnItemClick("popDBm", 3, [] { dbw::salvaDB(); });
  OnItemClick("popDBm", 4, [] { dbw::CMD_SVUOTA_Click(); });
  OnItemClick("popDBm", 5, [] { dbw::CmdBackUp_Click(); });
  OnItemClick("popDBm", 6, [] { dbw::CmdRestore_Click(); });
  OnClick("popRepairDb", [](int) { dbw::ButtonDbRepair_Click(); });
  OnClick("popDBGold", [this](int) { popDBGold_Click(); });
  OnClick("SongListEditor", [this](int) { main_.ShowSongListEditor(); });
  OnClick("SiaeListMen", [this](int) { main_.ShowPlayedSongs(); });
  OnClick("popQuickIconsEdit", [this](int) { main_.ShowQuickIconsEditor(); });
  // New dialog style with an edit box.
  PickExportFolder = [this] { return BrowseForFolder(80, &main_); };
}

}  // namespace tb
