#pragma once
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;

namespace tb {

class CustomSlider;
class KawButton;

// The sampler panel on the main window: the ten pads of the current bank with their name,
// volume, loop, play button and lamp (or the icon of a text or picture pad), the ten bank
// buttons, Fade, Comp and Mono, stop all, reset and the sample-pack download. Dragged by its
// title; every half second while shown it is pulled back inside the main window unless it
// stands where it first showed.
class SamplePlayer : public QWidget {
  Q_OBJECT
 public:
  explicit SamplePlayer(QWidget* parent);

  bool Is_Aligned() const { return aligned_; }
  void PLAY(int pad);
  void StopALL();
  void ActiveCH(int pad);
  void DeactiveCH(int pad);
  void LOAD_DFSBank();
  void BANKSET_SMP(int bank);

  void RefreshPadControls();
  void ChoosePadFile(int pad);
  void KeepSamplerInsideParent();

  void Option1_Click(int bank);
  void SampleImage_Click(int pad);
  void CheckLoop_Click(int pad);
  void SampleVol_Scroll(int pad, int value);
  void LabeName_Click(int pad);
  void CmdReset_Click();
  void ButtonDownload_Click();
  void LabelClose_Click();
  void LabelTitle_DblClick();

  // Index 0 unused, as for the pads.
  std::array<KawButton*, 11> Option1{}, SamplePlay{}, CheckLoop{};
  std::array<QLabel*, 11> LabeName{}, SmActive{}, SampleImage{};
  std::array<CustomSlider*, 11> SampleVol{};
  QLabel *LabelTitle = nullptr, *LabelClose = nullptr, *ShapeSel = nullptr;
  KawButton *AllStop = nullptr, *CmdReset = nullptr, *ButtonDownload = nullptr;
  QCheckBox *CheckFade = nullptr, *CheckAudiocomp = nullptr, *CheckMono = nullptr;
  QTimer RSTimer1;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowBankButtons();
  // The play button's press: the pad plays, its lamp lit once its player runs.
  void PressPad(int pad);
  void SetLamp(int pad, const QColor& colour);

  QPoint dragStart_, dragStartPos_, home_;
  bool shownOnce_ = false;
  bool aligned_ = false;
};

// The pad's caption: "No file load" without a file, else its name without the extension.
QString PadCaption(const std::string& path);

}  // namespace tb
