#pragma once
#include <QWidget>

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;

namespace tb {

class CustomSlider;
class KawButton;
class UComboBox;

// "Background Songs": the background song list and its options. While the window is loaded,
// shown or hidden, background songs play between the performer's songs; its unload ends them.
class BacktrackW : public QWidget {
  Q_OBJECT
 public:
  explicit BacktrackW(QWidget* parent = nullptr);
  ~BacktrackW() override;

  // The unload handler, then the window goes; every way out runs it once.
  void Unload();

  void RefreshBacktrackList();
  void RestoreBacktrackSelection();
  void StoreBacktrackSettings();
  // The files the user picks: one full path, or the folder followed by the names in it;
  // empty when nothing was chosen.
  std::vector<std::string> ChooseBacktrackFiles();

  void ButtonAdd_Click();
  void ButtonRemove_Click();
  void ListBackGround_Click();
  void ListBackGround_DblClick();
  void CommandSvuota_Click();
  void cmdShuffle_Click();
  void cmdRandom_Click();
  void CmdLoad_Click();
  void CmdSave_Click();
  void CmdHide_Click();
  void ButtonStop_Click();
  void ButtonDownload_Click();
  void cmdFont_Press(int index);
  void SliderVol_Scroll(int value);
  void SliderFade_DblClick(bool in);
  void CheckRandomImages_Click();
  void ImgAdd_Click();
  void ImgRemove_Click();

  QFrame *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr;
  QListWidget* ListBackGround = nullptr;
  KawButton *ButtonAdd = nullptr, *ButtonRemove = nullptr, *CommandSvuota = nullptr, *cmdShuffle = nullptr,
            *cmdRandom = nullptr, *CmdLoad = nullptr, *CmdSave = nullptr, *ButtonStop = nullptr,
            *CmdHide = nullptr, *ButtonDownload = nullptr, *ImgAdd = nullptr, *ImgRemove = nullptr;
  std::array<KawButton*, 2> cmdFont{};
  QLabel *LabelAggSong = nullptr, *LabelDelSong = nullptr, *LabelTimeLine = nullptr, *labelTime = nullptr,
         *TotMillsc = nullptr, *LabelTsng = nullptr, *LabelSongNum = nullptr, *LabelCsng = nullptr,
         *LabelSongCur = nullptr, *LabelVol = nullptr, *LabelSO = nullptr, *LabelIN = nullptr,
         *LabelFadeOut = nullptr, *LabelOUT = nullptr, *LabelRandomFolder = nullptr, *BackImg = nullptr;
  std::array<QLabel*, 2> LabelT{};
  UComboBox* ComboWaitTime = nullptr;
  QCheckBox *CheckAudioSilence = nullptr, *CheckResume = nullptr, *CheckRandomImages = nullptr;
  CustomSlider *SliderVol = nullptr, *SliderIN = nullptr, *SliderOUT = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void CreateControls();
  void ShowSettings();
  void ShowPreview(const std::string& path);
  void ShowFadeLabels();
  bool loading_ = true;
  bool unloaded_ = false;
};

}  // namespace tb
