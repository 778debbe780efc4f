/*
 * Builds the SQL that picks and orders the IDs of the songs to show. A search or filter becomes a
 * condition with question marks and a list of values in the same order, and the ID queries put the
 * SELECT and ORDER BY around it. Typed text travels only as a bound value, while field names come
 * from the grid's own column table. A selection of listed IDs is read from a temporary table, so
 * LoadSelectionTable must have filled it on the same connection before such a query runs.
 */
#include "songdb/grid_query.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "songdb/song_search_index.h"

namespace tb::dbw {
namespace {

struct TypeGroup {
  const char* entry;
  std::vector<std::string> types;
};

// The position in this table is the index the type filter uses, so moving an entry changes what a
// given index selects. Entry 0 has no types because it stands for no filter. The list must fill
// kTypeGroups entries: a missing one would have a null caption, from which TypeGroupEntry cannot
// build a string.
const std::array<TypeGroup, kTypeGroups>& TypeGroups() {
  static const std::array<TypeGroup, kTypeGroups> kGroups{{
      {"Supported files", {}},
      {"MIDI + AUDIO + VIDEO", {"MID", "KAR", "MP3", "CDG", "WAV", "WMA", "MPG", "AVI", "FLV", "MP4", "WMV"}},
      {"MIDI + AUDIO", {"MID", "KAR", "MP3", "CDG", "WAV", "WMA"}},
      {"Midi Sequence", {"MID", "KAR"}},
      {"AUDIO", {"MP3", "CDG", "WAV", "WMA"}},
      {"VIDEO FILES", {"MPG", "AVI", "FLV", "MP4", "WMV"}},
      {"MULTITRACK TMT", {"TMT"}},
      {"TEXT FILES", {"TXT", "RTF"}},
      {"IMAGE/PDF FILES", {"JPG", "BMP", "GIF", "PDF"}},
      {"GROOVES", {"MGV", "AGV"}},
      {"MID", {"MID"}}, {"KAR", {"KAR"}}, {"MP3", {"MP3"}}, {"CDG", {"CDG"}}, {"WAV", {"WAV"}},
      {"MPG", {"MPG"}}, {"AVI", {"AVI"}}, {"FLV", {"FLV"}}, {"MP4", {"MP4"}}, {"WMV", {"WMV"}},
      {"TXT", {"TXT"}}, {"RTF", {"RTF"}}, {"JPG", {"JPG"}}, {"BMP", {"BMP"}}, {"GIF", {"GIF"}},
      {"MGV (Midi Groove)", {"MGV"}}, {"AGV (Audio Groove)", {"AGV"}},
      {"YTB (You Tube Files)", {"YTB"}}, {"WMA (Windows Media Audio)", {"WMA"}}, {"PDF", {"PDF"}},
  }};
  return kGroups;
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  // The search goes on behind the text just put in, so it ends even when that text contains the
  // one sought. A match formed with the replaced text is therefore left for another pass.
  for (size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size()) s.replace(p, from.size(), to);
}

std::string Lower(std::string s) {
  // The cast is needed because tolower is undefined for negative values, which a plain char may
  // hold for bytes above 127.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "?,?,?" for the numbers of a comma list, each bound as a number.
std::string BoundNumbers(const std::string& list, std::vector<dao::Value>& params) {
  std::string marks;
  for (int64_t n : SelectionIds(list)) {
    marks += marks.empty() ? "?" : ",?";
    params.emplace_back(n);
  }
  // An empty list gives IN(NULL), which is true for no row.
  return marks.empty() ? "NULL" : marks;
}

// The ID comes last so that records with equal keys have one fixed order, and the direction goes
// to each key: Title descending gives " ORDER BY Title DESC, ID DESC".
std::string OrderBy(const std::string& sortField, bool descending, const std::string& extraKey) {
  const std::string dir = descending ? " DESC" : " ASC";
  std::string order = " ORDER BY ";
  if (!extraKey.empty()) order += extraKey + dir + ", ";
  return order + sortField + dir + ", ID" + dir;
}

// The extra key as a field of the select list, or "" for anything else.
std::string KnownField(const std::string& name) {
  for (const SongGridColumn& c : SongGridColumns()) {
    // The table's own spelling is returned, not the caller's, so the name given never gets into
    // the SQL.
    if (Lower(c.field) == Lower(name)) return c.field;
  }
  return "";
}

[[noreturn]] void NoSortField() { throw dao::DaoError(dao::kSyntaxError, "The sort column has no field"); }

}  // namespace

std::string TypeGroupEntry(int index) {
  return index >= 0 && index < kTypeGroups ? TypeGroups()[size_t(index)].entry : "";
}

std::vector<std::string> TypeGroupTypes(int index) {
  return index > 0 && index < kTypeGroups ? TypeGroups()[size_t(index)].types : std::vector<std::string>{};
}

void LoadSelectionTable(dao::Database& db, const std::vector<int64_t>& ids) {
  // The table lives as long as the connection, so it may still hold an earlier selection and is
  // emptied first.
  db.ExecuteScript(std::string("CREATE TEMP TABLE IF NOT EXISTS GridSelection (ID INTEGER PRIMARY KEY);") +
                   "DELETE FROM " + kSelectionTable + ";");
  // One statement for them all, in key order: the table takes them without a search each.
  std::vector<int64_t> sorted = ids;
  std::sort(sorted.begin(), sorted.end());
  std::string list = "[";
  for (const int64_t id : sorted) list += std::to_string(id) + ",";
  // The IDs 7 and 3 give "[3,7," and, without the last comma, "[3,7"; the bracket is closed below.
  // With no IDs the size test keeps the opening bracket, and the result is "[]". An ID given twice
  // is skipped by OR IGNORE.
  if (list.size() > 1) list.pop_back();
  db.Execute(std::string("INSERT OR IGNORE INTO ") + kSelectionTable + " (ID) SELECT value FROM json_each(?1)",
             {dao::Value(list + "]")});
}

// The typed * and ? become LIKE's % and _, while a typed %, _ or backslash is escaped to stand for
// itself, and apostrophes are left out. So a*50% gives %a%50\%%. The escape character must stay
// the one named in the ESCAPE clauses of SearchConditionSql.
std::string SearchPattern(const std::string& typed) {
  std::string p = "%";
  for (char c : typed) {
    if (c == '\'') continue;
    if (c == '*') p += '%';
    else if (c == '?') p += '_';
    else {
      if (c == '%' || c == '_' || c == '\\') p += '\\';
      p += c;
    }
  }
  return p + "%";
}

SqlQuery SearchConditionSql(const SearchCondition& search) {
  SqlQuery q;
  const std::string field = KnownField(search.field);
  if (field.empty()) NoSortField();
  if (search.negated) {
    // NOT LIKE on a NULL gives NULL, not true, so records without a value need their own test to
    // count as not containing the text. Empty fields are named too, since the pattern of an empty
    // search, %%, matches them.
    q.text = "(" + field + " NOT LIKE ? ESCAPE '\\' OR " + field + " = '' OR " + field + " IS NULL)";
  } else {
    q.text = "(" + field + " LIKE ? ESCAPE '\\')";
  }
  q.params.emplace_back(SearchPattern(search.text));
  return q;
}

SqlQuery SearchConditionSql(const SearchCondition& search, dao::Database& db) {
  SqlQuery q = SearchConditionSql(search);
  // The index finds rows that match, so it cannot narrow a search for those that do not.
  if (search.negated) return q;
  // The index only narrows the rows the LIKE then checks.
  if (const auto indexed = SongSearchCondition(db, KnownField(search.field), q.params[0].AsText(), '\\')) {
    q.text = "(" + q.text + " AND " + indexed->Sql("?") + ")";
    // The index's question mark stands after the LIKE's, so its value must be added second.
    q.params.emplace_back(indexed->match);
  }
  return q;
}

// Values are added to params in the order their marks appear in the text: search, then list, then
// types. A new condition must keep to this, as the marks have no numbers. The selection adds no
// values, since it reads the temporary table or the SEL field.
SqlQuery BuildFilterWhere(const DatabaseWindowState& state, const GridFilters& filters, dao::Database* db) {
  SqlQuery q;
  // A lone comma is a list without any ID and counts as no selection.
  std::string selection = state.SelectionList == "," ? "" : state.SelectionList;
  SqlQuery search;
  if (state.Search.Active()) search = db ? SearchConditionSql(state.Search, *db) : SearchConditionSql(state.Search);
  if (filters.ListEntry <= 0 && filters.TypeEntry <= 0 && selection.empty() && !filters.MultiList) {
    if (search.text.empty()) return q;
    q.text = " WHERE " + search.text;
    q.params = std::move(search.params);
    return q;
  }
  std::string& w = q.text;
  w = " where ";
  if (!search.text.empty()) {
    // The AND is added before it is known what follows. With only a selection after it, the text
    // becomes "... AND  AND ID IN(", which the clean-up at the end reduces to one AND.
    w += search.text + " AND ";
    q.params = std::move(search.params);
  }
  if (filters.MultiList) {
    w += "SongList IN(" + BoundNumbers(state.ListFilterSet, q.params) + ")";
  } else if (filters.ListEntry != 0) {
    w += "SongList = ?";
    q.params.emplace_back(filters.ListEntry);
  }
  if (filters.TypeEntry != 0) {
    if (filters.ListEntry != 0 || filters.MultiList) w += " AND ";
    const std::vector<std::string> types = TypeGroupTypes(filters.TypeEntry);
    std::string marks;
    for (const std::string& t : types) {
      marks += marks.empty() ? "?" : ",?";
      q.params.emplace_back(t);
    }
    // One type gives "Type = ?", MID and KAR give "Type IN(?,?)", and an index outside the table
    // gives IN(NULL), so no rows.
    w += types.size() == 1 ? "Type = ?" : "Type IN(" + (marks.empty() ? std::string("NULL") : marks) + ")";
  }
  const bool joined = w != " where ";
  if (!selection.empty() && !IsSelMarker(selection)) {
    const std::string in = state.SelectionFilterMode == 0 ? "ID IN(" : "ID NOT IN(";
    w += (joined ? " AND " : "") + in + "SELECT ID FROM " + kSelectionTable + ")";
  } else if (IsSelMarker(selection)) {
    // A SEL that is NULL counts as not marked, hence the IFNULL.
    const std::string flag = state.SelectionFilterMode == 0 ? "SEL = 1" : "IFNULL(SEL, 0) = 0";
    w += (joined ? " AND " : "") + flag;
  }
  // One pass does not look again at what it wrote, so three ANDs in a row take two. Search texts
  // cannot be altered here because they are in params, not in the text.
  ReplaceAll(w, " AND  AND ", " AND ");
  ReplaceAll(w, " AND  AND ", " AND ");
  return q;
}

SqlQuery BuildGridIdQuery(const DatabaseWindowState& state, const GridFilters& filters, int sortColumn,
                          bool descending, const std::string& extraKey, dao::Database* db) {
  // A sort column below 1 falls back to column 1.
  const std::string sortField = GridColumnField(sortColumn < 1 ? 1 : sortColumn);
  if (sortField.empty()) NoSortField();
  SqlQuery q = BuildFilterWhere(state, filters, db);
  q.text = "SELECT ID FROM Songs" + q.text + OrderBy(sortField, descending, KnownField(extraKey));
  return q;
}

// Takes the search alone, without the window's filters, and uses sortColumn as given: a column
// without a field throws.
SqlQuery BuildSearchIdQuery(const SearchCondition& search, int sortColumn, bool descending, dao::Database* db) {
  const std::string sortField = GridColumnField(sortColumn);
  if (sortField.empty()) NoSortField();
  SqlQuery q = db ? SearchConditionSql(search, *db) : SearchConditionSql(search);
  q.text = "SELECT ID FROM Songs WHERE " + q.text + " ORDER BY " + sortField + (descending ? " DESC" : "");
  return q;
}

}  // namespace tb::dbw
