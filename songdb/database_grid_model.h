#pragma once
#include <QAbstractTableModel>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "songdb/database_window_state.h"

namespace tb::dbw {

// A cell shows the first kShownCellChars characters of its text: the grid lays out what it
// shows at every paint, and a field may hold megabytes. TextMatrix keeps the whole text.
inline constexpr size_t kShownCellChars = 300;

// The song grid's content: the IDs of the whole query in grid order, and the texts of the
// page shown (grid row i is record PageStart + i - 1). Grid rows and columns count as the
// grid did: row 0 is the header, column 0 the marker column, columns 1 to 18 the select
// list's items. A row's selection is its own attribute; the colours follow from it, the
// current row and the options. The members named after the old grid control (Row, RowSel,
// TextMatrix, TopRow, Redraw ...) are what the window's operations call; a view follows.
class DatabaseGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using RowTexts = std::array<std::string, kGridColumns>;  // [0] unused, [1..18] the cells

  explicit DatabaseGridModel(QObject* parent = nullptr);

  // The query's result and one page of it.
  void SetQueryIds(std::vector<int64_t> ids) { ids_ = std::move(ids); }
  const std::vector<int64_t>& QueryIds() const { return ids_; }
  // The page's texts take the place of the shown ones, which rows gets back.
  void SetPage(int32_t pageStart, std::vector<RowTexts>& rows);
  int32_t PageStart() const { return pageStart_; }

  // The old grid's members.
  int Rows() const { return static_cast<int>(rows_.size()) + 1; }
  int Cols() const { return kGridColumns; }
  int Row() const { return row_; }
  int Col() const { return col_; }
  int RowSel() const { return rowSel_; }
  int TopRow() const { return topRow_; }
  void SetRow(int row);  // also the selection end, as the grid's own cursor did
  void SetCol(int col);
  void SetRowSel(int row) { rowSel_ = row; }
  void SetTopRow(int row);
  std::string TextMatrix(int row, int col) const;
  void SetTextMatrix(int row, int col, const std::string& text);
  void Redraw(bool on);
  bool RedrawOn() const { return redraw_; }
  int32_t ColWidth(int col) const { return widths_.at(size_t(col)); }  // twips
  void SetColWidth(int col, int32_t twips);
  std::string Header(int col) const;

  // The row attributes behind the colours.
  bool RowSelected(int row) const;
  void SetRowSelected(int row, bool on);
  void SetAllSelected(bool on);
  int HighlightedRow() const { return highlighted_; }
  void SetHighlightedRow(int row);

  // QAbstractTableModel: columns 1 to 18 of rows 1 on; column 0 is the marker.
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 signals:
  void CurrentCellChanged(int row, int col);
  void TopRowChanged(int row);
  void RedrawChanged(bool on);
  void ColumnWidthChanged(int col, int twips);

 private:
  void RowChanged(int row);
  std::vector<int64_t> ids_;
  int32_t pageStart_ = 0;
  std::vector<RowTexts> rows_;
  std::vector<bool> selected_;
  std::array<int32_t, kGridColumns> widths_{};
  int row_ = 0, col_ = 0, rowSel_ = 0, topRow_ = 1, highlighted_ = 0;
  bool redraw_ = true;
};

// A colour of the options (red + 256 * green + 65536 * blue) as Qt's.
QColor BgrColor(int32_t bgr);

}  // namespace tb::dbw
