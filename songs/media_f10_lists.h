#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "songs/media_grid_model.h"
#include "songs/song_grid.h"

namespace tb {

// The F10 list as the explorer's grid edits it, and the list files it keeps.

// One grid row of the F10 working copy and back (CopyGridToF10List, FillF10Grid). The type
// is the text after the last "." of the file name cut to 3 characters (the name's first 3
// without one); the song-list number stays the caller's.
FileEntry F10EntryOfRow(const MediaGridModel::Row& row, const FileEntry& before);
MediaGridModel::Row F10RowOfEntry(const FileEntry& entry);

// The list files of a folder, whatever the case of their ".f10list", sorted by name.
std::vector<std::string> F10ListFiles(const std::string& folder);
// The name New proposes: "New_F10List", or with "_n" past the names the folder lists.
std::string ProposeF10ListName(const std::vector<std::string>& listed);
// The file a typed list name stands for: one safe file name with ".F10list" in the folder.
std::string F10ListFilePath(const std::string& folder, std::string_view typedName);
// The typed name without any ".F10list" in any case.
std::string WithoutF10Extension(std::string_view name);
// LabelF10dir: the folder, or "../" and the end of a long one.
std::string F10FolderLabel(std::string_view folder);

enum class F10Rename { Renamed, Exists, Failed, Nothing };
// RenameF10ListFile: the selected file under the answer with ".F10List", never over another.
F10Rename RenameF10ListFile(const std::string& path, std::string_view answer);

}  // namespace tb
