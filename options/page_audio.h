#pragma once
#include <QtContainerFwd>

#include <array>

#include "options/options_page.h"

class QLabel;

namespace tb {

class CustomSlider;
class NumberBox;

// The Audio page: the four outputs with their channel modes and channel pairs, the video
// sound's output, the driver, the latencies, the fades, the fast-forward jump and the
// loading switches.
class AudioPage : public OptionsPage {
 public:
  AudioPage(OpzioniW& window, int index);

  void Open() override;
  void Store(ProgramSettings& o) override;

  // The driver and the device lists, read on opening; the entries of the devices found.
  QStringList READ_AUDIO_DEVICE_INFO();
  void FillAsioChannelCombo(int device, int output);
  // Tells of each stored output device the lists lack and shows a placeholder for it.
  void CheckDevices();
  // The device chosen for OUT n (1 to 4), as its list shows it.
  QString OutputDeviceName(int out) const;
  bool UsesSecondDevice() const;
  // The second device ticked and OUT n's row marked, its list taking the keys.
  void ChooseDeviceFor(int out);
  // The rows of OUT 2 to OUT 4 back to their thin frame.
  void ClearOutputMarks();
  // Hidden while the video sound goes straight to OUT 1.
  void ShowVideoOut(bool shown);

  QComboBox *ComboAudio = nullptr, *ComboAudio2 = nullptr, *ComboAudio3 = nullptr,
            *ComboAudio4 = nullptr, *ComboVideoOut = nullptr;
  // The channel modes and channel pairs of OUT 1 to OUT 4, at 1 to 4.
  std::array<QComboBox*, 5> ComboOutRouting{};
  std::array<QComboBox*, 5> ComboAsioMultiOut{};
  QCheckBox *CheckUseSecondDevice = nullptr, *CheckAudioSilence = nullptr, *CheckFastLoad = nullptr,
            *CheckPreload = nullptr, *CheckAudioSync = nullptr, *CheckAudioComp = nullptr,
            *CheckCanGain = nullptr;
  std::array<QCheckBox*, 2> CheckRtDriver{};
  std::array<QCheckBox*, 2> CheckNoDistTempo{};
  std::array<CustomSlider*, 3> SliderAudioBuff{};
  std::array<QLabel*, 3> LabelBuff{};
  std::array<QLabel*, 3> LabelBff{};
  // On the caption row of the first buffer slider, at its right: the output latency the sound
  // server reports for the open device; empty when none is open.
  QLabel* LabelOutputLatency = nullptr;
  CustomSlider *SliderIN = nullptr, *SliderOUT = nullptr, *SliderFW = nullptr;
  QLabel *LabelIN = nullptr, *LabelOUT = nullptr, *LabelFW = nullptr, *LabelVideoOut = nullptr;
  NumberBox* labelbaseVol1 = nullptr;  // labelbaseVol(1), the audio multitracks' volume
  std::array<QLabel*, 4> Shape1{};  // the row frames of OUT 1 to OUT 4

 private:
  void ComboAudio_Click(int output);
  void CheckRtDriver_Changed(int index);

  bool driverFallback_ = false;  // the stored driver was not there: Apply re-initialises
  // A device stored but not found at opening: the position of the placeholder its list
  // shows for it, -1 when found. The setting keeps its value until Apply.
  std::array<int, 4> outMissingAt_{};
};

}  // namespace tb
