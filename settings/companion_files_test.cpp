#include "settings/companion_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/file_helpers.h"
#include "settings/test_support.h"
#include "testing/file_bytes.h"

namespace tb {
namespace {
namespace fs = std::filesystem;
using tb::testing::ReadBytes;
using tb::testing::WriteBytes;

// Records every call as one line of text.
class FakeView : public CompanionFilesView {
 public:
  FakeView() { SetCompanionFilesView(this); }
  ~FakeView() override { SetCompanionFilesView(nullptr); }
  std::vector<std::string> calls;
  std::vector<std::string> devices = {"", " 1: Midi Through Port-0", " 2: FLUID Synth"};

  std::string MidiOutDeviceText(int entry) override {
    return entry < int(devices.size()) ? devices[entry] : "";
  }
  void SetCheckLock(bool on) override { Log("CheckLock=" + std::to_string(on)); }
  void EnableCheckLock(bool enabled) override {
    Log("CheckLock.Enabled=" + std::to_string(enabled));
  }
  void SetDevOut(int channel, const std::string& caption, const std::string& tip) override {
    Log("DevOut(" + std::to_string(channel) + ")=" + caption + "|" + tip);
  }
  void SetCheckOutTracks(bool on) override { Log("CheckOutTracks=" + std::to_string(on)); }
  void SetLockButton(LockButton button, bool on) override {
    Log("button" + std::to_string(int(button)) + "=" + std::to_string(on));
  }
  void SetSliderPos(LockSlider slider, int32_t pos) override {
    Log("slider" + std::to_string(int(slider)) + "=" + std::to_string(pos));
  }
  void SetAudioPlayerVolume(int player, int32_t level, int32_t percent) override {
    Log("volume(" + std::to_string(player) + "," + std::to_string(level) + "," +
        std::to_string(percent) + ")");
  }
  void SliderEq_Scroll(int band, int32_t value) override {
    Log("eq(" + std::to_string(band) + "," + std::to_string(value) + ")");
  }
  void SetCoverIndex(int32_t index) override { Log("cover=" + std::to_string(index)); }
  void SetCheckDrum(int part, bool on) override {
    Log("drum" + std::to_string(part) + "=" + std::to_string(on));
  }

 private:
  void Log(std::string call) { calls.push_back(std::move(call)); }
};

class CompanionFiles : public testing::SettingsTest {
 protected:
  CompanionFiles() {
    Settings().allowMMout = true;
    Settings().SoundFonts = false;
  }
  ~CompanionFiles() override { Companion().reset(); }

  static std::string Lines(const std::vector<std::string>& values) {
    std::string text;
    for (const std::string& v : values) text += v + "\r\n";
    return text;
  }
  FakeView view;
};

TEST_F(CompanionFiles, ChannelDevicesRoundTripAndShowTheirDevices) {
  for (int ch = 1; ch <= 16; ++ch) Companion().OutputPort[ch] = uint8_t(ch % 2);
  Companion().OutputPort[16] = 31;
  SaveChannelDevices();
  EXPECT_EQ(ReadBytes(Paths().ChannelDevicesPath).substr(0, 9), "1\r\n0\r\n1\r\n");

  Companion().reset();
  LoadChannelDevices();
  EXPECT_TRUE(Companion().ChannelDevicesLocked);
  EXPECT_EQ(Companion().OutputPort[1], 1);
  EXPECT_EQ(Companion().OutputPort[2], 0);
  EXPECT_EQ(Companion().OutputPort[16], 31);
  ASSERT_EQ(view.calls.size(), 18u);
  EXPECT_EQ(view.calls.front(), "CheckLock.Enabled=1");
  // Port 0 is list entry 1: the label keeps 7 characters of the trimmed text.
  EXPECT_EQ(view.calls[2], "DevOut(2)=1: Midi|Midi out device  1: Midi Through Port-0");
  EXPECT_EQ(view.calls[1], "DevOut(1)=2: FLUI|Midi out device  2: FLUID Synth");
  EXPECT_EQ(view.calls.back(), "CheckLock=1");
}

TEST_F(CompanionFiles, ChannelDevicesStayUnreadWhileTheSynthIsInUse) {
  SaveChannelDevices();
  for (bool soundFonts : {true, false}) {
    Settings().SoundFonts = soundFonts;
    Settings().allowMMout = soundFonts;  // either condition keeps the lock off
    Companion().ChannelDevicesLocked = true;
    view.calls.clear();
    LoadChannelDevices();
    EXPECT_FALSE(Companion().ChannelDevicesLocked);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"CheckLock=0", "CheckLock.Enabled=0"}));
    EXPECT_TRUE(fs::exists(Paths().ChannelDevicesPath));
  }
}

TEST_F(CompanionFiles, APortPastTheDeviceListDeletesTheFile) {
  std::vector<std::string> lines(16, "1");
  lines[2] = "32";
  WriteBytes(Paths().ChannelDevicesPath, Lines(lines));
  Companion().OutputPort[3] = 5;
  LoadChannelDevices();
  EXPECT_FALSE(fs::exists(Paths().ChannelDevicesPath));
  EXPECT_FALSE(Companion().ChannelDevicesLocked);
  EXPECT_EQ(Companion().OutputPort[2], 1);
  EXPECT_EQ(Companion().OutputPort[3], 5);  // never outside 0..31
  // The two channels before it show their devices; the lock is enabled, not switched on.
  EXPECT_EQ(view.calls.size(), 3u);
  EXPECT_EQ(view.calls.front(), "CheckLock.Enabled=1");
}

TEST_F(CompanionFiles, WithoutADevicesFileTheLockStaysAsItWas) {
  Companion().ChannelDevicesLocked = true;
  LoadChannelDevices();
  EXPECT_TRUE(Companion().ChannelDevicesLocked);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"CheckLock.Enabled=1"}));
}

TEST_F(CompanionFiles, ChannelOutputsRoundTripAndSetTheirLock) {
  for (int ch = 1; ch <= 16; ++ch) Companion().OutputChannel[ch] = uint8_t(17 - ch);
  SaveChannelOutputs();
  Companion().reset();
  LoadChannelOutputs();
  EXPECT_TRUE(Companion().ChannelOutputsLocked);
  EXPECT_EQ(Companion().OutputChannel[1], 16);
  EXPECT_EQ(Companion().OutputChannel[16], 1);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"CheckOutTracks=1"}));

  fs::remove(Paths().ChannelOutputsPath);
  LoadChannelOutputs();
  EXPECT_FALSE(Companion().ChannelOutputsLocked);
  EXPECT_EQ(view.calls.back(), "CheckOutTracks=0");
}

TEST_F(CompanionFiles, AChannelOutsideOneToSixteenDeletesTheOutputsFile) {
  for (const char* bad : {"256", "0", "17", "x"}) {
    SCOPED_TRACE(bad);
    std::vector<std::string> lines(16, "2");
    lines[5] = bad;
    WriteBytes(Paths().ChannelOutputsPath, Lines(lines));
    Companion().ChannelOutputsLocked = false;
    Companion().OutputChannel[6] = 6;
    LoadChannelOutputs();
    EXPECT_FALSE(fs::exists(Paths().ChannelOutputsPath));
    EXPECT_FALSE(Companion().ChannelOutputsLocked);
    EXPECT_EQ(Companion().OutputChannel[5], 2);
    EXPECT_EQ(Companion().OutputChannel[6], 6);
  }
}

TEST_F(CompanionFiles, LockStatesRoundTripAndApplyInOrder) {
  CompanionSettings& c = Companion();
  c.VolumeLock = true;
  c.CoverLock = true;
  c.CoverIndex = 3;
  c.SliderAudioVol = 70;
  c.SliderEq = {-5, 0, 12};
  c.AutomaticLock = true;
  c.DrumPartsLock = true;
  c.SliderMidiVol = 300;
  c.CheckDrum = {true, false, true, false, false, false, false, true};
  c.CombinationLock = false;
  c.GainLock = true;
  c.SliderCHGain = -2;
  SaveLockStates();
  const std::vector<std::string> lines = {
      "#TRUE#", "#FALSE#", "#TRUE#", "3", "70", "-5", "0", "12", "#TRUE#", "#FALSE#",
      "#FALSE#", "#TRUE#", "300", "#TRUE#", "#FALSE#", "#TRUE#", "#FALSE#", "#FALSE#",
      "#FALSE#", "#FALSE#", "#TRUE#", "#FALSE#", "#TRUE#", "-2"};
  EXPECT_EQ(ReadBytes(OtherLocksPath()), Lines(lines));

  const CompanionSettings saved = c;
  c.reset();
  LoadLockStates();
  EXPECT_EQ(c.CoverIndex, 3);
  EXPECT_TRUE(c.AutomaticLock);
  EXPECT_FALSE(c.CombinationLock);
  EXPECT_EQ(c.SliderEq, saved.SliderEq);
  EXPECT_EQ(c.CheckDrum, saved.CheckDrum);
  EXPECT_EQ(c.MidiMasterVolume, 300 & 0xFF);
  EXPECT_EQ(c.AudioGain, -2);
  EXPECT_EQ(c.DrumPartState, (std::array<uint8_t, 8>{0, 1, 0, 1, 1, 1, 1, 0}));
  EXPECT_EQ(Settings().AudioVol, 70);
  const std::vector<std::string> applied = {
      "slider0=70", "button0=1", "volume(0,70,-1)", "volume(1,70,-1)", "button1=0",
      "slider1=-5", "eq(0,-5)", "slider2=0", "eq(1,0)", "slider3=12", "eq(2,12)",
      "button2=1", "cover=3", "button3=0", "button4=0", "button5=1", "slider4=300",
      "button6=1", "slider5=-2", "drum0=1", "drum1=0", "drum2=1", "drum3=0", "drum4=0",
      "drum5=0", "drum6=0", "drum7=1"};
  EXPECT_EQ(view.calls, applied);
}

TEST_F(CompanionFiles, DrumPartsStayUnlessTheirLockIsOn) {
  Companion().CheckDrum.fill(true);
  SaveLockStates();
  Companion().reset();
  Companion().DrumPartState.fill(7);
  LoadLockStates();
  EXPECT_EQ(Companion().DrumPartState, (std::array<uint8_t, 8>{7, 7, 7, 7, 7, 7, 7, 7}));
  for (const std::string& call : view.calls) EXPECT_EQ(call.rfind("drum", 0), std::string::npos);
}

TEST_F(CompanionFiles, ADamagedLockFileChangesNoControl) {
  std::vector<std::string> lines(24, "#TRUE#");
  lines[3] = "4";
  for (int i : {4, 5, 6, 7, 12}) lines[i] = "1";
  lines[20] = "7";  // a drum part that is no Boolean
  WriteBytes(OtherLocksPath(), Lines(lines));
  Companion().SliderAudioVol = 9;
  LoadLockStates();
  EXPECT_FALSE(fs::exists(OtherLocksPath()));
  EXPECT_TRUE(view.calls.empty());
  EXPECT_EQ(Companion().SliderAudioVol, 9);
  EXPECT_TRUE(Companion().VolumeLock);  // flags read before the damage keep their values
  EXPECT_EQ(Companion().CoverIndex, 4);
  EXPECT_TRUE(Companion().CombinationLock);

  Companion().CombinationLock = false;
  LoadLockStates();  // no file: only the piano's combination lock is set
  EXPECT_TRUE(Companion().CombinationLock);
  EXPECT_TRUE(view.calls.empty());
}

TEST_F(CompanionFiles, ChannelLocksRoundTripAndApplyOnlyLockedRecords) {
  CompanionSettings& c = Companion();
  for (int i = 0; i <= 16; ++i) {
    c.ProgramLock[i] = i % 3 == 0;
    c.BankMSB[i] = uint8_t(i);
    c.BankLSB[i] = uint8_t(100 + i);
    c.Program[i] = 1000 + i;
  }
  SaveChannelLocks();
  EXPECT_EQ(ReadBytes(ChannelLocksPath()).substr(0, 20), "#TRUE#\r\n0\r\n100\r\n1000");
  const CompanionSettings saved = c;
  for (int i = 0; i <= 16; ++i) {
    c.ProgramLock[i] = false;
    c.BankMSB[i] = c.BankLSB[i] = 1;
    c.Program[i] = 1;
  }
  LoadChannelLocks();
  for (int i = 0; i <= 16; ++i) {
    EXPECT_EQ(c.ProgramLock[i], saved.ProgramLock[i]) << i;
    EXPECT_EQ(c.BankMSB[i], saved.ProgramLock[i] ? saved.BankMSB[i] : 1) << i;
    EXPECT_EQ(c.Program[i], saved.ProgramLock[i] ? saved.Program[i] : 1) << i;
  }
  EXPECT_TRUE(fs::exists(ChannelLocksPath()));
}

TEST_F(CompanionFiles, ChannelLockBanksTakeTheirLowByteAndAShortFileIsDeleted) {
  std::vector<std::string> lines;
  for (int i = 0; i < 16; ++i) {
    const bool locked = i == 1;
    lines.insert(lines.end(), {locked ? "#TRUE#" : "#FALSE#", "300", "-1", "5"});
  }
  WriteBytes(ChannelLocksPath(), Lines(lines));  // 16 records of 17
  LoadChannelLocks();
  EXPECT_EQ(Companion().BankMSB[1], 44);
  EXPECT_EQ(Companion().BankLSB[1], 255);
  EXPECT_EQ(Companion().Program[1], 5);
  EXPECT_EQ(Companion().BankMSB[0], 0);  // unlocked: unchanged
  EXPECT_FALSE(fs::exists(ChannelLocksPath()));
}

}  // namespace
}  // namespace tb
