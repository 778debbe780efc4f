#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tb::dbw {

// The grid's page: at most this many records are loaded at a time.
inline constexpr int32_t kGridMaxRows = 18000;
// Grid columns 0 (the marker) to 18; the query's 19th field, SEL, has no grid column.
inline constexpr int kGridColumns = 19;
// Above this many shown rows, select-all and the kept subset no longer walk the rows.
inline constexpr int kSelectionWalkLimit = 8000;

// One item of the grid query's fixed select list: the table field and the name the grid
// shows (its alias). Item n is grid column n and SortColumn n.
struct SongGridColumn {
  const char* field;
  const char* alias;
};
const std::array<SongGridColumn, 19>& SongGridColumns();  // [0] is column 1, ID
// "ID,Songlist,Title,Interpreter as Artist,..." exactly.
const std::string& SongGridSelectList();
// The table field behind a 1-based grid column or sort column; "" outside 1..19.
std::string GridColumnField(int column);

// The grid's column numbers the Parts name.
enum GridColumn : int {
  kColId = 1, kColSonglist = 2, kColTitle = 3, kColArtist = 4, kColAuthor = 5, kColGenre = 6,
  kColFile = 7, kColType = 8, kColInfo = 9, kColTempo = 10, kColChOff = 11, kColTempoP = 12,
  kColTranspose = 13, kColVolume = 14, kColMedia = 15, kColTextFile = 16, kColOrder = 17,
  kColKey = 18, kColSel = 19,
};

// The search in force: the field of the chosen option, the text as typed and whether it is
// negated ("Kar N"). An empty text is no search.
struct SearchCondition {
  std::string field;
  std::string text;
  bool negated = false;
  bool Active() const { return !text.empty(); }
};

// The window-level variables that the grid's operations share. One instance, the window's.
struct DatabaseWindowState {
  std::string SelectionList;  // "12,40,7," or a text beginning with "SEL"
  int16_t SelectionFilterMode = 0;  // 0 keep the listed records, -1 leave them out
  bool SelectionFilterActive = false;
  SearchCondition Search;
  int32_t PageStart = 0;
  int32_t TotalRecords = 0;
  std::string ListFilterSet;  // "0,1,5"
  bool ItemSelectMode = false;
  bool RangeKeyHeld = false;
  bool WholeGridSelected = false;
  int32_t HighlightedRow = 0;
  int32_t HighlightedCol = 0;
  std::string CellClipboardText;
  int32_t CellClipboardColumn = 0;
  bool FilterEventsBlocked = false;
  void reset() { *this = DatabaseWindowState{}; }
};

// The selection list's rules. A list that is exactly "," counts as empty.
bool IsSelMarker(std::string_view list);  // begins with "SEL"
bool SelectionEmpty(std::string_view list);
bool InSelection(std::string_view list, std::string_view id);
// The IDs of a list of IDs, in order; items that are no whole number are dropped, and a
// "SEL" list gives none.
std::vector<int64_t> SelectionIds(std::string_view list);
// Removes every item equal to id (with its comma).
void RemoveFromSelection(std::string& list, std::string_view id);
// The number of selected records shown to the user: the commas of the list (0 for "SEL").
int SelectedCount(std::string_view list);
// What another window may put in place: "SEL" for the marker, else only the whole numbers
// of the text, each followed by a comma.
std::string CleanSelection(std::string_view text);

}  // namespace tb::dbw
