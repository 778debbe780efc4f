// The database window's report menu: what its grid shows, saved as text or as a page.
#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "app/mainw/menu_menu_w.h"
#include "songdb/grid_report.h"
#include "songdb/view/database_export_dialog.h"
#include "songdb/view/database_window.h"

namespace tb {
namespace {

void ExportShownGrid(Mainw& main, DatabaseExportKind kind) {
  if (DataBaseW* w = main.Browse().DatabaseWindowOpen()) ExportDatabaseFile(&main, kind, ViewOfGrid(w->Grid().Model()), {});
}

}  // namespace

void MenuW::PopExcel_Click(int Index) {
  if (Index == 0 || Index == 1) ExportShownGrid(main_, Index == 0 ? DatabaseExportKind::XlsReport : DatabaseExportKind::CsvReport);
}

void MenuW::PopHtml_Click() { ExportShownGrid(main_, DatabaseExportKind::HtmlReport); }

void MenuW::BindReportCommands() {
  OnClick("PopExcel", [this](int index) { PopExcel_Click(index); });
  OnClick("PopHtml", [this](int) { PopHtml_Click(); });
}

}  // namespace tb
