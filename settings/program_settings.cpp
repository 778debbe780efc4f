#include "settings/program_settings.h"

#include "core/program_reset.h"

namespace tb {

ProgramSettings& Settings() {
  static ProgramSettings settings;
  // The archive layers, the console runner and the HTTP client sit below the settings: they
  // read their limits through these pointers.
  static const bool limitsHanded = (archive::UseExtractLimits(&settings.ArchiveLimits),
                                    UseTransferLimits(&settings.Limits), true);
  (void)limitsHanded;
  return settings;
}
const ProgramStateReset kSettingsReset("Settings", [] { Settings().reset(); }, ResetStage::kBase);

}  // namespace tb
