#pragma once
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QWidget;

namespace tb {

class ChannelDetailInterface;
class CustomSlider;
class KawButton;
class MixerLabel;
class QuickVolumes;
class StyleSelector;
class UComboBox;

// The mixer: the 16 channel strips with their activity lights and the channel editor beside
// them, the master sliders, the effect controls, the switches and the second track's panel.
// The strips' arrays are indexed by channel 1..16 (entry 0 stays empty); on a multitrack song
// strip i stands for track i - 1.
class MixerPanel : public QObject {
  Q_OBJECT
 public:
  // A pop-up menu's choice: items numbered from 1; 0 when closed without one.
  using ChoiceHook = std::function<int(const QStringList& items, const std::vector<bool>& enabled)>;
  // window: the channel editor's parent and the menus' origin; mixer and secondTrack: the
  // mixer's frame and the second track's panel; bottom: the exit-loop label's panel;
  // buttonFace: the face of a button that is not lit.
  void Create(QWidget* window, QFrame* mixer, QFrame* secondTrack, QWidget* bottom, uint32_t buttonFace,
              ChoiceHook popUpChoice);
  // What the song loaders, the options and the engines show on the strips.
  void Connect();

  // The strips (app/mainw/mixer_panel.cpp).
  // A volume label's click: the channel muted or sounding again, and selected.
  void ChVol_Click(int16_t Index);
  // A voice label's click: the channel switched on or off (not while its detail shows), and selected.
  void PCNG_Click(int16_t Index);
  void SwitchSelectedChannel();
  void PCNG_MouseDown(int16_t Index, int button);
  void ChOut_Click(int16_t Index);
  void ChOut_MouseDown(int16_t Index);
  void DevOut_Click(int16_t Index);
  void DevOut_MouseDown(int16_t Index);
  // The pressed look of a volume label; x and y in the label's pixels.
  void ChVol_MouseDown(int16_t Index);
  void ChVol_MouseMove(int16_t Index, int x, int y);
  void ChVol_MouseUp(int16_t Index);
  void ShowChannelMute(int channel, bool muted);
  // The mixer button: the frame shown or hidden, the keys given back.
  void CheckMixer_Click();
  // The mixer frame shown or hidden, the channel-keys mode ended (the X key and the mixer button).
  void ToggleMixerFrame();
  void CmdFrameMixerMove_Click();
  // The frame raised over the status bar (statusTop, statusHeight), or down at its top, as
  // MixerRaised says; windowHeight: the window's.
  void PlaceFrame(int statusTop, int statusHeight, int windowHeight);
  // Channel i's voice text, written into PCNG(i) when it differs.
  QString AssegnaSuono(int32_t& i);
  // The voice name channel's strip shows; empty for a channel without a strip.
  QString StripName(int channel) const;
  // The melody channel's mute, the first track's in a multitrack.
  void vbkMic_Click();
  void vbkMic2_Click();
  // The booked song's melody mute, which its load takes, and the button that shows it.
  void SetBookedMelodyMute(bool muted);
  // The channels' volume labels back to "0", as the options ask.
  void ClearChannelVolumes();
  std::array<MixerLabel*, 17> LabelEtCh{}, PCNG{}, ChVol{}, ChOut{}, DevOut{};
  // The quick volume bars over the output labels, shown by LabelQuickVolumes ("mxrmod" 1):
  // made at their first need, the mixer's first showing in that mode, the click or the mixer's
  // upkeep; QuickVolumes1 is null before.
  QuickVolumes& QuickVolumesBars();
  QuickVolumes* QuickVolumes1 = nullptr;
  MixerLabel* LabelQuickVolumes = nullptr;
  KawButton* CmdFrameMixerMove = nullptr;
  KawButton* vbkMic = nullptr;
  KawButton* vbkMic2 = nullptr;
  // The hint while the digits and Q..Y mute channels, made on the mixer's frame before the
  // strips, and the channel-keys mode that shows it with the mixer.
  void CreateKeysHint(QFrame* mixer);
  void ShowChannelKeys(bool on);
  // A booking: with the melody microphone on, the booked song starts with it too.
  void KeepMicrophone();
  // The synth's reverb and chorus sends of the options, on their sliders.
  void ShowSynthSends();
  // SelectedChannel alone sounds (with a multitrack song, its track), or every channel again;
  // the strips show each channel's mute.
  void PopSolo_Click();
  void AllChannelsOn();
  void ShowAllChannelMutes();
  QLabel* LabelUseKey = nullptr;
  bool MixerRaised = false;
  uint8_t SelectedChannel = 1;  // the channel the detail panel and the channel menus act on
  bool VoiceBankNumbersShown = false;  // the voice names carry "(program,MSB,LSB)"
  bool ToggleVoiceBankNumbers();      // the new state

  // What the channel menus do to SelectedChannel (with a multitrack song, its track), which a
  // strip, the song editor or the menus choose; and the marks the menus show as they open.
  void SelectChannel(int channel);
  // The short channel menu for channel, selected first.
  void OpenShortVoiceMenu(int channel);
  struct ChannelMenuMarks {
    int channel = 1;
    bool locked = false, noTranspose = false, voiceBankNumbers = false;
  };
  ChannelMenuMarks SelectedChannelMarks() const;
  void ToggleSelectedChannelLock();
  void UnlockAllChannels();
  // output 0: the channel's own number.
  void SetSelectedChannelOutput(int output);
  // The channel (the track) kept out of the song's key changes, or following them again.
  void popNotTranspose_Click();
  // One of the four audio outputs, 0 to 3, for the selected track.
  void PopMultiTrackDevice_Click(int output);
  // device 0: the default device; n: port n - 1.
  void DeviceNo_Click(int device);

  // The channel editor beside the mixer (app/mainw/mixer_channel_detail.cpp), opened on
  // SelectedChannel at its first page, or on one of its pages (the public member that brings
  // it to the front); it follows channel Index when it is open.
  void OpenChannelDetail();
  void OpenChannelDetail(void (ChannelDetailInterface::*page)());
  void FollowChannelDetail(int16_t Index);
  // The channel editor, made at its first need; ChannelDetailInterface1 is null before.
  ChannelDetailInterface& ChannelDetail();
  ChannelDetailInterface* ChannelDetailInterface1 = nullptr;

  // The strips' activity lights and texts, the MIDI-input lamp, a queued locator and the
  // loop's exit label, once per refresh tick (app/mainw/mixer_panel_leds.cpp).
  void DRAW_MIDI_LED_INFO();
  void LabelExitLoop_Click();
  QFrame* ShapeIN = nullptr;
  MixerLabel* LabelExitLoop = nullptr;
  bool ExitLoopBlinkPhase = false;
  // The style name, the second track's mixer part and its button's light, while the mixer
  // shows; once per refresh tick (app/mainw/mixer_panel_upkeep.cpp).
  void MixerUpkeepStep();
  // While the song plays with a style, the remix buttons show the style player's intro,
  // variation and percussion.
  void RemixLightStep();
  // Lit in the button's state colour, or put out; written only when it changes.
  void LightButton(KawButton* button, bool lit);
  QFrame* FrameMixer2ndTrack = nullptr;

  // The master sliders (app/mainw/mixer_panel_sliders.cpp): each handler acts on the value given.
  void SliderAudioVol_Scroll(int16_t Value);
  void SliderMidiVol_Scroll(int16_t Value);
  void SliderCHGain_Scroll(int16_t Value);
  void SliderCHGain_DblClick();
  void Slider2ndTrk_DblClick(int16_t Index);
  // The second track's level stepped on its first slider and applied; the new level. The
  // song's gain shown on its slider.
  int32_t StepSecondTrackVolume(int step);
  void ShowSongGain(int32_t gain);
  void Slider2ndOffset_Scroll(int16_t Value);
  void Slider2ndOffset_Click();
  void Slider2ndOffset_DblClick();
  CustomSlider *SliderAudioVol = nullptr, *SliderMidiVol = nullptr, *SliderCHGain = nullptr;
  std::array<CustomSlider*, 2> Slider2ndTrk{};
  CustomSlider* Slider2ndOffset = nullptr;
  std::array<QLabel*, 16> Label8{};  // 14 the offset, 15 the second track's file
  int32_t SecondTrackOffsetMs = 0;
  int32_t RealignPauseMs = 200;  // the re-alignment's pauses; tests shorten them

  // The effect controls (app/mainw/mixer_panel_effects.cpp).
  void SliderEq_Scroll(int16_t Index, int16_t Value);
  void SliderEq_DblClick(int16_t Index);
  void SliderEFXMaster_Scroll(int16_t Index);
  void SliderEFXSecond_Scroll(int16_t Index);
  void Comboefx_Click(int16_t which);  // 0 Comboefxa, 1 ComboefxB, 2 Comboefxc, 3 Comboefxd
  void MpxButton_Click(int16_t Index);
  void SliderMpx_Scroll(int16_t Value);
  void SliderMpx_DblClick();
  void SliderPan_Scroll(int16_t Value);
  void SliderPan_DblClick();
  void SliderVocalRemover_Scroll(int16_t Value);
  void SoundFrev_Scroll(int16_t Value);
  void SoundFrev_DblClick();
  void SoundFCho_Scroll(int16_t Value);
  void SoundFCho_DblClick();
  void ComboCover_Click();
  std::array<CustomSlider*, 3> SliderEq{};
  std::array<CustomSlider*, 2> SliderEFXMaster{}, SliderEFXSecond{};
  UComboBox *Comboefxa = nullptr, *ComboefxB = nullptr, *Comboefxc = nullptr, *Comboefxd = nullptr;
  UComboBox* ComboCover = nullptr;
  std::array<KawButton*, 2> MpxButton{};
  CustomSlider *SliderMpx = nullptr, *SliderPan = nullptr, *SliderVocalRemover = nullptr;
  CustomSlider *SoundFrev = nullptr, *SoundFCho = nullptr;
  std::array<KawButton*, 6> RemixControl{};
  bool EffectSelectorsLocked = false;  // the song loaders set the effect lists
  bool CoverSelectorSyncing = false;   // the cover list shows a set without applying it

  // The switches (app/mainw/mixer_panel_buttons.cpp).
  void CheckLock_Click(int16_t which);  // one of the LockButton values
  void CheckDrum_Click(int16_t Index);
  void ButtonQuantize_Click(int16_t Index);
  void ChkMetromomo_Click();
  void ButtonSecondTrack_Click();
  void ButtonRemixStyle_Click();
  // A style command of the song's style; the song keeps the style player's state.
  void RemixControl_Click(int16_t Index);
  void CmdClose_Click();
  void CmdDelete2ndTr_Click();
  enum LockButton : int16_t { kLockVol, kLockGain, kLockEq, kLockCover, kLockMidiVol, kLockDmPartOff, kPadlock, kOutTracks };
  std::array<KawButton*, 8> LockButtons{};
  std::array<KawButton*, 8> CheckDrum{};
  std::array<KawButton*, 4> ButtonQuantize{};
  KawButton *ChkMetromomo = nullptr, *ButtonSecondTrack = nullptr, *CmdClose = nullptr, *CmdDelete2ndTr = nullptr;
  KawButton* ButtonRemixStyle = nullptr;
  KawButton* ButtonTseSettings = nullptr;  // shown while the synth engine is in use
  StyleSelector* StyleSelector1 = nullptr;  // beside ButtonRemixStyle, shown by it
  // The question before the second track goes from the database; true for Yes. A test
  // replaces it.
  std::function<bool(const QString& text)> AskDeleteSecondTrack;

 signals:
  // A click is done: the keyboard goes back to the window.
  void KeyboardBack();
  // The channel menu beside a voice label, at that place of the window; the short one at the
  // mouse, for a strip of the song editor.
  void VoiceMenuRequested(const QPoint& at);
  void ShortVoiceMenuRequested();
  // MixerRaised changed: the window places the frame again (PlaceFrame).
  void RaiseToggled();
  // The locator button that waits for its jump, from 1, blinks on the tick.
  void QueuedLocatorBlinks(int locator);
  // The second track's re-alignment pauses and resumes a MIDI song.
  void PauseResumeRequested();
  void SynthSettingsRequested();
  // The channel editor was just made: the window gives it its menus.
  void ChannelDetailMade(ChannelDetailInterface* panel);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void CreateStrips();
  void CreateChannelDetail();
  ChannelDetailInterface* MakeChannelDetail();
  void CreateActivityLamps();
  void CreateMasterSliders();
  void CreateButtons();
  void CreateEffects();
  void ApplyEffect(int16_t slot);

  QWidget* window_ = nullptr;
  QPointer<QWidget> detailBelow_;  // the window's child the channel editor stands above
  QFrame* mixer_ = nullptr;
  QFrame* secondTrack_ = nullptr;
  QWidget* bottom_ = nullptr;
  uint32_t buttonFace_ = 0;
  ChoiceHook popUpChoice_;
};

}  // namespace tb
