#pragma once

namespace tb {

// The engine state that the main window's load and applying the options both start again
// from. The clock thread reads it: each changes it under the engine mutex.

// Four empty screen line slots and no sung text.
void ClearScreenLines();
// Every channel quiet, without a velocity, with no program received yet.
void ResetChannelDisplays();

}  // namespace tb
