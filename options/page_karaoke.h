#pragma once
#include <array>
#include <optional>
#include <string>

#include "controls/font_dialog.h"
#include "options/options_page.h"

class QLabel;

namespace tb {

class ColourSwatch;
class CustomSlider;

// The karaoke page: display mode, text style, font, colours, text offset, background picture
// and banner, linked pictures, lyric priorities, the karaoke monitor's options; and the
// 42 themes.
class KaraokePage : public ListedOptionsPage {
 public:
  KaraokePage(OpzioniW& window, int index);

  void Open() override;
  void Fill() override;
  void Store(ProgramSettings& o) override;

  std::array<QComboBox*, 4> ComboKar{};
  std::array<QComboBox*, 2> ComboCodify{};
  std::array<QComboBox*, 2> ComboMediaImg{};
  QComboBox *ComboExtraDim = nullptr, *ComboTema = nullptr;
  QLabel* LabelFont = nullptr;
  CustomSlider* SliderKarOffset = nullptr;
  QCheckBox *CheckSign = nullptr, *CheckForceWaveKar = nullptr, *CheckkarAntiAlias = nullptr,
            *CheckSfondo = nullptr, *CheckFixKarMon = nullptr, *CheckRandomImages = nullptr,
            *CheckLogKmon = nullptr;
  std::array<QCheckBox*, 2> CheckAutoOptimizeKar{};
  std::array<QCheckBox*, 3> CheckKmonBar{};
  std::array<ColourSwatch*, 2> ShapeKarColor{};
  std::array<ColourSwatch*, 2> ShapeBackColor{};
  ColourSwatch *ShapeOutColor = nullptr, *ShapeExtraColor = nullptr, *ShapeColor = nullptr;
  std::array<QLabel*, 5> LbColor{};
  QLabel *KarImg = nullptr, *ImageBANNER = nullptr, *LabelRandomFolder = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // What the dialogs, the picture buttons and the theme list chose; Apply stores it.
  struct Pending {
    std::optional<std::string> imageKar;  // the background picture
    std::optional<std::string> banner;
    std::optional<StdFont> karaokeFont;
    std::optional<int> theme;  // the theme picked in the list
  };

  void ComboKar0_Click();
  void ShowKaraokeFontPreview();
  void cmdFont_Click();
  void ChoosePicture(bool banner);
  void CheckRandomImages_Click();
  void ComboTema_Click();

  Pending pending_;
};

}  // namespace tb
