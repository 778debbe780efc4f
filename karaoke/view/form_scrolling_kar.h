#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace tb {

class CustomSlider;
class UComboBox;

// "Scrolling karaoke options": the look of the lyric views of the scrolling karaoke (the main
// window's and the monitor's). Save stores the settings, applies them to the views and saves
// the options file; Discard closes without storing.
class FormScrollingKar : public QDialog {
  Q_OBJECT
 public:
  explicit FormScrollingKar(QWidget* owner = nullptr);

  void CmdOK_Click();
  void Discard_Click();
  void SliderKarAniSpeed_DblClick();
  void SliderScrollingTime_DblClick();
  void SliderTextOpacity_DblClick();

  UComboBox* ComboDXFilter = nullptr;
  UComboBox* ComboTextRes = nullptr;
  UComboBox* ComboAniMode = nullptr;
  UComboBox* ComboShadow = nullptr;
  UComboBox* ComboLines = nullptr;
  CustomSlider* SliderKarAniSpeed = nullptr;
  CustomSlider* SliderScrollingTime = nullptr;
  CustomSlider* SliderTextOpacity = nullptr;
  QLabel* LabelScrTime = nullptr;
  QLabel* LabelKopacity = nullptr;
  QPushButton* CmdOK = nullptr;
  QPushButton* Discard = nullptr;

 private:
  void Form_Load();
  void StoreSettings();
  void ApplySettings();
  void RefreshLabels();
};

// The opacity label: floor(value / 2.55) and "%".
QString OpacityLabelText(int32_t value);

}  // namespace tb
