#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace tb::dbw {

class DatabaseGrid;

// A title of an artist and a song title around "-", by order 0 (artist first) or 1 (title
// first): the new title and artist. The cut is at the first "-", so a later "-" stays in the
// second part and no text is lost; each part is trimmed of spaces. Order 0 without "-", or an
// empty title, changes nothing; order 1 without "-" only trims the title.
std::pair<std::string, std::string> SplitTitleText(uint8_t order, std::string_view title, std::string_view artist);
// The artist joined into the title by order 0 ("artist - title") or 1 ("title - artist"),
// both trimmed, cut to 255 characters; the title unchanged when the artist is empty.
std::string MergeTitleText(uint8_t order, std::string_view title, std::string_view artist);

// After the user's yes, split or merge the chosen rows of the page shown, each written cell
// into its record, all in one change. A selection the user made stays.
void SplitFields(DatabaseGrid& grid, uint8_t order, void* owner);
void MergeFields(DatabaseGrid& grid, uint8_t order, void* owner);
// value (cut to 255 characters) into field ("TITLE", "INTERPRETER", "AUTHOR", "EXTRA3",
// "MEDIA", "TEXTFILE" or "ORDINE") of every chosen record: the whole query, the "SEL" marked
// or the listed records, never the current row alone. One statement, the value bound. False
// when nothing was written (no such field, nothing chosen, a refused update, which is told).
bool MultiAggiornaCampo(DatabaseGrid& grid, const std::string& value, const std::string& field, void* owner);
// After the user's yes, the chosen rows' author (target 0) or artist (1) becomes the name of
// the folder that holds the song file.
void getFolderInfo(DatabaseGrid& grid, int32_t target, void* owner);

}  // namespace tb::dbw
