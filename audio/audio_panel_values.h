#pragma once
#include <cstdint>

#include "core/ui_state.h"

namespace tb {

// What the pre-listen and recording panels and the MP3 export quality control hand to the
// rest of the program.
struct AudioPanelValues {
  UiValue<int32_t> CuePoint = 0;          // ms; where the booked song starts, 0 none
  UiValue<bool> PreListenActive = false;  // the pre-listen panel is shown
  UiValue<bool> RecordPanelShown = false; // the recording panel is shown: songs start at 0
  UiValue<uint8_t> Mp3ExportQuality = 6;  // 1 to 9, every run starts at 6
  void reset() { *this = AudioPanelValues{}; }
};
AudioPanelValues& AudioPanels();

}  // namespace tb
