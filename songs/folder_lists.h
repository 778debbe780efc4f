#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tb {

// The song files a folder list shows: the folder's own files (no sub-folders, no hidden
// names) of the media types, sorted by name without regard to case. std::filesystem_error
// when the folder cannot be listed.
std::vector<std::string> FolderSongFiles(const std::string& folder);
inline constexpr int kFolderListLimit = 30000;

// BrowseW.Aggiornafiles: the grid from the song files of a folder, for slot 41, 42 or 44. A
// folder that cannot be listed (missing, a disk not plugged in, "<empty>") is reported, the
// grid is hidden and cleared and the folder picker is asked for; the folder setting is kept,
// so the list comes back once the disk does. A folder without song files shows an empty list.
void Aggiornafiles(const std::string& percorso, uint8_t Slist);

// Forgets the folder of folder list F11 ("1") or F12 ("2") after asking.
void ClearFolderList(const std::string& which);

}  // namespace tb
