#pragma once
#include <array>

#include "options/options_page.h"

class QPlainTextEdit;

namespace tb {

class CustomSlider;

// The MIDI advanced page: the playback timer, the engine's clock, the SysEx messages sent
// before a song, the reset message, the wait before the first note and stream filters.
class MidiAdvancedPage : public ListedOptionsPage {
 public:
  MidiAdvancedPage(OpzioniW& window, int index);

  void Open() override;
  void Fill() override;
  void Store(ProgramSettings& o) override;

  QCheckBox *CheckSysex = nullptr, *CheckSysList = nullptr, *MidiReset = nullptr,
            *CheckIgnoraSysex = nullptr, *CheckOnlySelectedCtr = nullptr, *CheckPc1 = nullptr,
            *CheckAllowMultiOut = nullptr, *noteOFF = nullptr, *LightLoad = nullptr;
  std::array<QCheckBox*, 3> CheckMidiOptimize{};
  CustomSlider* SliderRis = nullptr;
  QPlainTextEdit* TextSysEx = nullptr;
  QComboBox *ComboMTask = nullptr, *SysCombo = nullptr, *ComboWaitPrimaNota = nullptr,
            *ComboSysSleep = nullptr, *ComboSysExMode = nullptr;

 private:
  bool TextSysEx_Validate();
};

}  // namespace tb
