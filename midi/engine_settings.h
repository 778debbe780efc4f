#pragma once

#include "settings/program_settings.h"

namespace tb {

// The options change under EngineMutex(), in one pass each, so the clock thread never reads
// a half-changed set. A window edits a copy and hands it over whole.

// LoadOptionsUntold under the lock: true when the user is to be told that defaults were written.
bool ReloadOptionsUntold();
// ReloadOptionsUntold, then the user told when defaults were written.
void ReloadOptionsUnderLock();
// The edited copy takes the place of the options, with the values derived from them.
void ReplaceSettings(const ProgramSettings& edited);

}  // namespace tb
