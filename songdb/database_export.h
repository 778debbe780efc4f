#pragma once
#include <string>
#include <vector>

namespace tb {

// The Songs table as a database export file (.dbex) for other devices: one line of 19
// fields joined by separator per song whose file exists, Windows-1252 text, CR LF.
// Copy form (mobile false): each song file, its CD+G graphics and its linked picture, PDF or
// text file are copied into targetFolder, and the line names the copies as the folder's own
// name, "\" and the file name; songs of one file name from other folders get copies of
// their own (the name and a digest of their folder). Mobile form: songs as "list05\Song.mid",
// linked files as "list99\name"; nothing is copied. A row that cannot be exported (no list,
// file or type, a copy refused) is named in skipped and the export goes on.
// The export path when the whole table was processed; "" for an empty table, a stop or a
// file that cannot be written.
std::string ExportSongDatabase(const std::string& databasePath, const std::string& separator,
                               const std::string& exportPath, std::string& targetFolder, bool mobile,
                               std::vector<std::string>* skipped = nullptr);

// A byte-coded per-channel field as decimal codes joined by commas; minusOne takes one off
// codes 1 to 254 (programs and banks are stored one higher).
std::string ChannelFieldToList(const std::string& field, bool minusOne);
// Entries of list whose channel (1-based) is in channelsOff ("2,10") become "0".
std::string ZeroChannelsOff(const std::string& list, const std::string& channelsOff);

}  // namespace tb
