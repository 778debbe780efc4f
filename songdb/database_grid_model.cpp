/*
 * Holds the texts of one page and serves them to a Qt view, while callers address cells by grid
 * rows in which 0 is the header. Grid row r is therefore rows_[r - 1] and Qt row r - 1; columns
 * are numbered alike in both. SetPage replaces the rows and drops the selection marks, and the
 * other setters change one piece of state and signal it. Colours are not stored per cell: data()
 * works them out from the marks, the highlighted row and the window options.
 */
#include "songdb/database_grid_model.h"

#include <QColor>

#include "songdb/database_window_options.h"

namespace tb::dbw {
namespace {

constexpr int32_t kSelectedColor = 255;
constexpr int32_t kMarkerColor = 0x5A5445;

// Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the cut falls
// between characters. With a limit of 2, "aéb" stops at the b and yields "aé", three bytes.
QString ShownCellText(const std::string& text) {
  size_t chars = 0, end = 0;
  for (; end < text.size(); ++end) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && chars++ == kShownCellChars) break;
  }
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(end));
}

}  // namespace

// Red sits in the lowest byte, so 255 is pure red and 0x5A5445 has red 0x45, green 0x54 and blue
// 0x5A.
QColor BgrColor(int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

DatabaseGridModel::DatabaseGridModel(QObject* parent) : QAbstractTableModel(parent) {
  const auto& widths = DbWindowOptions().ColumnWidths;
  std::copy(widths.begin(), widths.end(), widths_.begin());
}

void DatabaseGridModel::SetPage(int32_t pageStart, std::vector<RowTexts>& rows) {
  beginResetModel();
  pageStart_ = pageStart;
  // The caller gets the former rows back in its vector and can reuse their memory.
  rows_.swap(rows);
  selected_.assign(rows_.size(), false);
  // A shorter page pulls the current row to its last row, or to 0 when the page is empty.
  if (row_ >= Rows()) row_ = rowSel_ = Rows() - 1;
  endResetModel();
}

void DatabaseGridModel::SetRow(int row) {
  if (row < 0 || row >= Rows()) return;
  row_ = rowSel_ = row;
  emit CurrentCellChanged(row_, col_);
}

void DatabaseGridModel::SetCol(int col) {
  if (col < 0 || col >= Cols()) return;
  col_ = col;
  emit CurrentCellChanged(row_, col_);
}

void DatabaseGridModel::SetTopRow(int row) {
  if (row < 1 || row >= Rows()) return;
  topRow_ = row;
  emit TopRowChanged(row);
}

// A position outside the grid gives an empty text, which callers may use as a test.
std::string DatabaseGridModel::TextMatrix(int row, int col) const {
  if (col < 0 || col >= Cols() || row < 0 || row >= Rows()) return "";
  if (row == 0) return Header(col);
  return rows_[size_t(row - 1)][size_t(col)];
}

void DatabaseGridModel::SetTextMatrix(int row, int col, const std::string& text) {
  if (col < 1 || col >= Cols() || row < 1 || row >= Rows()) return;
  rows_[size_t(row - 1)][size_t(col)] = text;
  const QModelIndex at = index(row - 1, col);
  emit dataChanged(at, at);
}

// This is a switch, not a counter: a single call with true ends any number of calls with false.
void DatabaseGridModel::Redraw(bool on) {
  if (redraw_ == on) return;
  redraw_ = on;
  emit RedrawChanged(on);
}

// Changes the model's own copy; the widths in the window options stay as they are.
void DatabaseGridModel::SetColWidth(int col, int32_t twips) {
  if (col < 0 || col >= Cols()) return;
  widths_[size_t(col)] = twips;
  emit ColumnWidthChanged(col, twips);
}

std::string DatabaseGridModel::Header(int col) const {
  if (col < 1 || col >= Cols()) return "";
  return SongGridColumns()[size_t(col - 1)].alias;
}

bool DatabaseGridModel::RowSelected(int row) const {
  return row >= 1 && row < Rows() && selected_[size_t(row - 1)];
}

void DatabaseGridModel::SetRowSelected(int row, bool on) {
  if (row < 1 || row >= Rows() || selected_[size_t(row - 1)] == on) return;
  selected_[size_t(row - 1)] = on;
  RowChanged(row);
}

void DatabaseGridModel::SetAllSelected(bool on) {
  selected_.assign(rows_.size(), on);
  // One signal covers the page. An empty page is skipped, as its last row would be -1.
  if (!rows_.empty()) emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, Cols() - 1));
}

void DatabaseGridModel::SetHighlightedRow(int row) {
  const int old = highlighted_;
  // Stored before the signals, because a view may ask data() for the colours at once. The old row
  // needs repainting too, and RowChanged ignores a row of 0.
  highlighted_ = row;
  RowChanged(old);
  RowChanged(row);
}

void DatabaseGridModel::RowChanged(int row) {
  if (row < 1 || row >= Rows()) return;
  emit dataChanged(index(row - 1, 0), index(row - 1, Cols() - 1));
}

int DatabaseGridModel::rowCount(const QModelIndex& parent) const {
  // Counts data rows only, one less than Rows(). A table's cells have no children, so a valid
  // parent has no rows.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int DatabaseGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Cols(); }

QVariant DatabaseGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row() + 1, col = index.column();
  const DatabaseWindowOptions& o = DbWindowOptions();
  switch (role) {
    case Qt::DisplayRole:
      return col == 0 ? QString() : ShownCellText(rows_[size_t(index.row())][size_t(col)]);
    case Qt::BackgroundRole:
      // Column 0 shows the highlighted row in red but not the selection. In the other columns the
      // selection colour wins over the highlight.
      if (col == 0) return BgrColor(row == highlighted_ ? kSelectedColor : kMarkerColor);
      if (RowSelected(row)) return BgrColor(kSelectedColor);
      return BgrColor(row == highlighted_ ? o.AlternateRowColor : o.GridBackColor);
    case Qt::ForegroundRole: return BgrColor(o.GridForeColor);
    case Qt::TextAlignmentRole: return int(Qt::AlignLeft | Qt::AlignTop);
    default: return {};
  }
}

QVariant DatabaseGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::DisplayRole) return QString::fromStdString(Header(section));
  if (role == Qt::BackgroundRole) return BgrColor(kMarkerColor);
  return {};
}

}  // namespace tb::dbw
