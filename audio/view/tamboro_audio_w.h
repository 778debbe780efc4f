#pragma once
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/u_combo_box.h"
#include "slider/custom_slider.h"

namespace tb {

// The sound servers' devices the window lists.
struct AudioDeviceLists {
  std::vector<std::string> outputs, inputs;
};
// The output and input devices of PulseAudio, ALSA and JACK, each named after its server.
AudioDeviceLists RealAudioDeviceLists();

// The audio settings window: master gains of the players and of the second track, the fine
// tuning of audio songs and the compressor and enhancer of the song players. Every change
// takes effect at once; OK also writes the options file.
class TamboroAudioW : public QDialog {
  Q_OBJECT
 public:
  explicit TamboroAudioW(QWidget* parent = nullptr, const AudioDeviceLists& devices = RealAudioDeviceLists());
  ~TamboroAudioW() override;

  void ComboTuning_Click();
  void ButtonTunePreset_Click(int index);
  void SliderCHGain_Scroll(int16_t Value);
  void SliderCHGain2nd_Scroll(int16_t Value);
  void TSECSl_Scroll(int index, int16_t Value);
  void TSEENSl_Scroll(int index, int16_t Value);
  void TSECSl_DblClick(int index);
  void TSEENSl_DblClick(int index);
  void cmdOK_Click();
  void CMDAnnulla_Click();

  QGroupBox* FrameDsp = nullptr;  // "TSE DSP Audio Enhancer"
  QCheckBox* CheckAudioComp = nullptr;
  QCheckBox* CheckEnhancer = nullptr;
  std::array<CustomSlider*, 3> TSECSl{};
  std::array<CustomSlider*, 3> TSEENSl{};
  std::array<QLabel*, 3> LabelTSEC{};
  std::array<QLabel*, 3> LabelEnh{};
  QLabel* Label9 = nullptr;
  QLabel* Label11 = nullptr;
  QLabel* Label10 = nullptr;
  CustomSlider* SliderCHGain = nullptr;
  CustomSlider* SliderCHGain2nd = nullptr;
  QLabel* Label1 = nullptr;
  std::array<QLabel*, 2> Label6{};
  UComboBox* ComboTuning = nullptr;
  QLabel* Label8 = nullptr;
  std::array<QPushButton*, 2> ButtonTunePreset{};
  QLabel* Label2 = nullptr;
  QLabel* LabelOutputs = nullptr;
  QListWidget* ListOutputs = nullptr;  // the devices the players can play on
  QLabel* LabelInputs = nullptr;
  QListWidget* ListInputs = nullptr;   // the devices a recording can take
  QPushButton* cmdOK = nullptr;
  QPushButton* CMDAnnulla = nullptr;

 private:
  void Form_Load();
  void Form_Unload();
  QLabel* AddLabel(QWidget* parent, const QString& text, int left, int top, int width);
  CustomSlider* AddSlider(QWidget* parent, int left, int top, int width, int min, int max);

  bool loading_ = false;
  bool unloaded_ = false;
};

}  // namespace tb
