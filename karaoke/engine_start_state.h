#pragma once

namespace tb {

// The karaoke state that the main window's load and applying the options both start again
// from. The clock thread reads it: each takes the engine mutex for its change.

// Four empty screen line slots and no sung text.
void ClearScreenLines();
// The display tick steps a started or moved song from its first event again.
void RestartDisplaySteps();

}  // namespace tb
