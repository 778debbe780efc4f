#pragma once
#include <string>

class QWidget;

namespace tb {

// Lets the user choose a folder; the empty text when cancelled. flags are the shell's
// browse flags the callers pass (0, 80, 81, 593): 0x200 hides the new-folder button.
std::string BrowseForFolder(int flags, QWidget* owner);

}  // namespace tb
