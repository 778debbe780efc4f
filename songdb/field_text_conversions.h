#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tb::dbw {

class DatabaseGrid;

// The ten clean-ups of the title tools, by mode 0 to 9; column is kColTitle, kColArtist or
// kColAuthor. The text as the mode leaves it; a column the mode does not touch, or a mode
// above 9, gives the text unchanged. Mode 9's junk test of the title is TitleToUppercase's.
std::string ConvertFieldText(uint8_t mode, int column, std::string_view text);
// After the user's yes, converts the chosen rows of the page shown (the whole page, the listed
// IDs or the current row) in grid order, each touched cell written into its record, all in
// one change; the selection marks are cleared whatever the answer.
void TitleToUppercase(DatabaseGrid& grid, uint8_t mode, void* owner);

}  // namespace tb::dbw
