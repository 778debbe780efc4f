#include "songdb/view/database_export_dialog.h"

#include <QWidget>

#include <filesystem>

#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "songdb/database_export.h"
#include "songdb/database_path.h"
#include "songdb/grid_report.h"
#include "songs/file_locations.h"

namespace tb {
namespace {

constexpr const char* kExportFileName = "TamboroGold_DB.dbex";

struct KindSpec {
  const char* filter;
  const char* defaultFile;  // under the Documents folder
};

KindSpec SpecOf(DatabaseExportKind kind) {
  switch (kind) {
    case DatabaseExportKind::XlsReport: return {"Excel (*.xls)|*.xls", "/Tamboro_XLS_Report.xls"};
    case DatabaseExportKind::CsvReport: return {"Comma separated value (*.csv)|*.csv", "/Tamboro_CSV_Report.csv"};
    case DatabaseExportKind::HtmlReport: return {"Html page(*.html)|*.html", "/Tamboro_DB_Report.html"};
    case DatabaseExportKind::CompanionExport: break;
  }
  return {"File Database Export (*.dbex)|*.dbex", "/TamboroPro/TamboroGold_DB.dbex"};
}

}  // namespace

void ExportDatabaseFile(QWidget* owner, DatabaseExportKind kind, const DatabaseGridView& grid,
                        const std::function<std::string()>& pickFolder) {
  DialogBoxService& box = DialogBox();
  const KindSpec spec = SpecOf(kind);
  const std::optional<std::string> path =
      FileDialogSlot.Get().ShowSaveDialog(owner, Paths().DocumentsPath + spec.defaultFile, spec.filter);
  if (!path || path->empty()) return;
  const bool companion = kind == DatabaseExportKind::CompanionExport;
  if (companion && std::filesystem::path(*path).filename().string() != kExportFileName) {
    box.QueryEx(owner, std::string("File name must be '") + kExportFileName + "'", "Warning!", box.OKOnly(), 1, false);
    return;
  }
  if (FileExists(*path) &&
      box.QueryEx(owner, "File already exists, overwrite the file?", "Warning!", box.YesNo(), 1, false) != 1) {
    return;
  }
  bool written = false;
  if (kind == DatabaseExportKind::HtmlReport) {
    written = ExportGridToHtml(grid, ReportTemplatePath(), *path);
    if (written) {
      // Minimised, not shown: a main window hidden behind the database window stays hidden.
      if (owner) owner->setWindowState(owner->windowState() | Qt::WindowMinimized);
      OpenWithSystem(*path);
    }
  } else if (!companion) {
    written = ExportGridToText(grid, kind == DatabaseExportKind::XlsReport ? '\t' : ',', *path);
  } else {
    box.QueryEx(owner,
                "Choose or create a folder in which the files will be copied\r\nNB:This operation may take a long time",
                "Warning!", box.OKOnly(), 1, false);
    std::string folder = pickFolder();
    if (folder.empty() || !IsFolder(folder)) return;
    written = !ExportSongDatabase(GetDatabasePath(true), "|", *path, folder, false).empty();
  }
  if (!written) box.QueryEx(owner, "The database could not be exported to " + *path, "Error!", box.OKOnly(), 1, false);
}

}  // namespace tb
