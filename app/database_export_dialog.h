#pragma once
#include <functional>
#include <string>

class QWidget;

namespace tb {

// The database export file for the mobile companion: the save dialog (the file's name is
// fixed, its folder is the user's choice), the overwrite question, then the folder that takes
// copies of the song files; pickFolder gives that folder, the empty text when cancelled. A
// cancel at any step leaves an existing export file as it was.
void ExportDatabaseFile(QWidget* owner, const std::function<std::string()>& pickFolder);

}  // namespace tb
