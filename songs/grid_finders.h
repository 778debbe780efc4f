#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tb {

// The finders of the grid's type-ahead and of the in-list search. Each walks GridEntries
// from the cell after (column, row) to the end of the list, then from the top, and gives the
// first match as "column,row", or the empty text.

// keyCode: the character's code in Windows-1252. An unshifted letter looks at the field
// shown first in the cell, any other character at the other one.
std::string FindNextByKeyLetter(uint16_t keyCode, int32_t column, int32_t row);
// The title without its spaces begins with the typed text (spaces dropped), any case.
std::string FindNextByTypedPrefix(std::string_view typed, int32_t column, int32_t row);
// The title without its spaces holds the typed text (spaces dropped), any case.
std::string FindNextContainingTypedText(std::string_view typed, int32_t column, int32_t row);
// The title (or the second text) holds the searched text, both normalised for search or,
// without normalise, without their spaces; any case.
std::string FindNextInFileGridByText(std::string_view searched, int32_t column, int32_t row, bool normalise,
                                     bool inSecondText);

}  // namespace tb
