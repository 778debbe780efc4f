#pragma once
#include <QAbstractTableModel>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "songs/media_index_file.h"

namespace tb {

class SavedEditsTable;

enum class GridFillMode { FolderOnly = 0, WithSubfolders = 1, FromIndex = 3 };

// The one-letter media kind of an extension, case-blind: M A T P V I, "" for the rest.
std::string KindLetter(std::string_view extension);

inline constexpr int kTypeBoxCount = 17;
using TypeBoxes = std::array<bool, kTypeBoxCount>;
extern const std::array<const char*, kTypeBoxCount> kTypeBoxCaptions;
extern const std::array<const char*, kTypeBoxCount> kTypePatternPieces;  // "*.mid;*.midi;" ...

// The checked pieces joined: mediapatt keeps the final ";" ("" when none is checked);
// TypePattern drops it and is a word no file matches when nothing is checked.
struct TypePatterns {
  std::string mediapatt;
  std::string TypePattern;
};
TypePatterns JoinTypePatterns(const TypeBoxes& checked);
// The boxes whose first piece occurs in mediapatt (case counts).
TypeBoxes RestoreTypeFilters(std::string_view mediapatt);

// The whole-number value of a key cell (its leading number, halves to even), 0 without one.
int32_t WholeNumberOf(std::string_view text);

inline constexpr int kMediaColumns = 5;
inline constexpr int kF10Columns = 7;

// Flex_Media's content: row 0 is the header, data rows 1 to Rows() - 1, up to seven
// columns (kind, file name or title, key, note, path, database ID, karaoke flag). A mark is
// an attribute of a row. While redraw is off the views see nothing until it goes on again.
class MediaGridModel : public QAbstractTableModel {
 public:
  using Row = std::array<std::string, kF10Columns>;

  MediaGridModel();

  int Rows() const { return static_cast<int>(rows_.size()); }
  int Cols() const { return cols_; }
  void SetRows(int rows);  // at least the header row
  void SetCols(int cols);
  const std::string& Text(int row, int col) const;
  void SetText(int row, int col, std::string text);
  const Row& RowAt(int row) const { return rows_.at(static_cast<size_t>(row)); }
  void SetRow(int row, Row cells);
  int32_t KeyShift(int row) const { return WholeNumberOf(Text(row, 2)); }

  void SetRedraw(bool on);
  bool Redraw() const { return redraw_; }

  // SetGridHeaders; Clear empties every cell and mark, the row count stays.
  void SetGridHeaders(std::string_view fileName, std::string_view completePath);
  void Clear();
  // Two rows, the data row blank, no marks.
  void ResetRows();

  // ADD_ROW and SET_ROWS of the folder walkers. With curRow above 0 the row is written in
  // place (the grid growing in blocks of 1000); else it goes before the last row.
  void AddRow(const std::string& name, const std::string& fullPath, const std::string& type, bool nowRefresh,
              int curRow);
  void SetDataRows(int n) { SetRows(n + 1); }
  // FillRowsFromList: found holds paths at 1..N after the rows already listed.
  void FillRowsFromList(std::vector<std::string>& found, int listed);
  // One row per path: kind, file name, "0", empty note, path.
  void FillFromPaths(const std::vector<std::string>& paths, int rows);
  // ApplySavedEdits: key shift and note of every row whose path has a record.
  void ApplySavedEdits(const SavedEditsTable& edits);
  // The finishing trim: a last row without a path goes when others remain.
  void TrimTrailingRow();
  // Case-sensitive text sort of the data rows on one column.
  void SortRows(int col, bool ascending);

  void RemoveRow(int row);     // RemoveGridRow: the last data row is emptied instead
  bool MoveRow(int row, int delta);

  bool Marked(int row) const;
  void SetMarked(int row, bool marked);
  void MarkAllRows(bool mark);
  int CountMarkedRows() const;

  // BuildIndexList: the row count, the folder and the paths, and one spare element.
  MediaIndexLines BuildIndexList(const std::string& folder) const;

  // Where a typed cell text goes (the explorer's commit); without it nothing is editable.
  void SetCellCommit(std::function<void(int row, int col, const std::string& text)> commit) { commit_ = std::move(commit); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  void Write(int row, const std::string& name, const std::string& fullPath, const std::string& type);
  template <typename F>
  void Change(F&& change);

  std::vector<Row> rows_;
  std::vector<uint8_t> marks_;
  int cols_ = kMediaColumns;
  bool redraw_ = true;
  std::function<void(int, int, const std::string&)> commit_;
};

}  // namespace tb
