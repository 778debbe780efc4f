#include "audio/audio_panel_values.h"

namespace tb {

AudioPanelValues& AudioPanels() {
  static AudioPanelValues values;
  return values;
}

}  // namespace tb
