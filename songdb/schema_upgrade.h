#pragma once

namespace tb {

// Appends each Songs column that a file of an earlier version (or a half-done upgrade) lacks:
// Extra4, VolEX3, VolEX4 and DrumEX2 (announced to the user), then MD5 (silently), declared
// as the shipped schema declares them, the rows there taking their defaults. Works on the
// database window's data control when onDatabaseWindow, else on the main window's. Without an
// open database it ends quietly; a failure is shown and adds none of them.
void UpgradeDatabaseSchema(bool onDatabaseWindow);

}  // namespace tb
