#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tb {

// What the explorer does to the files behind its rows.

// Deleting a row's file: to the trash first, its database songs only once the file went.
enum class FileDeletion { Missing, Refused, Deleted };
FileDeletion DeleteExplorerFile(const std::string& path);

// Renames a file within its folder, never over an existing one; its database songs follow.
// The new path, or nothing when the file system refused (a name already taken among them).
std::optional<std::string> RenameExplorerFile(const std::string& path, const std::string& newName);

// CellEditorMode of the in-grid edit box.
struct CellEditorMode {
  bool numeric = false;
  bool wholeNumber = false;
  double maximum = 0, minimum = 0;
  bool emptyAllowed = true;
  bool fileName = false;
  bool renameOnDisk = false;
};
inline constexpr CellEditorMode kKeyCellEditor{true, true, 12, -12, true, false, false};
// NormaliseCellText: the text a commit keeps. A number is rounded (halves to even) and
// clamped; a file name loses the characters names cannot hold and keeps the extension of
// the row's path (added in lower case when the text's differs).
std::string NormaliseCellText(std::string_view text, const CellEditorMode& mode, std::string_view rowPath);

}  // namespace tb
