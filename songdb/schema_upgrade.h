#pragma once

namespace tb {

// Appends the Songs columns that files of earlier versions lack: Extra4, VolEX3, VolEX4 and
// DrumEX2 (announced to the user), then MD5 (silently), with their fill values. Works on
// the database window's data control when onDatabaseWindow, else on the main window's.
// Without an open database it ends quietly; a failure is shown, nothing is undone.
void UpgradeDatabaseSchema(bool onDatabaseWindow);

}  // namespace tb
