#pragma once
#include <array>

#include "options/options_page.h"

namespace tb {

// The General page: starting and stopping songs, keys, the melody bar, the karaoke monitor's
// information, the tablet keyboard, the interface refresh, the database buffer, the language.
class GeneralPage : public ListedOptionsPage {
 public:
  GeneralPage(OpzioniW& window, int index);

  void Open() override;
  void Fill() override;
  void Store(ProgramSettings& o) override;
  // The language chosen, written to its own file.
  void StoreLanguage();

  std::array<QCheckBox*, 2> CheckStop{};
  QCheckBox *CheckRand = nullptr, *NOStartSubito = nullptr, *CheckMelodyBar = nullptr,
            *CheckLocMelody = nullptr, *Check_Usa_tacche_metr = nullptr, *CheckDoubleEsc = nullptr,
            *CheckWatch = nullptr, *CheckContrastoElevato = nullptr, *CheckLed = nullptr,
            *CheckVU = nullptr, *CheckAutoUpgrade = nullptr, *CheckFrameSkip = nullptr;
  std::array<QCheckBox*, 2> CheckCountDown{};
  std::array<QCheckBox*, 3> CheckAutoM{};
  QComboBox *ComboWait = nullptr, *ComboTko = nullptr, *ComboTast10 = nullptr,
            *ComboSpacebar = nullptr, *ComboSearchPos = nullptr, *ComboAutoMix = nullptr,
            *ComboTablet = nullptr, *ComboFps = nullptr, *ComboDBBuffer = nullptr,
            *ComboLanguage = nullptr, *ComboCpuArch = nullptr;
  std::array<QComboBox*, 3> ComboMelody{};
  std::array<QComboBox*, 2> ComboInfoKmon{};
};

}  // namespace tb
