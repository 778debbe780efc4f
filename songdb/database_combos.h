#pragma once
#include <array>
#include <string>
#include <vector>

namespace tb::dbw {

using SongListNameTable = std::array<std::string, 51>;

// The label of song list n (1..40) with its name: "F3 - 3 : " + name in the filter and the
// check list ("s+F1 - 11 : ", "c+F", "s+c+F"), "sF1 - 11 : " in the three choosers; list 10
// is "10 (res)" everywhere.
std::string FilterListLabel(int list, const SongListNameTable& names);
std::string ChooserListLabel(int list, const SongListNameTable& names);

// The entries of the window's combos in order.
std::vector<std::string> FilterListEntries(const SongListNameTable& names);  // 41: "All song lists" first
std::vector<std::string> ChooserListEntries(const SongListNameTable& names);  // 40: index + 1 = list
std::vector<std::string> TypeFilterEntries();                                // 30
std::vector<std::string> KeyEntries();        // 31: "-", then the 30 key names of four characters
std::vector<std::string> DisplayModeEntries();  // "Full view", "Essential", "Ultra Compact"

// The column widths (twips, grid columns 0 to 18) of the three display modes.
const std::array<int, 19>& DisplayModeWidths(int mode);

}  // namespace tb::dbw
