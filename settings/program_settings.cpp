#include "settings/program_settings.h"

#include "core/program_reset.h"
#include "settings/derived_settings.h"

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

void ProgramSettings::reset() {
  *this = ProgramSettings{};
  if (this == &Settings()) DeriveRoutingSettings();
}

}  // namespace tb
