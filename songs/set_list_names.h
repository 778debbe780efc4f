#pragma once
#include <cstdint>
#include <string>

namespace tb {

// Slots 1 to 40 from table SongList (names, Stop, Melody off and order code), then the fixed
// names of the other slots. A step that fails is skipped: a list whose row cannot be read
// keeps its name and gets its options off.
void AddSongListName();
// Names and options of slots 1 to 40 into table SongList, in one transaction: a failure
// leaves the table as it was and goes to the caller.
void SaveSongListName();
// The fixed names of slots 0, 10 and 41 to 45.
void SetFixedSongListNames();

// The ORDER BY expression of a sort-order code: codes 1 to 19 their own, the others the
// setting "ListOrder" with "GENRE_NOTES" and "CUSTOM_ORDER" made the columns they name.
std::string OrderByExpression(uint8_t orderCode);

// The song database's requests reach the song-list panel: the names read again, one
// list's name and options set (the database-emptying command).
void ConnectSongListDatabaseEvents();

}  // namespace tb
