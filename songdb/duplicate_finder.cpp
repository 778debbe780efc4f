/*
 * Finds songs whose file or title occurs more than once and either lists them in the grid or walks
 * through them to delete the repeats. Both operations start from the same query, which puts equal
 * texts next to each other with the preferred record first. The walk marks later repeats in the
 * SEL field and in the grid, hands their IDs to the deletion through the grid's selection list,
 * and finally runs the listing again to show what is left.
 */
#include "songdb/duplicate_finder.h"

#include <array>
#include <string_view>
#include <vector>

#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/http_requests.h"
#include "platform/dao/database.h"
#include "platform/dao/text_fold.h"
#include "songdb/chosen_records.h"
#include "songdb/database_controls.h"
#include "songdb/database_grid.h"
#include "songdb/record_deletion.h"

namespace tb::dbw {
namespace {

struct Record {
  int64_t id;
  std::string title, file;
};

// Every record of the query, in its order.
std::vector<Record> QueryRecords(dao::Database& db, const SqlQuery& q) {
  // The IDs are collected first, so the lookups below do not run inside a query that is still
  // being walked.
  std::vector<int64_t> ids;
  db.ForEachRow(q.text, q.params, [&](const dao::RowView& row) {
    ids.push_back(row.Long(0));
    return true;
  });
  std::vector<Record> records;
  records.reserve(ids.size());
  for (const int64_t id : ids) {
    db.ForEachRow("SELECT Title, File FROM Songs WHERE ID = ?1", {dao::Value(id)}, [&](const dao::RowView& row) {
      records.push_back({id, std::string(row.Text(0)), std::string(row.Text(1))});
      return false;
    });
  }
  return records;
}

// The texts a record is compared by.
std::array<std::string, 2> Compared(const Record& r, int criterion) {
  // Criterion 0 compares the file with its path, 1 the title and the file's name, 2 the title
  // alone. An unused second text is empty on both sides and so counts as equal.
  if (criterion == 0) return {dao::FoldText(r.file), ""};
  return {dao::FoldText(r.title), criterion == 1 ? dao::FoldText(GetFileNameFromPath(r.file, true)) : ""};
}

void ShowIds(DatabaseGrid& grid, std::vector<int64_t> ids) {
  grid.Model().SetQueryIds(std::move(ids));
  grid.Set_GridStartPoint(0);
  grid.Fill_DB_GRID();
}

}  // namespace

std::optional<SqlQuery> DuplicateQuery(const DuplicateSearch& search) {
  // Field and priority become part of the SQL text, so only these fixed spellings are let through;
  // the list number is bound as a parameter instead.
  if (search.field != "File" && search.field != "Title") return std::nullopt;
  static const std::array<const char*, 4> kPriorities = {"ID", "Songlist", "ID desc", "Songlist desc"};
  bool known = false;
  for (const char* p : kPriorities) known = known || search.priority == p;
  if (!known || search.list < 0 || search.list > 40) return std::nullopt;
  const std::string f = search.field + " COLLATE " + dao::kFoldCollation;
  const bool one = search.list > 0;
  SqlQuery q;
  // The list condition stands in both SELECTs: with list 3 chosen, a title found once in list 3
  // and once in list 5 is no duplicate. The closing ID settles ties, such as two records with the
  // same Songlist.
  q.text = "SELECT ID FROM Songs WHERE " + f + " IN (SELECT " + f + " FROM Songs " +
           (one ? "WHERE SongList = ?1 " : "") + "GROUP BY " + f + " HAVING COUNT(*) > 1) " +
           (one ? "AND SongList = ?1 " : "") + "ORDER BY " + f + ", " + search.priority + ", ID";
  if (one) q.params.emplace_back(search.list);
  return q;
}

int Check_Duplicati(DatabaseGrid& grid, const DuplicateSearch& search) {
  const std::optional<SqlQuery> q = DuplicateQuery(search);
  // A search that cannot be turned into a query gives 0 and leaves the grid and its filters as
  // they were.
  if (!q) return 0;
  grid.Filters().ListEntry = 0;
  grid.Filters().TypeEntry = 0;
  emit grid.FiltersShown(0, 0);
  grid.State().WholeGridSelected = false;
  grid.Model().Redraw(false);
  emit grid.WaitShown("- Refreshing");
  std::vector<int64_t> ids;
  WindowDatabase().ForEachRow(q->text, q->params, [&](const dao::RowView& row) {
    ids.push_back(row.Long(0));
    return true;
  });
  // Taken before the move below, which gives the vector's contents away.
  const int count = int(ids.size());
  ShowIds(grid, std::move(ids));
  grid.Model().Redraw(true);
  emit grid.ShownCountShown("Shown : " + std::to_string(grid.Model().Rows() - 1));
  emit grid.SelectedCountShown(grid.SelectedCountText());
  emit grid.WaitHidden();
  return count;
}

int Operation_Duplicati(DatabaseGrid& grid, const DuplicateSearch& search, int criterion, bool automatic,
                        const ScanPump& pump, void* owner) {
  const std::optional<SqlQuery> q = DuplicateQuery(search);
  if (!q || criterion < 0 || criterion > 2) return 0;
  dao::Database& db = WindowDatabase();
  StopRequested = false;
  db.Execute("UPDATE Songs SET SEL = 0");
  // The walk reads the records of the query as they are now, whatever the grid shows.
  const std::vector<Record> records = QueryRecords(db, *q);
  std::vector<int64_t> shown;
  // The grid gets the same IDs in the same order as the walk, so index i can be turned into a grid
  // row.
  for (const Record& r : records) shown.push_back(r.id);
  ShowIds(grid, shown);
  DatabaseGridModel& model = grid.Model();
  if (automatic) model.Redraw(false);
  std::vector<int64_t> marked;
  std::array<std::string, 2> previous;
  bool stopped = false, first = true;
  int groupStart = 0;
  for (size_t i = 0; i < records.size() && !stopped; ++i) {
    const std::array<std::string, 2> texts = Compared(records[i], criterion);
    // Each record is compared with the one just before it: A, A, A, B marks the second and third
    // and keeps the first, chosen by the priority. The flag stops an opening record with empty
    // texts from matching the empty starting value.
    const bool repeats = !first && texts == previous;
    if (first || texts[0] != previous[0]) groupStart = int(i);
    first = false;
    previous = texts;
    if (!repeats) continue;
    // Row 0 is the heading, so with the page starting at 0 record 0 is row 1.
    const int row = int(i) + 1 - grid.GetGridstartPoint();
    if (automatic) {
      emit grid.WaitShown("- Selecting :" + records[i].file);
      if (pump) pump();
    } else {
      // Scrolls to the first record of the group, so the user sees the one that stays beside the
      // one in question.
      if (groupStart + 1 - grid.GetGridstartPoint() >= 1) model.SetTopRow(groupStart + 1 - grid.GetGridstartPoint());
      const int answer = DialogBox().QueryEx(owner,
                                             DbText("Delete element ID = '") + std::to_string(records[i].id) +
                                                 DbText(" from the database?"),
                                             DbText("Warning!"), DialogBox().YesNoCancel(), 0, false);
      // Cancel, or an answer of 0, ends the walk, but records already accepted still go to the
      // deletion. No skips just this record.
      if (answer == 3 || answer == 0) break;
      if (answer != 1) continue;
    }
    db.Execute("UPDATE Songs SET SEL = 1 WHERE ID = ?1", {dao::Value(records[i].id)});
    // A record outside the loaded page has no row to highlight but is still marked in the table.
    if (row >= 1 && row < model.Rows()) model.SetRowSelected(row, true);
    marked.push_back(records[i].id);
    // Unlike Cancel, a stop request drops the deletion altogether, even for records already
    // marked.
    stopped = StopRequested;
  }
  model.Redraw(true);
  if (!stopped && !marked.empty()) {
    std::string list;
    // Builds the form the selection functions expect: 12 and 40 become "12,40,".
    for (const int64_t id : marked) list += std::to_string(id) + ",";
    grid.State().WholeGridSelected = false;
    grid.State().SelectionList = list;
    DELETE_fromDB(grid, owner);
  }
  // The marks are cleared on every way out of the walk, so a cancelled or stopped run leaves none
  // in the table.
  db.Execute("UPDATE Songs SET SEL = 0");
  grid.ClearSelectionMarks();
  Check_Duplicati(grid, search);
  // Counts the records marked, also when a stop request kept them from being deleted.
  return int(marked.size());
}

}  // namespace tb::dbw
