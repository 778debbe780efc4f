#pragma once
#include <QObject>

#include <array>
#include <memory>
#include <optional>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/dao/data_control.h"
#include "songdb/database_grid_model.h"
#include "songdb/database_window_state.h"
#include "songdb/grid_query.h"

namespace tb::dbw {

// The search options of the search panel (OptionSearch 0 to 8).
struct SearchOption {
  const char* caption;
  const char* field;
  const char* fixedText;  // "" for a typed text
  bool negated;
};
const std::array<SearchOption, 9>& SearchOptions();

// The song database window's grid operations: the query, the fill and paging, the current
// row's highlight, the search and find, the record selection and the write-back of one
// cell. The window owns one and shows what it tells; everything runs on the UI thread.
class DatabaseGrid : public QObject {
  Q_OBJECT
 public:
  explicit DatabaseGrid(dao::DataControl& data, QObject* parent = nullptr);

  DatabaseWindowState& State() { return state_; }
  GridFilters& Filters() { return filters_; }
  DatabaseGridModel& Model() { return model_; }
  // The names the song-list column shows beside each list number (0 to 50).
  void SetSongListNames(const std::array<std::string, 51>* names) { names_ = names; }

  // The grid query with an extra key before the sort column (a table field, or "").
  void RefreshList(const std::string& extraKey);
  // The pop-up menu's sorts: the second name is the extra key, the direction " Desc" or "".
  void ordinaDB(std::string& first, std::string& second, std::string& direction);
  // The WHERE text of the filters with its values, for those who export what is shown.
  SqlQuery getParameterSql() const;

  void Fill_DB_GRID();
  int32_t GetGridstartPoint() const { return state_.PageStart; }
  void Set_GridStartPoint(int32_t start) { state_.PageStart = start; }
  static int32_t Get_GRID_MAX_ROWS() { return kGridMaxRows; }
  void ShowNextGridPage();
  void ShowPrevGridPage();
  void MoveRowHighlight();

  // The search with the option's field and the typed text (the fixed text for 6 to 8).
  void Search(int option, const std::string& typed);
  // The next grid row after startRow (wrapping to the top) whose cell in col contains text,
  // blanks and case ignored; 0 when none.
  int FindNextInGrid(const std::string& text, int startRow, int col) const;

  // The record selection.
  void ClearSelectionMarks();
  void UnselectCurrentRow();
  void AddRowToSelection(int row);  // appends its ID unless listed, paints it
  void Select_All_Grid();
  void SelectAll();        // Cmd_ALLsel
  void ResetSelection();   // Cmd_resetSel
  void ShowOnlySelection();  // CmdVisSel
  void HideSelection();    // Cmd_hideSel
  void assoMultiselection(const std::string& list) { state_.SelectionList = CleanSelection(list); }
  std::string SelectedCountText() const;

  // The current cell's new value: stored in the field of the record whose ID column 1 of
  // the current row shows, checked against the field's type; the cell then shows what the
  // record holds (the old value after a refusal). False when nothing was stored.
  bool AGGIORNACampo(const dao::Value& value);
  // Writes values into column col of many rows (row, value), a run of rows to a statement;
  // each cell then shows what its record holds. Returns the number of records written.
  int64_t WriteCells(int col, const std::vector<std::pair<int, dao::Value>>& cells);
  // The same for several columns of each row (row, one value per column of cols, in order):
  // a record is rewritten once for all of them; a refused value leaves only its own field.
  using RowValues = std::pair<int, std::vector<dao::Value>>;
  int64_t WriteRows(const std::vector<int>& cols, const std::vector<RowValues>& rows);
  // The text a cell shows for a field value.
  std::string CellText(int col, const dao::Value& value) const;

 signals:
  void WaitShown(const std::string& text);
  void WaitHidden();
  void GridShown(bool visible);
  void TotalShown(const std::string& text);
  void ShownCountShown(const std::string& text);
  void OthersInfoShown(const std::string& text);  // the fill's time, in debug mode
  void PageLabelsSet(bool advice, bool previous, bool next);
  void SelectedCountShown(const std::string& text);
  void SearchShown(bool inForce, const std::string& caption);
  void FiltersShown(int listEntry, int typeEntry);  // the list and type filters set in code
  void EditorsHideRequested();
  void PreviewRefreshRequested();
  void FocusGridRequested();

 private:
  std::shared_ptr<dao::Database> Db();
  void RunIdQuery(const SqlQuery& q);
  void ReadPage();

  dao::DataControl& data_;
  DatabaseWindowState state_;
  GridFilters filters_;
  DatabaseGridModel model_;
  const std::array<std::string, 51>* names_ = nullptr;
  // The Songs column definitions a write-back checks against, read once per connection.
  const dao::FieldDef& SongsField(dao::Database& db, int col);
  std::weak_ptr<dao::Database> indexed_;
  std::weak_ptr<dao::Database> fieldsOf_;
  std::array<std::optional<dao::FieldDef>, kGridColumns> fields_;
  std::vector<DatabaseGridModel::RowTexts> spare_;  // the page shown before, its texts reused  // the connection whose file has the title index
};

}  // namespace tb::dbw
