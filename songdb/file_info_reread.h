#pragma once

namespace tb::dbw {

class DatabaseGrid;

// After the user's choice (with or without the titles), reads the song file of each chosen
// row of the page shown again through the import's readers and completes its record: key,
// title, artist, author, genre and, for MP3 files, tempo, never emptying a field; the karaoke
// and MP3+ marks of Info follow the file whatever its type. The selection is used up.
void CHECK_FILE(DatabaseGrid& grid, void* owner);

}  // namespace tb::dbw
