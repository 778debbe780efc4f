/*
 * Keeps the panel values in one function-local static and registers their reset.
 */
#include "audio/audio_panel_values.h"

#include "core/program_reset.h"

namespace tb {

AudioPanelValues& AudioPanels() {
  static AudioPanelValues values;
  return values;
}
const ProgramStateReset kAudioPanelsReset("AudioPanels", [] { AudioPanels().reset(); });

}  // namespace tb
