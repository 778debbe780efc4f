#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "songs/song_grid.h"

namespace tb {

// The background songs: entries with a title, a path and a three-character type, at most
// kBacktrackCapacity of them; more are skipped without a message.
inline constexpr size_t kBacktrackCapacity = 2000;
std::vector<FileEntry>& BacktrackList();
int32_t& BacktrackSelIndex();

// An entry for a path: the file name without its last four characters, its last three.
FileEntry BacktrackEntry(const std::string& path);
// False when the list is full.
bool AddBacktrack(const std::string& path);
// One chosen file (singlePath), or the names after the folder in element 0 of chosen.
void AddChosenBacktracks(const std::vector<std::string>& chosen, const std::string& singlePath);
// Every plain file of the folder, in the order the file system gives; with skipDuplicates
// a path already listed (whatever its letter case) is left out.
void AddBacktrackFolder(const std::string& folder, bool skipDuplicates);
bool IsBacktrackInList(const std::string& path);
void RemoveBacktrack(int32_t index);
void ClearBacktrackList();
void ShuffleBacktrackList();
// Keeps the entries of the media kinds the player takes whose files exist.
void FilterBacktrackList();

// "defbk.tbbktr" in the USER folder (read from the program folder when the user has none),
// in the booking lists' line format; a file that does not read leaves the list empty.
void LoadDefaultBacktrackList();
// A list file of that format replaces the list when it reads whole; false leaves it as it was.
bool ReadBacktrackListFile(const std::string& path);
bool WriteBacktrackListFile(const std::string& path);
void SaveDefaultBacktrackList();

}  // namespace tb
