/*
 * Defines the song grid's columns and the rules of the selection list, a text in which each ID is
 * followed by a comma. The column table is the common source for the query's select list and for
 * turning a column number into a table field, so its order must match the grid's numbering. The
 * selection functions work on the text they are given and keep no state of their own.
 */
#include "songdb/database_window_state.h"

#include <algorithm>
#include <charconv>

namespace tb::dbw {

const std::array<SongGridColumn, 19>& SongGridColumns() {
  static const std::array<SongGridColumn, 19> kColumns{{
      {"ID", "ID"}, {"Songlist", "Songlist"}, {"Title", "Title"}, {"Interpreter", "Artist"},
      {"Author", "Author"}, {"Extra3", "Genre_Notes"}, {"File", "File"}, {"Type", "Type"},
      {"Karaoke", "Info"}, {"Tempo", "Tempo"}, {"ChOff", "ChOff"}, {"TempoP", "TempoP"},
      {"Transpose", "Transpose"}, {"Volume", "Volume"}, {"Media", "Media"},
      {"TextFile", "TextFile"}, {"Ordine", "Custom_Order"}, {"Extra1", "Key"}, {"SEL", "SEL"},
  }};
  return kColumns;
}

const std::string& SongGridSelectList() {
  static const std::string kList = [] {
    std::string s;
    for (const SongGridColumn& c : SongGridColumns()) {
      if (!s.empty()) s += ',';
      s += c.field;
      // The string_view makes this a comparison of the texts; two bare pointers would be compared
      // by address.
      if (std::string_view(c.field) != c.alias) s += std::string(" as ") + c.alias;
    }
    return s;
  }();
  return kList;
}

// Gives the table's name, not the alias: column 4 is "Interpreter", not "Artist".
std::string GridColumnField(int column) {
  if (column < 1 || column > static_cast<int>(SongGridColumns().size())) return "";
  return SongGridColumns()[size_t(column - 1)].field;
}

bool IsSelMarker(std::string_view list) { return list.substr(0, 3) == "SEL"; }

bool SelectionEmpty(std::string_view list) { return list.empty() || list == ","; }

bool InSelection(std::string_view list, std::string_view id) {
  if (id.empty()) return false;
  // The commas on both sides force a whole-item match: in ",12,40," the search for ",2," finds
  // nothing. An item without its closing comma is not found.
  const std::string hay = "," + std::string(list);
  return hay.find("," + std::string(id) + ",") != std::string::npos;
}

std::vector<int64_t> SelectionIds(std::string_view list) {
  std::vector<int64_t> ids;
  if (IsSelMarker(list)) return ids;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view item = list.substr(start, end - start);
    int64_t v = 0;
    const auto [p, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
    // Requires the number to fill the item, so "12,x,,7," gives 12 and 7. Repeated IDs are kept.
    if (!item.empty() && ec == std::errc() && p == item.data() + item.size()) ids.push_back(v);
    start = end + 1;
  }
  return ids;
}

void RemoveFromSelection(std::string& list, std::string_view id) {
  const std::string item = std::string(id) + ",";
  std::string out;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) {
      out += list.substr(start);
      break;
    }
    // Compares the item together with its comma, so removing 1 from "1,12,1," leaves "12,".
    if (list.compare(start, end + 1 - start, item) != 0) out += list.substr(start, end + 1 - start);
    start = end + 1;
  }
  list = out;
}

int SelectedCount(std::string_view list) { return static_cast<int>(std::count(list.begin(), list.end(), ',')); }

std::string CleanSelection(std::string_view text) {
  if (IsSelMarker(text)) return "SEL";
  std::string out;
  // Rewriting each number gives the closing comma that InSelection needs: "5,x,007" becomes
  // "5,7,".
  for (int64_t id : SelectionIds(text)) out += std::to_string(id) + ",";
  return out;
}

}  // namespace tb::dbw
