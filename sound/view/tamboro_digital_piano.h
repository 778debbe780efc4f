#pragma once
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

#include "controls/kaw_button.h"
#include "controls/u_combo_box.h"
#include "slider/custom_slider.h"

namespace tb {

// The digital piano's panel: the COMBI's number, name and strip of COMBI controls above, and
// below either the ten synth part rows or the organ's drawbars. It shows CurrentCombi each
// time one is applied, edits it, and while shown routes the keyboard through its parts.
class TamboroDigitalPiano : public QWidget {
  Q_OBJECT
 public:
  explicit TamboroDigitalPiano(QWidget* parent = nullptr);

  // The main window opens its instrument chooser for a channel at a point of the screen.
  std::function<void(int channel, QPoint at)> OpenInstrumentChooser;
  // Where the main window puts the panel each time it shows.
  std::function<QPoint()> MainWindowPlace;

  void FillPanelLists();
  void ShowCombi();  // the panel side of applying a COMBI
  void StatusTimer_Timer();
  void SetPanelSize(bool compact);
  // Label steps: button 1 up, 2 down, 4 the default; other codes send the value again.
  enum class PartLabel { Pan, Rev, Cho, Res, Cut, Atk, Rel, Ptm };
  void ControllerLabel_MouseUp(PartLabel label, int part, int button);
  void ChVol_MouseUp(int part, int button);
  void DPTranspose_MouseUp(int part, int button);
  void DPDetune_MouseUp(int part, int button);
  void CheckMute_Press(int part);
  void ComboMFX_Click();
  void SliderVolume_Scroll(int value);
  void SliderDelCh_Scroll(int value);
  void ButtonMode_Press(int i);
  void LabeResetCombi_Click(int i);
  void ComboDwPresets_Click();
  void SliderDwb_Scroll(int i);
  void SliderPercMode_Scroll(int value);
  void ButtonCopy_Click();
  void ButtonStore_Click();
  void popEbank_Click(int index);
  void popIBank_Click(int index);
  void CheckLockCombi_Click();
  void ButtonInfo_Click();
  void CmdSwMode_Click();

  QLabel *lblNum = nullptr, *lblName = nullptr, *LabelVol = nullptr, *LabelDELAY = nullptr;
  KawButton *CombiDec = nullptr, *CombiInc = nullptr, *CheckLockCombi = nullptr, *ButtonStore = nullptr,
            *ButtonCopy = nullptr, *ButtonImport = nullptr, *ButtonExport = nullptr, *ButtonInfo = nullptr,
            *ButtonClose = nullptr, *ButtonExit = nullptr, *CmdSwMode = nullptr;
  std::array<KawButton*, 2> ButtonMode{};
  UComboBox *ComboChIn = nullptr, *ComboMFX = nullptr, *ComboDwPresets = nullptr;
  CustomSlider *SliderVolume = nullptr, *SliderDelCh = nullptr;
  QTimer* StatusTimer = nullptr;
  QMenu *PopImport = nullptr, *PopExport = nullptr;

  QWidget *FrameSynth = nullptr, *FrameOrgan = nullptr;
  std::array<QLabel*, 10> PCNG{}, ChVol{}, DPTranspose{}, DPDetune{};
  std::array<std::array<QLabel*, 10>, 8> PartLabels{};  // by PartLabel
  std::array<UComboBox*, 10> ComboDevOut{}, DPkeyFrom{}, DPkeyTo{}, DPvelFrom{}, DPvelTo{};
  std::array<KawButton*, 10> CheckMute{};
  std::array<QLabel*, 2> LabeResetCombi{};

  std::array<CustomSlider*, 10> SliderDwb{};
  std::array<QWidget*, 10> PictureV{};
  CustomSlider *SliderPercMode = nullptr, *SliderOrgAtk = nullptr, *SliderOrgRel = nullptr, *OrgRev = nullptr,
               *SliderKeys = nullptr, *OrgCho = nullptr, *SliderRotaryFreq = nullptr, *SliderRotaryAmount = nullptr;
  KawButton* ButtonRotary = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildTopStrip();
  void BuildSynthFrame();
  void BuildOrganFrame();
  void ShareWithInput();
  void PlaceDrawbar(int i);
  void Focus();
  bool panelFilling_ = false, drawbarPresetApplying_ = false, panelCompact_ = false, shownOnce_ = false;
};

}  // namespace tb
