#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

#include "controls/ex_progress_bar.h"
#include "controls/kaw_button.h"
#include "midi/channel_editor_state.h"
#include "slider/custom_slider.h"

namespace tb {

// The panel's own fields.
struct ChannelPanelState {
  bool fillingMfxList = false;  // the panel sets the MFX list itself: its clicks are ignored
  bool mfxListHasFocus = false;
  bool soloOn = false;
  bool ctrlHeld = false;
  uint8_t testNote = 0;
};

// The channel editor beside the mixer: one MIDI channel's mix and sound at a time, its
// "Channel Manager" page with the sliders, on/off, solo, key lock, MFX and output, mirrored
// from the channel every 200 ms while it is open.
class ChannelDetailInterface : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kSliders = 14;

  explicit ChannelDetailInterface(QWidget* parent = nullptr);

  // The channel shown, 1..16; the callers set it before UserControl_Show.
  uint8_t SelectedChannel = 1;
  // The mixer strip's name (the sound name) and device of a channel, and the mixer frame whose hiding
  // closes the panel; both given by the host.
  std::function<QString(int)> StripName, StripDevice;
  QWidget* MixerFrame = nullptr;

  void UserControl_Show();
  void UserControl_FirstPage();
  void RestoreChannel(int c);
  void CmdClose_Click();
  void CheckTimer_Timer();
  void CmdSolo_Click();
  void ComboMfx_Click(int index);
  void LabelTrack_Click(int index);

  ChannelPanelState State;
  QWidget* Frame1 = nullptr;
  std::array<CustomSlider*, kSliders> Sliders{};  // by ChannelSlider
  std::array<QLabel*, 2> LabelTrack{};
  QLabel *LabelTipo = nullptr, *lblPc = nullptr, *LabelInstrName = nullptr, *LabelDevice = nullptr;
  QLabel *VolumeCaption = nullptr, *LabelVOLUME = nullptr, *LabelMidiVol = nullptr, *LabelPAN = nullptr;
  QLabel *LabelREVERB = nullptr, *LabelCHORUS = nullptr, *LabelDELAY = nullptr, *LabelKey = nullptr;
  KawButton *Activer = nullptr, *CmdSolo = nullptr, *cmdRestore = nullptr, *CmdClose = nullptr;
  KawButton* vbkFlat1 = nullptr;  // the drum page, not on this panel yet
  QCheckBox* CheckNoTranspose = nullptr;
  QComboBox* ComboMfx = nullptr;
  ExProgressBar* ProgressControlLev = nullptr;
  QTimer* CheckTimer = nullptr;

 signals:
  // Solo of the shown channel (true) or everything unmuted (false), done by the channel menu.
  void SoloClicked(bool solo);
  // The channel shown, 0 once the panel is hidden: the mixer marks its strip.
  void ChannelShown(int channel);
  // A click on the channel or output label: the host asks for a choice of "Default" (0) or
  // 1..16 and hands it to ChannelChosen.
  void ChannelMenuRequested(int labelIndex, int defaultEntry);

 public:
  void ChannelChosen(int labelIndex, int entry);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SliderScroll(ChannelSlider s, int v);
  void SliderDblClick(ChannelSlider s);
  void MirrorChannel(int c);
  void SetIfDifferent(QLabel* label, const QString& text);
  void SetVolumeColour(int percent);
};

}  // namespace tb
