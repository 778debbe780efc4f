#pragma once
#include <array>

#include "options/options_page.h"

namespace tb {

class CustomSlider;

// The CDG and video page: how CD+G pictures are drawn, the video engine mode, video sound
// and picture synchronisation, linked videos and their lyrics.
class VideoPage : public ListedOptionsPage {
 public:
  VideoPage(OpzioniW& window, int index);

  void Open() override;
  void Fill() override;
  void Store(ProgramSettings& o) override;

  std::array<QCheckBox*, 5> CheckCDG{};
  std::array<CustomSlider*, 3> SliderCDG{};
  CustomSlider *SliderCDGD = nullptr, *SliderAD = nullptr;
  QCheckBox *CheckTCP = nullptr, *CheckOSXFFAdv = nullptr, *CheckAudioVideoMode = nullptr,
            *CheckSeekFFmode2 = nullptr, *CheckVideoOnlyKar = nullptr, *CheckNoExtVideo = nullptr,
            *CheckVideoProp = nullptr, *CheckVideoTempo = nullptr;
  std::array<QCheckBox*, 3> CheckAsso{};
  QComboBox *ComboVideoEngine = nullptr, *ComboMedia = nullptr, *ComboVideoAssMon = nullptr;
};

}  // namespace tb
