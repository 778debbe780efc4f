#include "settings/program_settings.h"

namespace tb {

ProgramSettings& Settings() {
  static ProgramSettings settings;
  return settings;
}

}  // namespace tb
