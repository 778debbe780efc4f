#pragma once
#include <string>

namespace tb {

// The whole Songs table of the database file as text: one line per song, its fields in the
// table's order with separator between them (a separator inside a value is dropped), each
// line ended by CR LF. With copyFiles the songs' own files, pictures and text files that exist
// are copied into folder as well. The text is written whole under another name and then
// renamed over path, so a failed export leaves the old file as it was; false when the
// database cannot be read or the file cannot be written.
bool ExportSongDatabase(const std::string& databasePath, const std::string& separator, const std::string& path,
                        const std::string& folder, bool copyFiles);

}  // namespace tb
