#pragma once

namespace tb::dbw {

class DatabaseGrid;

// Row's title becomes its song file's name without the last four characters (a dot and a
// three-letter extension), in the cell and in the record; a name too short to cut is left.
void SetTitleFromFileName(DatabaseGrid& grid, int row);
// Row's author or artist becomes the name of the folder that holds its song file (empty for a
// file with no folder above it), in the cell and in the record.
void SetAuthorFromFolder(DatabaseGrid& grid, int row);
void SetArtistFromFolder(DatabaseGrid& grid, int row);
// The file names as titles of the whole page, of the listed rows (the selection and the
// highlighted cell kept) or of the current row, as one change.
void UsaNomeComeTitolo(DatabaseGrid& grid, void* owner);

}  // namespace tb::dbw
