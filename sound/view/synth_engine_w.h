#pragma once
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>

#include <array>
#include <functional>

#include "controls/kaw_button.h"
#include "controls/u_combo_box.h"
#include "slider/custom_slider.h"

namespace tb {

// What the settings window needs of the program above it.
struct SynthEngineHooks {
  std::function<void()> applyOptions;    // makes saved options take effect (re-initialises the engine)
  std::function<void()> showMainSends;   // the main window's reverb and chorus sliders from the settings
};

// "TSE Settings": the synth engine's polyphony, drum-kit effect mode, reverb and chorus,
// reverb type, fine tuning, equaliser, the master compressor and enhancer, and the extra
// sound pack with its update check. Sliders and lists act on the running engine at once; OK
// stores the rest and saves the options. While it is open the window given does not redraw.
class SynthEngineW : public QDialog {
  Q_OBJECT
 public:
  explicit SynthEngineW(SynthEngineHooks hooks, QWidget* frozen = nullptr, QWidget* parent = nullptr);
  ~SynthEngineW() override;

  void cmdOK_Click();
  void CMDAnnulla_Click();
  void CheckTseNimbusDisabled_Click();
  void ButtonNimbusPackVer_Click();
  void ButtonTunePreset_Click(int index);
  void ComboTuning_Click();
  void ComboRevType_Click();
  void ComboEqPreset_Click();
  void ApplyEqPreset(int index);
  void SoundFrev_Scroll(int16_t Value);
  void SoundFCho_Scroll(int16_t Value);
  void SliderEqu_Scroll();
  void TSECSl_Scroll(int index, int16_t Value);
  void TSEENSl_Scroll(int index, int16_t Value);

  UComboBox *ComboPoly = nullptr, *ComboEffDrums = nullptr, *ComboRevType = nullptr, *ComboTuning = nullptr,
            *ComboEqPreset = nullptr;
  QLabel *Label5 = nullptr, *Label7 = nullptr, *LabelEffLevel = nullptr, *LabelRevCho = nullptr,
         *LabelRevType = nullptr, *LabelTuning = nullptr, *Label1 = nullptr, *LabelEqPreset = nullptr,
         *LabelBands = nullptr, *Label13 = nullptr;
  CustomSlider *SoundFrev = nullptr, *SoundFCho = nullptr;
  std::array<CustomSlider*, 3> SliderEqu{};
  std::array<KawButton*, 2> ButtonTunePreset{};
  QCheckBox *CheckCustEFF = nullptr, *CheckEqualizer = nullptr, *CheckTseLight = nullptr, *CheckMFXDelay = nullptr,
            *CheckExtraMFX = nullptr, *CheckAUTOMFX = nullptr, *CheckTseComp = nullptr, *CheckEnhancer = nullptr,
            *CheckTseNimbusDisabled = nullptr;
  QGroupBox* Frame1 = nullptr;  // "TSE DSP Audio Enhancer"
  QLabel *LabelDspHeading = nullptr, *LabelCompHeads = nullptr, *LabelEnhHeads = nullptr,
         *LabelCompBypass = nullptr, *LabelEmpBypass = nullptr;
  std::array<CustomSlider*, 3> TSECSl{}, TSEENSl{};
  std::array<QLabel*, 3> LabelTSEC{}, LabelEnh{};
  KawButton *ButtonNimbusPackVer = nullptr, *cmdOK = nullptr, *CMDAnnulla = nullptr;

  void done(int result) override;

 private:
  void Form_Load();
  void Form_Unload();
  void FinishWithRestart();
  int EqBandCount() const;

  SynthEngineHooks hooks_;
  QPointer<QWidget> frozen_;
  bool filling_ = false;
  bool unloaded_ = false;
};

}  // namespace tb
