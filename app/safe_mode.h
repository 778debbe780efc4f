#pragma once
#include <string>

namespace tb {

// Safe mode is asked for by the command line "p" exactly or by Ctrl held at that moment.
bool SafeModeAsked(const std::string& commandLine, bool ctrlHeld);

// The safe-mode step of the main window's load: when asked for, it tells so, sets SafeMode
// and offers the two resets. Each question has the harmless answer marked, and only a chosen
// No resets: Esc or a box that cannot be shown keeps everything. A database reset first
// keeps a copy of the working database in the user's DATABASE folder, and does not run
// when that copy cannot be made.
void RunSafeModeStep(bool ctrlHeld);

// Where the working database is copied before a reset replaces it.
std::string DatabaseCopyBeforeResetPath();

}  // namespace tb
