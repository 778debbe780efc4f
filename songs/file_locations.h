#pragma once
#include <string>

namespace tb {

// The file's folder in the desktop's file manager with the file selected (the FileManager1
// D-Bus call), else the folder opened with the system; false when neither can be started.
// Paths travel as single arguments: no shell sees them.
bool ShowFileInFolder(const std::string& path);
// The file opened with the program the desktop gives its kind; false when that cannot start.
bool OpenWithSystem(const std::string& path);

}  // namespace tb
