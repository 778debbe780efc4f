#include "songdb/split_merge_tools.h"

#include <QString>

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "core/dialog_box.h"
#include "core/text_conversions.h"
#include "platform/dao/database.h"
#include "songdb/chosen_records.h"
#include "songdb/database_controls.h"
#include "songdb/database_grid.h"
#include "songdb/names_from_paths.h"

namespace tb::dbw {
namespace {

std::string First255(const std::string& text) {
  const QString q = QString::fromStdString(text);
  return q.size() <= 255 ? text : q.left(255).toStdString();
}

bool AskYes(void* owner, const std::string& text) {
  return DialogBox().QueryEx(owner, text, DbText("Warning!"), DialogBox().YesNo(), 0, false) == 1;
}

// Split and merge: the question, then the new texts of cols in each chosen row from rewrite,
// written together in one change.
void RewriteChosenRows(DatabaseGrid& grid, void* owner, const std::vector<int>& cols,
                       const std::function<std::vector<dao::Value>(int row)>& rewrite) {
  DatabaseGridModel& model = grid.Model();
  DatabaseWindowState& state = grid.State();
  model.Redraw(false);
  if (!AskYes(owner, DbText("Split/Merge the fields in the database?"))) {
    model.Redraw(true);
    return;
  }
  const bool whole = state.WholeGridSelected, fromCurrentRow = ScopeOf(state) == ChosenScope::kCurrentRow;
  emit grid.WaitShown("");
  AsOneChange(owner, [&](dao::Database&) {
    std::vector<DatabaseGrid::RowValues> rows;
    const std::string computing = DbText("Computating :");
    ForEachChosenRow(grid, [&](int r) {
      emit grid.WaitShown(computing + model.TextMatrix(r, kColTitle));
      rows.emplace_back(r, rewrite(r));
      return true;
    });
    grid.WriteRows(cols, rows);
  });
  if (whole) {
    state.WholeGridSelected = false;
    state.ItemSelectMode = false;
    emit grid.SelectedCountShown(grid.SelectedCountText());
  }
  if (fromCurrentRow) state.SelectionList.clear();
  emit grid.WaitHidden();
  model.Redraw(true);
}

bool KnownField(const std::string& field) {
  static const std::array<const char*, 7> kFields = {"TITLE", "INTERPRETER", "AUTHOR", "EXTRA3",
                                                     "MEDIA", "TEXTFILE",    "ORDINE"};
  for (const char* f : kFields) {
    if (field == f) return true;
  }
  return false;
}

}  // namespace

std::pair<std::string, std::string> SplitTitleText(uint8_t order, std::string_view title, std::string_view artist) {
  const size_t dash = title.find('-');
  if (title.empty() || (dash == std::string_view::npos && order == 0)) return {std::string(title), std::string(artist)};
  if (dash == std::string_view::npos) return {std::string(TrimSpaces(title)), std::string(artist)};
  const std::string first = std::string(TrimSpaces(title.substr(0, dash))), rest = std::string(TrimSpaces(title.substr(dash + 1)));
  if (order == 0) return {rest, first};
  return {first, rest};
}

std::string MergeTitleText(uint8_t order, std::string_view title, std::string_view artist) {
  const std::string a(TrimSpaces(artist)), t(TrimSpaces(title));
  if (a.empty()) return std::string(title);
  return First255(order == 0 ? a + " - " + t : t + " - " + a);
}

void SplitFields(DatabaseGrid& grid, uint8_t order, void* owner) {
  RewriteChosenRows(grid, owner, {kColTitle, kColArtist}, [&](int r) {
    const DatabaseGridModel& model = grid.Model();
    auto [title, artist] = SplitTitleText(order, model.TextMatrix(r, kColTitle), model.TextMatrix(r, kColArtist));
    return std::vector<dao::Value>{dao::Value(std::move(title)), dao::Value(std::move(artist))};
  });
}

void MergeFields(DatabaseGrid& grid, uint8_t order, void* owner) {
  RewriteChosenRows(grid, owner, {kColTitle}, [&](int r) {
    const DatabaseGridModel& model = grid.Model();
    return std::vector<dao::Value>{dao::Value(MergeTitleText(order, model.TextMatrix(r, kColTitle), model.TextMatrix(r, kColArtist)))};
  });
}

bool MultiAggiornaCampo(DatabaseGrid& grid, const std::string& value, const std::string& field, void* owner) {
  DatabaseGridModel& model = grid.Model();
  DatabaseWindowState& state = grid.State();
  bool written = false;
  emit grid.WaitShown("");
  model.Redraw(false);
  if (KnownField(field) && ScopeOf(state) != ChosenScope::kCurrentRow) {
    dao::Database& db = WindowDatabase();
    const std::vector<int64_t> ids = ChosenRecordIds(grid, db);
    if (!ids.empty()) {
      written = AsOneChange(owner, [&](dao::Database& change) {
        LoadSelectionTable(change, ids);
        change.Execute("UPDATE Songs SET " + field + " = ?1 WHERE ID IN (SELECT ID FROM " + kSelectionTable + ")",
                       {dao::Value(First255(value))});
      });
    }
  }
  const int row = state.HighlightedRow, col = state.HighlightedCol;
  state.ItemSelectMode = false;
  state.WholeGridSelected = false;
  grid.ClearSelectionMarks();
  grid.RefreshList("");
  if (row != 0 && row < model.Rows()) model.SetRow(row);
  model.SetCol(col);
  model.Redraw(true);
  emit grid.WaitHidden();
  emit grid.SelectedCountShown(grid.SelectedCountText());
  emit grid.FocusGridRequested();
  return written;
}

void getFolderInfo(DatabaseGrid& grid, int32_t target, void* owner) {
  DatabaseGridModel& model = grid.Model();
  model.Redraw(false);
  const std::string question = DbText("Do I analyze the File / s for additional information? ") + "\r\n" +
                               DbText(" NB. the title, Artist , author etc.. info could be replaced ");
  if (!AskYes(owner, question)) {
    model.Redraw(true);
    return;
  }
  emit grid.WaitShown("");
  if (target == 0 || target == 1) {
    AsOneChange(owner, [&](dao::Database&) {
      ForEachChosenRow(grid, [&](int r) {
        if (target == 0) {
          SetAuthorFromFolder(grid, r);
        } else {
          SetArtistFromFolder(grid, r);
        }
        return true;
      });
    });
  }
  EndChosenRun(grid);
  emit grid.SelectedCountShown(grid.SelectedCountText());
}

}  // namespace tb::dbw
