#pragma once
#include <string>
#include <vector>

#include "platform/dao/database.h"
#include "songdb/database_window_state.h"

namespace tb::dbw {

// What the side panel's filters stand on when a query runs.
struct GridFilters {
  int ListEntry = 0;        // cmbFilterList: 0 all lists, n list n
  int TypeEntry = 0;        // CmbFilterType: 0 all files, 1..29 the type groups
  bool MultiList = false;   // buttonFilterList pressed: ListFilterSet instead of ListEntry
};

// An SQL text and the values bound to its "?" in order. Every value that a user typed or a
// record held reaches SQLite here, never in the text.
struct SqlQuery {
  std::string text;
  std::vector<dao::Value> params;
};

// The 30 entries of the file-type filter and the types each admits ("" for entry 0: all).
inline constexpr int kTypeGroups = 30;
std::string TypeGroupEntry(int index);
// The three-letter codes of a group; empty for 0 or an index outside the table.
std::vector<std::string> TypeGroupTypes(int index);

// The temporary table of the IDs the selection names, on the connection that runs the query.
inline constexpr const char* kSelectionTable = "temp.GridSelection";
void LoadSelectionTable(dao::Database& db, const std::vector<int64_t>& ids);

// The WHERE text of the current filters (" WHERE ..." for a search alone, " where ..."
// otherwise, or empty) with its bound values.
// With db, the connection that runs the query, a search also takes the song search index.
SqlQuery BuildFilterWhere(const DatabaseWindowState& state, const GridFilters& filters, dao::Database* db = nullptr);
// The search condition alone, in parentheses: the field's folding LIKE on the typed text,
// the user's "*" and "?" keeping their wildcard meaning.
SqlQuery SearchConditionSql(const SearchCondition& search);
// The same, narrowed by the song search index where it helps on db.
SqlQuery SearchConditionSql(const SearchCondition& search, dao::Database& db);
// The LIKE pattern of a typed text: apostrophes dropped, "*" any run, "?" any one
// character, every other character literal, anywhere in the field.
std::string SearchPattern(const std::string& typed);

// The grid query's IDs in grid order: the filters, then the extra key (a table field of the
// select list, anything else is ignored), the sort column and ID, all in one direction.
// A sort column above 19 has no field: DaoError 3075, as a query without its sort field.
SqlQuery BuildGridIdQuery(const DatabaseWindowState& state, const GridFilters& filters, int sortColumn,
                          bool descending, const std::string& extraKey, dao::Database* db = nullptr);
// The search's own query: its condition alone, sorted by the sort column's position.
SqlQuery BuildSearchIdQuery(const SearchCondition& search, int sortColumn, bool descending,
                            dao::Database* db = nullptr);

}  // namespace tb::dbw
