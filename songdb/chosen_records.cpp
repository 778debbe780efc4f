#include "songdb/chosen_records.h"

#include <algorithm>
#include <string>

#include "core/dialog_box.h"
#include "platform/dao/database.h"
#include "songdb/database_controls.h"
#include "songdb/grid_query.h"

namespace tb::dbw {

ChosenScope ScopeOf(const DatabaseWindowState& state) {
  if (state.WholeGridSelected) return ChosenScope::kWholeQuery;
  if (IsSelMarker(state.SelectionList)) return ChosenScope::kSelMarker;
  if (!SelectionEmpty(state.SelectionList)) return ChosenScope::kIdList;
  return ChosenScope::kCurrentRow;
}

std::vector<int64_t> ChosenRecordIds(DatabaseGrid& grid, dao::Database& db) {
  const DatabaseGridModel& model = grid.Model();
  switch (ScopeOf(grid.State())) {
    case ChosenScope::kWholeQuery:
      return model.QueryIds();
    case ChosenScope::kSelMarker: {
      LoadSelectionTable(db, model.QueryIds());
      std::vector<int64_t> marked;
      db.ForEachRow(std::string("SELECT ID FROM Songs WHERE SEL = 1 AND ID IN (SELECT ID FROM ") + kSelectionTable + ")", {},
                    [&](const dao::RowView& row) {
                      marked.push_back(row.Long(0));
                      return true;
                    });
      return marked;
    }
    case ChosenScope::kIdList:
      return SelectionIds(grid.State().SelectionList);
    case ChosenScope::kCurrentRow:
      break;
  }
  const std::string id = model.Row() >= 1 ? model.TextMatrix(model.Row(), kColId) : "";
  if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) return {};
  return {std::stoll(id)};
}

void ForEachChosenRow(DatabaseGrid& grid, const std::function<bool(int row)>& visit) {
  DatabaseGridModel& model = grid.Model();
  DatabaseWindowState& state = grid.State();
  if (!state.WholeGridSelected && SelectionEmpty(state.SelectionList) && model.Row() >= 1) {
    state.SelectionList = model.TextMatrix(model.Row(), kColId) + ",";
  }
  // The "SEL" marker names no IDs: the rows whose record has SEL = 1 are the chosen ones.
  std::string marked;
  const bool selMarker = ScopeOf(state) == ChosenScope::kSelMarker;
  if (selMarker) {
    for (const int64_t id : ChosenRecordIds(grid, WindowDatabase())) marked += std::to_string(id) + ",";
  }
  const int rows = model.Rows();
  for (int r = 1; r < rows; ++r) {
    const std::string id = model.TextMatrix(r, kColId);
    if (!state.WholeGridSelected && !InSelection(selMarker ? marked : state.SelectionList, id)) continue;
    if (!visit(r)) break;
  }
}

void WriteCellAndRecord(DatabaseGrid& grid, int row, int col, const std::string& text) {
  DatabaseGridModel& model = grid.Model();
  model.SetRow(row);
  model.SetCol(col);
  model.SetTextMatrix(row, col, text);
  grid.AGGIORNACampo(dao::Value(text));
}

dao::Database& WindowDatabase() {
  dao::DataControl& data = DbControls().Data1;
  if (!data.HasDatabase()) data.Refresh();
  return *data.GetDatabase();
}

bool AsOneChange(void* owner, const std::function<void(dao::Database& db)>& change) {
  dao::Database& db = WindowDatabase();
  db.Execute("BEGIN");
  try {
    change(db);
    db.Execute("COMMIT");
    return true;
  } catch (const dao::DaoError& e) {
    if (db.InTransaction()) db.Execute("ROLLBACK");
    DialogBox().QueryEx(owner, e.what(), DbText("Error!"), DialogBox().OKOnly(), 0, false);
    return false;
  }
}

void EndChosenRun(DatabaseGrid& grid) {
  DatabaseWindowState& state = grid.State();
  state.WholeGridSelected = false;
  state.ItemSelectMode = false;
  state.SelectionList.clear();
  grid.RefreshList("");
  emit grid.WaitHidden();
  grid.Model().Redraw(true);
}

}  // namespace tb::dbw
