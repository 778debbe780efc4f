#include "settings/program_settings.h"

namespace tb {

ProgramSettings& Settings() {
  static ProgramSettings settings;
  // The archive layers sit below the settings: they read the limits through this pointer.
  static const bool limitsHanded = (archive::UseExtractLimits(&settings.ArchiveLimits), true);
  (void)limitsHanded;
  return settings;
}

}  // namespace tb
