/*
 * Queries yield only song IDs; the model keeps the whole ID list, and record texts are read one
 * page at a time. RefreshList and Search both go through RunIdQuery and then Fill_DB_GRID, which
 * settles the page start and lets ReadPage fetch the rows, while paging calls Fill_DB_GRID alone
 * on the IDs already held. state_ carries the page start, search, selection list and highlight
 * between these calls, so several methods depend on changing it before or after the refresh. Edits
 * go through WriteRows, which stores them by record ID and rereads the cells from the database.
 */
#include "songdb/database_grid.h"

#include <unordered_map>

#include <algorithm>
#include <chrono>
#include <cctype>

#include "core/dialog_box.h"
#include "core/ui_state.h"
#include "platform/dao/field_value_check.h"
#include "songdb/cell_editor_rules.h"
#include "songdb/database_controls.h"
#include "songdb/database_window_options.h"
#include "songdb/song_tables.h"

namespace tb::dbw {
namespace {

// Only the space character is dropped, and the rest is lowered byte by byte, so "Bo Di" becomes
// "bodi". The cast to unsigned char is needed because tolower is undefined for negative values,
// which bytes of UTF-8 letters can be.
std::string WithoutBlanksLower(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c != ' ') out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return out;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Decides whether ReadPage copies a column's text straight from the row or sends the value through
// CellText. A column that needs number, key or list formatting must be listed as false here, or
// its raw text is shown.
bool IsTextColumn(int col) {
  switch (col) {
    case kColSonglist: case kColTempo: case kColTempoP: case kColTranspose: case kColVolume: case kColOrder:
    case kColKey: return false;
    default: return true;
  }
}

// The page's IDs as the JSON array one bound value carries.
std::string JsonIds(const std::vector<int64_t>& ids, size_t from, size_t count) {
  // With IDs 5, 8, 9, 4 the range from 1, count 2 gives "[8,9]", and a count of 0 gives "[]". The
  // caller keeps from + count within the list.
  std::string json = "[";
  for (size_t i = from; i < from + count; ++i) {
    if (i > from) json += ',';
    json += std::to_string(ids[i]);
  }
  return json + "]";
}

}  // namespace

// The position in this array is the option number Search receives, so a new entry in the middle
// renumbers those after it. Search takes only the field and the negation from an entry; the text
// to look for comes as its argument.
const std::array<SearchOption, 9>& SearchOptions() {
  static const std::array<SearchOption, 9> kOptions{{
      {"Title", "Title", "", false},
      {"Artist.", "Interpreter", "", false},
      {"Auth.", "Author", "", false},
      {"File", "File", "", false},
      {"ID", "ID", "", false},
      {"Genre", "Extra3", "", false},
      {"Kar Y", "Karaoke", "K", false},
      {"Kar N", "Karaoke", "K", true},
      {"Favourites", "Karaoke", "F", false},
  }};
  return kOptions;
}

DatabaseGrid::DatabaseGrid(dao::DataControl& data, QObject* parent) : QObject(parent), data_(data) {}

std::shared_ptr<dao::Database> DatabaseGrid::Db() {
  // The connection is opened on first use, so callers need no separate opening step.
  if (!data_.HasDatabase()) data_.Refresh();
  std::shared_ptr<dao::Database> db = data_.GetDatabase();
  // The set-up runs once per connection. The weak pointer notices a replaced or closed database
  // without keeping the old one open.
  if (db && indexed_.lock() != db) {
    // The grid's usual order: sorting 100,000 titles by their folded text takes several
    // display ticks, reading them in the index's order a fraction of one.
    try {
      // The whole table is read for every query: mapped, its pages come without a copy. A
      // tool's change of every record stays in memory until its commit, not spilled page by page;
      // the selection table of a tool's IDs is never written to a file.
      db->ExecuteScript("PRAGMA mmap_size = 268435456; PRAGMA cache_spill = OFF; PRAGMA temp_store = MEMORY");
      db->Execute("CREATE INDEX IF NOT EXISTS SongsByTitle ON Songs (Title)");
    } catch (const dao::DaoError&) {
      // A read-only file sorts without it.
    }
    // Set after a failure too, so a file that refuses the index is not asked again on every call.
    indexed_ = db;
  }
  return db;
}

SqlQuery DatabaseGrid::getParameterSql() const { return BuildFilterWhere(state_, filters_); }

// The IDs gather in a local list and reach the model only after the last row. A query that throws
// midway therefore leaves the model's earlier IDs untouched, which Search relies on. The order of
// the rows becomes the order of the grid.
void DatabaseGrid::RunIdQuery(const SqlQuery& q) {
  std::vector<int64_t> ids;
  Db()->ForEachRow(q.text, q.params, [&](const dao::RowView& row) {
    ids.push_back(row.Long(0));
    return true;
  });
  model_.SetQueryIds(std::move(ids));
}

void DatabaseGrid::RefreshList(const std::string& extraKey) {
  state_.WholeGridSelected = false;
  model_.Redraw(false);
  emit GridShown(false);
  emit WaitShown("- Refreshing");
  DatabaseWindowOptions& o = DbWindowOptions();
  // Column 0 has no table field behind it, so the sort falls back to column 1. The change is made
  // in the shared options and stays there.
  if (o.SortColumn < 1) o.SortColumn = 1;
  // With a selection filter on and no search in force, the IDs of the rows on show join the
  // selection before the query is built. Rows() counts the header row as well, hence the limit
  // plus one.
  if (!state_.Search.Active() && state_.SelectionFilterActive && model_.Rows() <= kSelectionWalkLimit + 1) {
    for (int r = 1; r < model_.Rows(); ++r) state_.SelectionList += model_.TextMatrix(r, kColId) + ",";
  }
  try {
    const SqlQuery q = BuildGridIdQuery(state_, filters_, o.SortColumn, o.SortDescending, extraKey, Db().get());
    // The IDs are loaded before the query runs and before Fill_DB_GRID, because the fill empties
    // SelectionList through ClearSelectionMarks.
    if (!SelectionEmpty(state_.SelectionList) && !IsSelMarker(state_.SelectionList)) {
      LoadSelectionTable(*Db(), SelectionIds(state_.SelectionList));
    }
    RunIdQuery(q);
    Fill_DB_GRID();
    emit SelectedCountShown(SelectedCountText());
  } catch (const std::exception& e) {
    DialogBox().QueryEx(Ui().DatabaseWindowHandle,
                        DbText("Database refresh error, Try exit then re-enter in database") + "\r\n" + e.what(),
                        DbText("Error!"), DialogBox().OKOnly(), 0, false);
    // The grid as it was stays usable: the message says what failed.
    model_.Redraw(true);
    emit GridShown(true);
  }
  emit WaitHidden();
}

// Both names are translated in the caller's strings, but only the second takes part in the query,
// as the extra key.
void DatabaseGrid::ordinaDB(std::string& first, std::string& second, std::string& direction) {
  for (std::string* name : {&first, &second}) {
    if (*name == "Key") *name = "Extra1";
    else if (*name == "Artist") *name = "Interpreter";
    else if (*name == "Custom_order") *name = "Ordine";
  }
  std::string d = direction;
  // Trimming works on a copy: " Desc" becomes "Desc" and compares as "DESC". For a blank or empty
  // text the first erase removes everything and the second starts at 0, so the sort is ascending.
  d.erase(0, d.find_first_not_of(' '));
  d.erase(d.find_last_not_of(' ') + 1);
  DbWindowOptions().SortDescending = Upper(d) == "DESC";
  RefreshList(second);
}

// The order of the tests matters: null comes first, and a floating-point value is formatted as a
// number whatever its column. A list number such as 7 becomes "7 - " followed by its name, or by
// nothing while no names are set.
std::string DatabaseGrid::CellText(int col, const dao::Value& value) const {
  if (value.IsNull()) return "";
  if (value.IsDouble()) return NumberText(value.AsDouble());
  if (col == kColKey) return KeyText(value);
  if (col == kColSonglist && value.IsInteger()) {
    const int64_t n = value.AsLong();
    if (n >= 0 && n <= 40) return std::to_string(n) + " - " + (names_ ? (*names_)[size_t(n)] : std::string());
  }
  return value.AsText();
}

void DatabaseGrid::ReadPage() {
  const std::vector<int64_t>& ids = model_.QueryIds();
  const int32_t total = static_cast<int32_t>(ids.size());
  // With pages of 100 rows, 250 IDs and a start of 200, the count is 50. A start past the end
  // gives a negative difference, which the clamp turns into 0 before it becomes unsigned.
  const size_t count = size_t(std::clamp(total - state_.PageStart, 0, kGridMaxRows));
  // The page before this one lends its rows: their texts are overwritten in place.
  std::vector<DatabaseGridModel::RowTexts>& rows = spare_;
  rows.resize(count);
  size_t n = 0;
  if (count > 0) {
    // The page's records by their IDs, in the query's order; SEL has no grid column.
    static const std::string kShown = SongGridSelectList().substr(0, SongGridSelectList().rfind(','));
    // The key of json_each is the position in the array, so sorting by it restores the query's
    // order, which a join alone does not promise. One bound value carries the whole page, so the
    // statement text is the same for every page size.
    const std::string sql = "SELECT " + kShown +
                            " FROM (SELECT key AS PagePos, value AS RecordId FROM json_each(?1)) AS page"
                            " JOIN Songs ON Songs.ID = page.RecordId ORDER BY page.PagePos";
    Db()->ForEachRow(sql, {dao::Value(JsonIds(ids, size_t(state_.PageStart), count))}, [&](const dao::RowView& row) {
      DatabaseGridModel::RowTexts& texts = rows[n++];
      // Grid column 0 is not in the SELECT, so grid column c is result column c - 1.
      for (int c = 1; c < kGridColumns; ++c) {
        // Text columns as SQLite holds them; numbers and the key by their own rules.
        if (IsTextColumn(c)) texts[size_t(c)] = row.Text(c - 1);
        else texts[size_t(c)] = CellText(c, row.Get(c - 1));
      }
      return n < rows.size();
    });
  }
  rows.resize(n);  // records deleted since the query are left out
  // SetPage swaps the vectors, so spare_ comes back holding the page shown until now.
  model_.SetPage(state_.PageStart, rows);
}

// Needs the IDs of a finished query in the model; it runs no ID query itself. A non-empty
// selection list is cleared on the way, also when only the page changes.
void DatabaseGrid::Fill_DB_GRID() {
  const auto started = std::chrono::steady_clock::now();
  if (!state_.SelectionList.empty()) ClearSelectionMarks();
  state_.TotalRecords = static_cast<int32_t>(model_.QueryIds().size());
  emit TotalShown("Total  : " + std::to_string(state_.TotalRecords));
  // A start at or past the end shows the last page there is.
  if (state_.PageStart >= state_.TotalRecords) {
    // The integer division rounds down to a page boundary. With pages of 100 rows, 250 records
    // give 249 / 100 * 100 = 200, and 200 records give 100 rather than an empty page at 200.
    state_.PageStart = state_.TotalRecords > 0 ? (state_.TotalRecords - 1) / kGridMaxRows * kGridMaxRows : 0;
  }
  if (state_.PageStart < 0) state_.PageStart = 0;
  if (state_.TotalRecords <= 0) {
    state_.PageStart = 0;
    // With no IDs the page is emptied without a database query.
    ReadPage();
    model_.Redraw(true);
    emit GridShown(true);
    return;
  }
  if (state_.TotalRecords <= kGridMaxRows) {
    state_.PageStart = 0;
    emit PageLabelsSet(false, false, false);
  } else {
    // With pages of 100 rows and 250 records, start 0 offers only the next page, start 100 offers
    // both, and start 200 only the previous one, since 300 is not below 250.
    const bool more = state_.PageStart + kGridMaxRows < state_.TotalRecords;
    emit PageLabelsSet(true, state_.PageStart != 0, state_.PageStart == 0 || more);
  }
  // ClearSelectionMarks may have switched drawing back on above, so it is switched off again
  // before the rows are exchanged.
  model_.Redraw(false);
  ReadPage();
  model_.Redraw(true);
  emit GridShown(true);
  // The end comes from the rows actually read, so deleted records are not counted. Rows() includes
  // the header: start 200 with 50 rows reads "201 - 250".
  emit ShownCountShown("Shown : " + std::to_string(state_.PageStart + 1) + " - " +
                       std::to_string(state_.PageStart + model_.Rows() - 1));
  if (Ui().DebugMode) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    emit OthersInfoShown("FILL_DB_GRID  time (ms)" + std::to_string(ms.count()));
  }
}

// Moves within the IDs of the last query, so songs added since then appear only after a new query.
// Nothing happens on the last page.
void DatabaseGrid::ShowNextGridPage() {
  if (state_.PageStart + kGridMaxRows >= state_.TotalRecords) return;
  emit WaitShown("- Refreshing");
  state_.PageStart += kGridMaxRows;
  Fill_DB_GRID();
  model_.SetTopRow(1);
  model_.SetRow(1);
  emit WaitHidden();
}

void DatabaseGrid::ShowPrevGridPage() {
  if (state_.PageStart <= 0) return;
  emit WaitShown("- Refreshing");
  // The lower bound matters when Set_GridStartPoint chose a start that is no multiple of the page
  // size: 30 less a page of 100 becomes 0.
  state_.PageStart = std::max(0, state_.PageStart - kGridMaxRows);
  Fill_DB_GRID();
  model_.SetTopRow(1);
  model_.SetRow(1);
  emit WaitHidden();
}

// The row and column remembered here are the ones ClearSelectionMarks and UnselectCurrentRow later
// return to.
void DatabaseGrid::MoveRowHighlight() {
  state_.WholeGridSelected = false;
  const int row = model_.Row(), col = model_.Col();
  model_.Redraw(false);
  model_.SetHighlightedRow(row);
  state_.HighlightedRow = row;
  state_.HighlightedCol = col;
  emit EditorsHideRequested();
  model_.Redraw(true);
  if (row == model_.Rows() - 1) model_.SetTopRow(row);
}

void DatabaseGrid::Search(int option, const std::string& typed) {
  if (option < 0 || option >= static_cast<int>(SearchOptions().size())) return;
  const SearchOption& opt = SearchOptions()[size_t(option)];
  state_.WholeGridSelected = false;
  model_.Redraw(false);
  emit GridShown(false);
  emit WaitShown("- Refreshing");
  std::string cleaned;
  // Apostrophes are taken out of the text that is searched for, while the caption keeps the text
  // as typed. A text of nothing but apostrophes counts as empty and ends the search.
  std::copy_if(typed.begin(), typed.end(), std::back_inserter(cleaned), [](char c) { return c != '\''; });
  try {
    if (cleaned.empty()) {
      // The search must be cleared before RefreshList, which checks whether one is active.
      state_.Search = {};
      emit SearchShown(false, "");
      RefreshList("");
    } else {
      const SearchCondition search{opt.field, cleaned, opt.negated};
      const DatabaseWindowOptions& o = DbWindowOptions();
      // The filters are not passed on, so the search stands on its own condition. The new search
      // is recorded only once its query has succeeded; after a refusal state_ still describes the
      // result on show.
      RunIdQuery(BuildSearchIdQuery(search, o.SortColumn, o.SortDescending, Db().get()));
      state_.Search = search;
      std::string caption = Upper(std::string(opt.field) + (opt.negated ? " not" : ""));
      // For "Kar N" with the text K the caption runs from "KARAOKE NOT" to "INFO NOT = K".
      if (const size_t k = caption.find("KARAOKE"); k != std::string::npos) caption.replace(k, 7, "INFO");
      emit SearchShown(true, caption + " = " + typed);
      Fill_DB_GRID();
      emit ShownCountShown("Shown : " + std::to_string(model_.Rows() - 1));
      emit SelectedCountShown(SelectedCountText());
    }
  } catch (const std::exception&) {
    // A pattern the database refuses leaves the result that was shown.
  }
  model_.Redraw(true);
  emit GridShown(true);
  emit WaitHidden();
  emit FocusGridRequested();
}

// Looks only at the page in the model. From row 3 of 5 the order is 4, 5, 1, 2, 3, so the starting
// row is tried last and is found again when it is the sole match. An empty text matches the first
// row tried. Row 0 is the header, which leaves 0 free to mean no match.
int DatabaseGrid::FindNextInGrid(const std::string& text, int startRow, int col) const {
  const std::string needle = WithoutBlanksLower(text);
  const int rows = model_.Rows();
  auto hit = [&](int r) { return WithoutBlanksLower(model_.TextMatrix(r, col)).find(needle) != std::string::npos; };
  for (int r = startRow + 1; r < rows; ++r) {
    if (hit(r)) return r;
  }
  for (int r = 1; r <= startRow && r < rows; ++r) {
    if (hit(r)) return r;
  }
  return 0;
}

void DatabaseGrid::ClearSelectionMarks() {
  model_.Redraw(false);
  // The current column is remembered only when there was a selection; otherwise the column stored
  // earlier is restored. The list is emptied last because this test needs it.
  if (!state_.SelectionList.empty()) state_.HighlightedCol = model_.Col();
  model_.SetAllSelected(false);
  model_.Redraw(true);
  model_.SetCol(state_.HighlightedCol);
  if (state_.HighlightedRow != 0) model_.SetRow(state_.HighlightedRow);
  state_.SelectionList.clear();
}

void DatabaseGrid::UnselectCurrentRow() {
  if (!state_.SelectionList.empty()) {
    state_.HighlightedCol = model_.Col();
    const std::string id = model_.TextMatrix(model_.Row(), kColId);
    if (InSelection(state_.SelectionList, id)) {
      model_.SetRowSelected(model_.Row(), false);
      RemoveFromSelection(state_.SelectionList, id);
    }
  }
  // A stored row or column of 0 means none was remembered, and the current position stays.
  if (state_.HighlightedCol != 0) model_.SetCol(state_.HighlightedCol);
  if (state_.HighlightedRow != 0) model_.SetRow(state_.HighlightedRow);
}

// The row must be a data row, since row 0 would deliver the column heading as the ID. Rows outside
// the grid give an empty text and are ignored. Each ID is followed by a comma, as in "12,7,".
void DatabaseGrid::AddRowToSelection(int row) {
  const std::string id = model_.TextMatrix(row, kColId);
  if (id.empty()) return;
  if (!InSelection(state_.SelectionList, id)) state_.SelectionList += id + ",";
  model_.SetRowSelected(row, true);
}

void DatabaseGrid::Select_All_Grid() {
  if (model_.Rows() < 2) return;
  // The whole selection is this flag plus the painted rows; SelectionList is not filled.
  // RefreshList, Search and MoveRowHighlight reset the flag.
  state_.WholeGridSelected = true;
  // SetRow also pulls the end of the range to the same row, so SetRowSel has to follow it.
  model_.SetRow(1);
  model_.SetCol(1);
  model_.SetRowSel(model_.Rows() - 1);
  model_.SetAllSelected(true);
  emit FocusGridRequested();
}

void DatabaseGrid::SelectAll() {
  if (state_.Search.Active() || !state_.SelectionFilterActive || model_.Rows() > kSelectionWalkLimit + 1) {
    state_.SelectionList.clear();
    RefreshList("");
  } else {
    // The list is built in the format of SelectionList so that the two can be compared as text.
    // Equal texts mean the grid already shows exactly the selection, in the same order, and the
    // query is spared.
    std::string shown;
    for (int r = 1; r < model_.Rows(); ++r) shown += model_.TextMatrix(r, kColId) + ",";
    if (shown != state_.SelectionList) RefreshList("");
  }
  // Comes after any refresh, because RefreshList resets the whole-grid flag and a new page starts
  // without marks.
  Select_All_Grid();
  emit SelectedCountShown(SelectedCountText());
}

void DatabaseGrid::ResetSelection() {
  emit WaitShown("");
  // Switched off before RefreshList, which would otherwise add the rows on show to the selection
  // just cleared.
  state_.SelectionFilterActive = false;
  state_.ItemSelectMode = false;
  ClearSelectionMarks();
  RefreshList("");
  state_.SelectionFilterMode = 0;
  emit WaitHidden();
  emit FocusGridRequested();
}

void DatabaseGrid::ShowOnlySelection() {
  RefreshList("");
  // Set after the refresh: set earlier, it would make RefreshList add the rows on show to the
  // selection. ClearSelectionMarks below also empties the list when the refresh failed before its
  // fill.
  state_.SelectionFilterActive = true;
  state_.ItemSelectMode = false;
  ClearSelectionMarks();
}

void DatabaseGrid::HideSelection() {
  // The mode is -1 only while RefreshList builds and runs its query. The filter flag is off for
  // the same time, so the rows on show do not join those to be hidden.
  state_.SelectionFilterMode = -1;
  state_.SelectionFilterActive = false;
  RefreshList("");
  state_.SelectionFilterActive = true;
  state_.ItemSelectMode = false;
  state_.SelectionFilterMode = 0;
}

std::string DatabaseGrid::SelectedCountText() const {
  return DbText("Song Select") + " : " +
         (state_.WholeGridSelected ? DbText("All") : std::to_string(SelectedCount(state_.SelectionList)));
}

const dao::FieldDef& DatabaseGrid::SongsField(dao::Database& db, int col) {
  // An expired pointer yields null, so a new database at the address of an old one is not mistaken
  // for it. The returned reference points into fields_ and holds until another connection is
  // passed in.
  if (fieldsOf_.lock().get() != &db) {
    fields_ = {};
    fieldsOf_ = db.weak_from_this();
  }
  std::optional<dao::FieldDef>& f = fields_.at(size_t(col));
  if (!f) f = db.TableDefs("Songs").Field(GridColumnField(col));
  return *f;
}

bool DatabaseGrid::AGGIORNACampo(const dao::Value& value) {
  const int row = model_.Row(), col = model_.Col();
  if (row < 1) return false;
  return WriteCells(col, {{row, value}}) > 0;
}

int64_t DatabaseGrid::WriteCells(int col, const std::vector<std::pair<int, dao::Value>>& cells) {
  std::vector<RowValues> rows;
  rows.reserve(cells.size());
  for (const auto& [row, value] : cells) rows.push_back({row, {value}});
  return WriteRows({col}, rows);
}

// One column outside the writable range, such as the ID, refuses the whole call before anything is
// touched. Otherwise refusal has two levels: a value that fails its check costs only its own
// field, while a database error undoes every row.
int64_t DatabaseGrid::WriteRows(const std::vector<int>& cols, const std::vector<RowValues>& rows) {
  if (cols.empty()) return 0;
  for (const int col : cols) {
    if (col <= kColId || col >= kColSel) return 0;
  }
  std::shared_ptr<dao::Database> db = Db();
  // Each column of a row is set from its value when the value passed the check (its flag),
  // else it keeps what it holds; the ID is the last of a row's values.
  std::string set, fields;
  // SQLite names the columns of a VALUES list column1, column2 and so on. For two grid columns,
  // column1 and column3 are the values, column2 and column4 their flags, and column5 is the ID,
  // which makes five marks per row.
  for (size_t k = 0; k < cols.size(); ++k) {
    const std::string field = dao::QuoteIdentifier(GridColumnField(cols[k]));
    const std::string value = "v.column" + std::to_string(2 * k + 1), ok = "v.column" + std::to_string(2 * k + 2);
    set += (k ? ", " : "") + field + " = CASE WHEN " + ok + " THEN " + value + " ELSE " + field + " END";
    fields += ", " + field;
  }
  const std::string idColumn = "v.column" + std::to_string(2 * cols.size() + 1);
  std::string rowMarks = "(?";
  for (size_t k = 0; k < 2 * cols.size(); ++k) rowMarks += ",?";
  rowMarks += ")";
  // A hundred rows a statement: one statement per cell costs more than the writes, and the
  // text of a few hundred is too long to be kept prepared, so each run would compile anew.
  constexpr size_t kRun = 100;
  int64_t stored = 0;
  // Leads from a record's ID back to its grid row, since the reread below returns records in no
  // fixed order.
  std::unordered_map<int64_t, int> rowOf;
  std::vector<dao::Value> ids;
  std::string refusal;
  // All the runs are one change: a kill or a failure part-way leaves every record as it was.
  try {
    // A savepoint also works inside a transaction that is already open, where BEGIN would fail.
    db->ExecuteScript("SAVEPOINT tb_write_rows");
    try {
      std::vector<const dao::FieldDef*> columnFields;
      for (const int col : cols) columnFields.push_back(&SongsField(*db, col));
      for (size_t first = 0; first < rows.size(); first += kRun) {
        const size_t end = std::min(rows.size(), first + kRun);
        std::vector<dao::Value> writes;
        std::string values;
        for (size_t i = first; i < end; ++i) {
          const auto& [row, rowValues] = rows[i];
          const int64_t id = dao::Value(model_.TextMatrix(row, kColId)).AsLong();
          rowOf[id] = row;
          // Noted before the checks, so a row whose values are all refused is still reread and
          // shows its stored texts.
          ids.emplace_back(id);
          std::vector<dao::Value> checked;
          bool any = false;
          for (size_t k = 0; k < cols.size(); ++k) {
            try {
              // Value and flag are added as a pair. When the check throws, or the row has too few
              // values, nothing has been added yet, so the null and the 0 in the handler keep the
              // marks aligned.
              checked.push_back(dao::CheckedFieldValue(*columnFields[k], rowValues.at(k)));
              checked.emplace_back(int64_t{1});
              any = true;
            } catch (const std::exception&) {
              // Refused: the cell shows the stored value again below.
              checked.emplace_back();
              checked.emplace_back(int64_t{0});
            }
          }
          if (!any) continue;
          writes.insert(writes.end(), checked.begin(), checked.end());
          writes.emplace_back(id);
          values += (values.empty() ? "" : ",") + rowMarks;
        }
        if (!values.empty()) {
          stored += db->Execute("UPDATE Songs SET " + set + " FROM (VALUES " + values + ") AS v WHERE Songs.ID = " + idColumn,
                                writes);
        }
      }
      db->ExecuteScript("RELEASE tb_write_rows");
    } catch (const std::exception& e) {
      // Refused as a whole: the cells show the stored values below.
      stored = 0;
      refusal = e.what();
      // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE closes it.
      db->ExecuteScript("ROLLBACK TO tb_write_rows; RELEASE tb_write_rows");
    }
  } catch (const std::exception& e) {
    // The database closed: nothing was written.
    if (refusal.empty()) refusal = e.what();
  }
  // The cells show what the records hold now.
  for (size_t first = 0; first < ids.size(); first += kRun) {
    const size_t end = std::min(ids.size(), first + kRun);
    const std::vector<dao::Value> run(ids.begin() + long(first), ids.begin() + long(end));
    std::string marks;
    for (size_t i = first; i < end; ++i) marks += marks.empty() ? "?" : ",?";
    try {
      db->ForEachRow("SELECT ID" + fields + " FROM Songs WHERE ID IN (" + marks + ")", run,
                     [&](const dao::RowView& record) {
                       const int row = rowOf[record.Long(0)];
                       // The ID is field 0 of the record, so the value of cols[k] is field k + 1.
                       for (size_t k = 0; k < cols.size(); ++k)
                         model_.SetTextMatrix(row, cols[k], CellText(cols[k], record.Get(int(k) + 1)));
                       return true;
                     });
    } catch (const std::exception&) {
      // The database closed: the cells keep their texts.
    }
  }
  emit PreviewRefreshRequested();
  // A change the database did not keep (a file another program holds, a full disc) is told:
  // the user's edit is never dropped unseen.
  if (!refusal.empty()) {
    DialogBox().QueryEx(Ui().DatabaseWindowHandle, refusal, DbText("Error!"), DialogBox().OKOnly(), 0, false);
  }
  return stored;
}

}  // namespace tb::dbw
