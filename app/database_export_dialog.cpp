/*
 * Leads the user through a song database export: save path, fixed-name check, overwrite question,
 * notice, target folder, then the export itself. Each refusal returns before ExportSongDatabase is
 * called, and a failure of that call is reported in a box.
 */
#include "app/database_export_dialog.h"

#include <filesystem>

#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "songdb/database_export.h"
#include "songdb/database_path.h"

namespace tb {
namespace {

constexpr const char* kExportFileName = "TamboroGold_DB.dbex";

}  // namespace

void ExportDatabaseFile(QWidget* owner, const std::function<std::string()>& pickFolder) {
  DialogBoxService& box = DialogBox();
  const std::optional<std::string> path =
      FileDialogSlot.Get().ShowSaveDialog(owner, Paths().DocumentsPath + "/TamboroPro/" + kExportFileName,
                                          "File Database Export (*.dbex)|*.dbex");
  if (!path || path->empty()) return;
  // The comparison is exact, so a different case or a missing extension is refused too.
  if (std::filesystem::path(*path).filename().string() != kExportFileName) {
    box.QueryEx(owner, std::string("File name must be '") + kExportFileName + "'", "Warning!", box.OKOnly(), 1, false);
    return;
  }
  // The question is put only for an existing file, and any result but 1 counts as a no.
  if (FileExists(*path) &&
      box.QueryEx(owner, "File already exists, overwrite the file?", "Warning!", box.YesNo(), 1, false) != 1) {
    return;
  }
  box.QueryEx(owner, "Choose or create a folder in which the files will be copied\r\nNB:This operation may take a long time",
              "Warning!", box.OKOnly(), 1, false);
  const std::string folder = pickFolder();
  if (folder.empty() || !IsFolder(folder)) return;
  if (!ExportSongDatabase(GetDatabasePath(true), "|", *path, folder, true)) {
    box.QueryEx(owner, "The database could not be exported to " + *path, "Error!", box.OKOnly(), 1, false);
  }
}

}  // namespace tb
