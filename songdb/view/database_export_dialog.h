#pragma once
#include <functional>
#include <string>

class QWidget;

namespace tb {

struct DatabaseGridView;

// What a file made from the song database is.
enum class DatabaseExportKind {
  XlsReport,        // the grid as tab-separated text under an .xls name
  CsvReport,        // the grid as comma-separated text
  HtmlReport,       // the grid as a page of our template, opened once written
  CompanionExport,  // the Songs table and the songs' files for the mobile companion
};

// Asks where to save the file (for the companion export only the folder: its name is fixed),
// asks before replacing a file, and writes it. The reports take what the database window's
// grid shows; the companion export then asks for the folder that takes copies of the song
// files (pickFolder gives it, the empty text when cancelled). A cancel at any step leaves an
// existing file as it was. A file that could not be written is told; the HTML report is
// opened only once written, with the owner minimised.
void ExportDatabaseFile(QWidget* owner, DatabaseExportKind kind, const DatabaseGridView& grid,
                        const std::function<std::string()>& pickFolder);

}  // namespace tb
