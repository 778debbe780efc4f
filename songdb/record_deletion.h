#pragma once

namespace tb::dbw {

class DatabaseGrid;

// Takes the chosen records (see ChosenRecordIds) out of the song database with their locator
// rows, in one transaction, after the user's yes; the song files stay. The grid then shows
// what is left of the same query.
void DELETE_fromDB(DatabaseGrid& grid, void* owner);
// Moves the chosen records' song files to the trash and takes out the records of those that
// reached it or were missing already; a file that could not be moved keeps its record and is
// listed. Playback stops first. The grid is queried again with the selection emptied.
void REMOVE_fromDB(DatabaseGrid& grid, void* owner);

// After the user's yes, takes out every record of the window's query, on every page, with its
// locators, as one change, says so and shows the empty query.
void DeleteShownRecords(DatabaseGrid& grid, void* owner);

}  // namespace tb::dbw
