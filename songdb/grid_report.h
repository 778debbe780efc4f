#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tb {
namespace dbw {
class DatabaseGridModel;
}

// What the database window's grid shows at the moment: row 0 holds the column titles, every
// later row one song; column 1 is the ID, columns 2 on follow the window's order. A column
// whose width is 0 is one the user hid.
struct DatabaseGridView {
  std::vector<std::vector<std::string>> cells;  // [row][column], UTF-8
  std::vector<int> widths;                      // one per column
};

// The cells and column widths the database window's grid shows now.
DatabaseGridView ViewOfGrid(const dbw::DatabaseGridModel& model);
// Our page start of the HTML report, shipped beside the program.
std::string ReportTemplatePath();

// The delimited report: "*ID" and the visible columns' titles in capitals, then one line per
// song (the ID as it is, every other visible cell cut to 255 characters and without the
// separator). Written in Windows-1252 with CR LF under another name and renamed over path, so
// a failure leaves an old report as it was; false when it could not be written.
bool ExportGridToText(const DatabaseGridView& grid, char separator, const std::string& path);

// The page start of the HTML report from the template text: its fields as comma-separated
// input reads them (blanks and line ends before a field skipped, a quoted field without its
// marks), joined with nothing between them.
std::string ReadReportTemplate(std::string_view text);

// The HTML report: the template read from templatePath, eight cells per song, the closing
// line. Nothing is written when the template cannot be read; written like the text report.
bool ExportGridToHtml(const DatabaseGridView& grid, const std::string& templatePath, const std::string& path);

}  // namespace tb
