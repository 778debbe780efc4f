#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/folder_scans.h"

namespace tb::dbw {

class DatabaseGrid;

// path with every occurrence of oldText, in any case, replaced by newText; the rest keeps its
// case. An empty oldText changes nothing.
std::string ReplaceInPath(const std::string& path, const std::string& oldText, const std::string& newText);
// Where a song file of that type lands under newFolder: the file name alone, or with
// keepSubFolders its folder (with a suffix from the folder path unless it came from an import
// folder); a multitrack song kept as a folder of tracks always keeps its folder.
std::string NewSongPath(const std::string& file, const std::string& type, const std::string& newFolder,
                        bool keepSubFolders);

// The file chooser's filter for a new path, by the old path's last three characters; "" for
// any other kind.
std::string ChooserFilterFor(const std::string& path);

// Replaces oldText by newText inside the File path of the chosen records (the page shown with
// the whole grid selected); Media and TextFile stay.
void REPPERC_fromDB(DatabaseGrid& grid, const std::string& newText, const std::string& oldText);
// Points the records marked by SEL at newFolder (web video links keep their File), and their
// Media and TextFile at the folders given when not empty. Moves no file. With showOnly it only
// brings the marked records into view.
void NEWPERC_fromDB(DatabaseGrid& grid, const std::string& newFolder, bool showOnly, const std::string& newMediaFolder,
                    const std::string& newTextFolder, bool keepSubFolders);

// The rescan of a path column (kColFile, kColMedia or kColTextFile): every record unmarked,
// then the chosen records whose path there is set but names no existing file marked by SEL;
// their IDs. The marks stay after the search.
std::vector<int64_t> MarkMissingFiles(DatabaseGrid& grid, int column);
// Looks in folder and all its sub-folders for each record's file name and writes the path
// found last in the walk into its field of column; the number of files found. The stop flag
// ends the walk early.
int FindMovedFiles(const std::vector<int64_t>& ids, int column, const std::string& folder, const ScanPump& pump);
// Marks the missing files, asks pickFolder where to look ("" ends there) and searches it,
// telling the number found; the grid is queried again.
void RescanSelectedPaths(DatabaseGrid& grid, int column, const std::function<std::string()>& pickFolder,
                         const ScanPump& pump, void* owner);

}  // namespace tb::dbw
