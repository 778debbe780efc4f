/*
 * Turns the grid's contents into a delimited text report or an HTML page. ViewOfGrid copies the
 * model into plain strings and widths, and both exporters work from that copy without touching the
 * model. Each builds its whole report in memory as UTF-8, then converts it to Windows-1252 and
 * writes it in one call, whose result it returns.
 */
#include "songdb/grid_report.h"

#include <QString>

#include <algorithm>
#include <iterator>

#include "core/cp1252.h"
#include "core/file_helpers.h"
#include "core/text_helpers.h"
#include "platform/os/files.h"
#include "platform/os/input_file.h"
#include "platform/os/special_folders.h"
#include "songdb/database_grid_model.h"

namespace tb {
namespace {

// A row shorter than the others reads as empty text past its end. The row itself must exist, and
// the reference lasts no longer than the grid.
const std::string& Cell(const DatabaseGridView& grid, size_t row, size_t column) {
  static const std::string empty;
  const auto& cells = grid.cells[row];
  return column < cells.size() ? cells[column] : empty;
}

bool Visible(const DatabaseGridView& grid, size_t column) {
  return column < grid.widths.size() && grid.widths[column] > 0;
}

// Takes the widest of the widths and all rows. A column that has cells but no width is counted
// here, yet Visible() refuses it.
size_t Columns(const DatabaseGridView& grid) {
  size_t n = grid.widths.size();
  for (const auto& row : grid.cells) n = std::max(n, row.size());
  return n;
}

// Cells are written without quoting, so a separator left inside one would shift the fields after
// it.
std::string Without(std::string text, char c) {
  std::erase(text, c);
  return text;
}

}  // namespace

bool ExportGridToText(const DatabaseGridView& grid, char separator, const std::string& path) {
  const size_t columns = Columns(grid);
  std::string text = "*ID";
  // A grid without even a title row has no row 0 for Cell() to read; the header is then "*ID"
  // alone.
  for (size_t c = 2; c < columns && !grid.cells.empty(); ++c) {
    if (Visible(grid, c)) text += separator + QString::fromStdString(Cell(grid, 0, c)).toUpper().toStdString();
  }
  text += "\r\n";
  for (size_t row = 1; row < grid.cells.size(); ++row) {
    text += Cell(grid, row, 1);
    for (size_t c = 2; c < columns; ++c) {
      // The cut comes before the removal: 300 characters with 5 separators among the first 255
      // give 250.
      if (Visible(grid, c)) text += separator + Without(Utf8Left(Cell(grid, row, c), 255), separator);
    }
    text += "\r\n";
  }
  return os::WriteFileAtomic(path, Utf8ToCp1252(text));
}

std::string ReadReportTemplate(std::string_view text) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
    if (at >= text.size()) break;
    if (text[at] == '"') {
      const size_t end = text.find('"', at + 1);
      // A quoted field with no closing mark runs to the end of the text.
      const size_t stop = end == std::string_view::npos ? text.size() : end;
      out += text.substr(at + 1, stop - at - 1);
      // This may be one past the text's size, which is why the later tests compare with "<".
      at = stop + 1;
      // What follows the closing mark up to the field's end belongs to no field.
      while (at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n') ++at;
    } else {
      const size_t end = text.find_first_of(",\r\n", at);
      const size_t stop = end == std::string_view::npos ? text.size() : end;
      out += text.substr(at, stop - at);
      at = stop;
    }
    // One comma is passed per field, so an empty field at ",," adds nothing and the loop still
    // moves on.
    if (at < text.size() && text[at] == ',') ++at;
  }
  return out;
}

DatabaseGridView ViewOfGrid(const dbw::DatabaseGridModel& model) {
  DatabaseGridView view;
  const int cols = model.Cols();
  for (int c = 0; c < cols; ++c) view.widths.push_back(model.ColWidth(c));
  view.cells.reserve(size_t(model.Rows()));
  for (int r = 0; r < model.Rows(); ++r) {
    std::vector<std::string>& row = view.cells.emplace_back();
    row.reserve(size_t(cols));
    // Titles come from Header(), not from the model's row 0.
    for (int c = 0; c < cols; ++c) row.push_back(r == 0 ? model.Header(c) : model.TextMatrix(r, c));
  }
  return view;
}

std::string ReportTemplatePath() { return os::ProgramFolder() + "/res/report.dat"; }

bool ExportGridToHtml(const DatabaseGridView& grid, const std::string& templatePath, const std::string& path) {
  const auto bytes = os::ReadInputFile(templatePath, kLargestTextFile);
  if (!bytes) return false;
  std::string text = ReadReportTemplate(DecodeText(*bytes));
  struct Source {
    size_t column;
    size_t most;  // 0: the whole text
  };
  // Output order, not grid order: column 13 stands before 8 and 9. Widths are not consulted, so
  // hidden columns are written too.
  static constexpr Source kCells[] = {{1, 0}, {2, 0}, {3, 32}, {4, 24}, {5, 24}, {13, 15}, {8, 15}, {9, 15}};
  for (size_t row = 1; row < grid.cells.size(); ++row) {
    if (row > 1) text += "\r\n";
    text += "<tr><td>";
    bool first = true;
    for (const Source& s : kCells) {
      if (!first) text += "</td><td>";
      first = false;
      const std::string& cell = Cell(grid, row, s.column);
      // Cutting before escaping keeps an entity whole: "&" as the 32nd character still gives
      // "&amp;".
      text += HtmlEscaped(s.most ? Utf8Left(cell, s.most) : cell);
    }
    text += "</td></tr>";
  }
  text += "\r\n  </table></div></b></body>\r\n";
  return os::WriteFileAtomic(path, Utf8ToCp1252(text));
}

}  // namespace tb
