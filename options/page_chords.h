#pragma once
#include <array>

#include "options/options_page.h"

class QLabel;

namespace tb {

class ColourSwatch;

// The chords and text page: chord notation and formats, the chord bar and its colours, the
// text files of the music stand with their font and colours, automatic chords.
class ChordsPage : public ListedOptionsPage {
 public:
  ChordsPage(OpzioniW& window, int index);

  void Open() override;
  void Fill() override;
  void Store(ProgramSettings& o) override;

  QComboBox *ComboNotation = nullptr, *ComboBarSize = nullptr, *ComboChordBarCells = nullptr,
            *ComboTxtMon = nullptr, *ComboAutoScrollingTxt = nullptr, *ComboAutoChords = nullptr,
            *ComboSaveChordsMode = nullptr;
  QCheckBox *CheckNoBass = nullptr, *CheckChoTrans = nullptr, *CheckChordLeggioOpt = nullptr,
            *CheckChordMel = nullptr, *CheckAutoChordsMode = nullptr;
  std::array<QCheckBox*, 2> CheckGEM{};
  std::array<QCheckBox*, 3> CheckScrollChord{};
  std::array<QCheckBox*, 4> CheckTXTRTF{};
  std::array<ColourSwatch*, 6> ShapeCho{};
  std::array<ColourSwatch*, 3> ShapeTXT{};
  QLabel* TxtFontSample = nullptr;  // Label22(4)

 private:
  void CMD_TXTFNT_Click();
};

}  // namespace tb
