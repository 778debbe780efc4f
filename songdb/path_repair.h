#pragma once
#include <string>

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

}  // namespace tb::dbw
