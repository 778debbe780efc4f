/*
 * Loads or swaps the settings while holding the engine lock; the notice about defaults goes out
 * only after the lock guard has been released.
 */
#include "midi/engine_settings.h"

#include <mutex>

#include "midi/song_model.h"
#include "settings/derived_settings.h"
#include "settings/options_file.h"

namespace tb {

bool ReloadOptionsUntold() {
  std::lock_guard lock(EngineMutex());
  return LoadOptionsUntold(9999, false);
}

void ReloadOptionsUnderLock() {
  if (ReloadOptionsUntold()) TellOptionsDefaultsUsed();
}

void ReplaceSettings(const ProgramSettings& edited) {
  std::lock_guard lock(EngineMutex());
  Settings() = edited;
  DeriveRoutingSettings();
}

}  // namespace tb
