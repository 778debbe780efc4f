#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tb {

// The values that the lock files keep between runs, as a program-wide store: the main
// window and the MIDI engine copy them in before a save and take them over after a load.
// Channel arrays are indexed by channel 1 to 16; the program-lock arrays also hold slot 0.
struct CompanionSettings {
  std::array<uint8_t, 17> OutputPort{};     // MIDI output device 0..31 of each channel
  std::array<uint8_t, 17> OutputChannel{};  // channel 1..16 each channel is sent on
  std::array<bool, 17> ProgramLock{};
  std::array<uint8_t, 17> BankMSB{};
  std::array<uint8_t, 17> BankLSB{};
  std::array<int32_t, 17> Program{};

  bool ChannelDevicesLocked = false;  // CheckLock: mdevices.ini exists while it is on
  bool ChannelOutputsLocked = false;  // CheckOutTracks: chouts.ini exists while it is on

  // The other locks of the main window and the values they protect.
  bool VolumeLock = false;       // CheckLockVol
  bool EqualiserLock = false;    // CheckLockEq
  bool CoverLock = false;        // CheckLockCover
  int32_t CoverIndex = 0;        // ComboCover's selected entry
  int32_t SliderAudioVol = 0;    // slider positions
  std::array<int32_t, 3> SliderEq{};
  bool AutomaticLock = false;    // popAutoLockK
  bool PanelLock = false;        // LockScroll
  bool MidiVolumeLock = false;   // CheckLockMidiVol
  bool DrumPartsLock = false;    // CheckLockDmPartOff
  int32_t SliderMidiVol = 0;
  std::array<bool, 8> CheckDrum{};  // the eight drum-part buttons on
  bool CombinationLock = false;  // the digital piano's CheckLockCombi
  bool GainLock = false;         // CheckLockGain
  int32_t SliderCHGain = 0;

  // Engine values that restoring the locks sets; the engines read them from here.
  uint8_t MidiMasterVolume = 0;
  std::array<uint8_t, 8> DrumPartState{};  // 0 plays the part, 1 leaves it out
  int32_t AudioGain = 0;                   // what SetAudioPlayerGain applies

  void reset() { *this = CompanionSettings{}; }
};

CompanionSettings& Companion();  // the one instance

// The main-window buttons of the lock file, each on (1) or off (0).
enum class LockButton {
  CheckLockVol,
  CheckLockEq,
  CheckLockCover,
  LockScroll,
  CheckLockMidiVol,
  CheckLockDmPartOff,
  CheckLockGain,
};
enum class LockSlider {
  SliderAudioVol,
  SliderEq0,
  SliderEq1,
  SliderEq2,
  SliderMidiVol,
  SliderCHGain,
};

// What the loaders need of the main window and the players; the main window registers
// itself, tests register a fake. Without a view the loaders only fill the store.
class CompanionFilesView {
 public:
  virtual ~CompanionFilesView() = default;
  // The list text of MidiOutDeviceList entry 1..32: " 1: name" for device 0.
  virtual std::string MidiOutDeviceText(int entry) = 0;
  virtual void SetCheckLock(bool on) = 0;
  virtual void EnableCheckLock(bool enabled) = 0;
  virtual void SetDevOut(int channel, const std::string& caption, const std::string& toolTip) = 0;
  virtual void SetCheckOutTracks(bool on) = 0;
  virtual void SetLockButton(LockButton button, bool on) = 0;
  virtual void SetSliderPos(LockSlider slider, int32_t pos) = 0;  // does not apply the value
  virtual void SetAudioPlayerVolume(int player, int32_t level, int32_t percent) = 0;
  virtual void SliderEq_Scroll(int band, int32_t value) = 0;
  virtual void SetCoverIndex(int32_t index) = 0;
  virtual void SetCheckDrum(int part, bool on) = 0;
};
void SetCompanionFilesView(CompanionFilesView* view);

// The files: mdevices.ini and chouts.ini in the USER folder, othlock.ini and chnlock.ini in
// the program's data folder. A writer replaces its file whole and reports nothing; a reader that
// meets a value it cannot take deletes the file, keeps what it set before and says nothing.
std::string OtherLocksPath();
std::string ChannelLocksPath();

void SaveChannelDevices();
void LoadChannelDevices();
void SaveChannelOutputs();
void LoadChannelOutputs();
void SaveLockStates();
void LoadLockStates();
void SaveChannelLocks();
void LoadChannelLocks();

}  // namespace tb
