#include "songdb/database_combos.h"

#include "settings/display_tables.h"
#include "songdb/database_controls.h"
#include "songdb/grid_query.h"

namespace tb::dbw {
namespace {

std::string ListLabel(int list, const SongListNameTable& names, const char* shift, const char* ctrl, const char* both) {
  if (list == 10) return "10 (res)";
  std::string key;
  if (list < 10) key = "F" + std::to_string(list);
  else if (list <= 20) key = std::string(shift) + "F" + std::to_string(list - 10);
  else if (list <= 30) key = std::string(ctrl) + "F" + std::to_string(list - 20);
  else key = std::string(both) + "F" + std::to_string(list - 30);
  return key + " - " + std::to_string(list) + " : " + names[size_t(list)];
}

}  // namespace

std::string FilterListLabel(int list, const SongListNameTable& names) { return ListLabel(list, names, "s+", "c+", "s+c+"); }

std::string ChooserListLabel(int list, const SongListNameTable& names) { return ListLabel(list, names, "s", "c", "sc"); }

std::vector<std::string> FilterListEntries(const SongListNameTable& names) {
  std::vector<std::string> e{DbText("All song lists")};
  for (int n = 1; n <= 40; ++n) e.push_back(FilterListLabel(n, names));
  return e;
}

std::vector<std::string> ChooserListEntries(const SongListNameTable& names) {
  std::vector<std::string> e;
  for (int n = 1; n <= 40; ++n) e.push_back(ChooserListLabel(n, names));
  return e;
}

std::vector<std::string> TypeFilterEntries() {
  std::vector<std::string> e;
  for (int i = 0; i < kTypeGroups; ++i) {
    const std::string entry = TypeGroupEntry(i);
    e.push_back(i == 0 || i == 3 ? DbText(entry) : entry);
  }
  return e;
}

std::vector<std::string> KeyEntries() {
  std::vector<std::string> e{"-"};
  // Seven sharps down to none, then one flat to seven flats; major first.
  for (int sig = 7; sig >= -7; --sig) {
    for (int mode = 0; mode < 2; ++mode) e.push_back(KeySignatureNames().Name((sig + 256) % 256, mode));
  }
  return e;
}

std::vector<std::string> DisplayModeEntries() { return {DbText("Full view"), DbText("Essential"), DbText("Ultra Compact")}; }

const std::array<int, 19>& DisplayModeWidths(int mode) {
  static const std::array<std::array<int, 19>, 3> kWidths{{
      {300, 750, 1800, 1800, 1000, 1000, 1000, 3000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 3000, 3000, 900, 900},
      {300, 0, 1800, 1800, 1000, 1000, 1000, 0, 1000, 0, 1000, 1000, 1000, 0, 0, 0, 1000, 0, 800},
      {300, 0, 1800, 3000, 0, 0, 0, 0, 500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 800},
  }};
  return kWidths.at(size_t(mode));
}

}  // namespace tb::dbw
