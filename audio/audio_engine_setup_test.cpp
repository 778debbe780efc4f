#include "audio/audio_engine_setup.h"

#include "audio/audio_test_fixture.h"
#include "core/waiting_view.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

using testing::AudioEngineTest;

class SetupView : public AudioEngineView {
 public:
  intptr_t MainWindowHandle() override { return 500; }
  intptr_t AudiometerWindow() override { return 600; }
  void SetEqSlider(int index, int value) override { sliders.push_back(index * 100 + value); }
  std::vector<int> sliders;
};

class AudioSetupTest : public AudioEngineTest {
 protected:
  void SetUp() override {
    AudioEngineTest::SetUp();
    SetAudioEngineView(&view);
    Settings().Wasapi = false;
  }
  void TearDown() override {
    SetAudioEngineView(nullptr);
    AudioEngineTest::TearDown();
  }
  SetupView view;
};

TEST_F(AudioSetupTest, FullSetUpInOrder) {
  InitAudioEngine();
  const auto& log = ctl.log;
  EXPECT_EQ(log.calls.front(), "319(0)");
  EXPECT_TRUE(log.Has("119(200)"));
  EXPECT_LT(log.IndexOf("129(21,500,0,0,-1,0)"), log.IndexOf("5(21,500,0,0,-1,0)"));
  for (int p : {0, 1, 2}) EXPECT_TRUE(log.Has("151(" + std::to_string(p) + ",3000)"));
  EXPECT_TRUE(log.Has("298(0,80,0)"));  // "AudioVol" 80 x "AudioMVOL" 100 %
  for (int p : {0, 1, 17}) EXPECT_TRUE(log.Has("79.1(" + std::to_string(p) + ",600)"));
  EXPECT_EQ(log.CountPrefix("398("), 32);
  EXPECT_EQ(log.CountPrefix("198("), 48);
  EXPECT_TRUE(log.Has("198(20,10000,24,0)"));
  EXPECT_EQ(view.sliders, (std::vector<int>{0, 100, 200}));
  EXPECT_TRUE(log.Has("193(2,1)"));
  EXPECT_TRUE(log.Has("193(0,1)"));  // "canGain"
  EXPECT_TRUE(log.Has("298(17,100,0)"));
  EXPECT_TRUE(log.Has("298(18,50,0)"));
  EXPECT_TRUE(log.Has("125(3,1,0)"));  // the pads' compressor, off
  EXPECT_TRUE(log.Has("302(13,0)"));
  EXPECT_TRUE(log.Has("302(20,0)"));
  EXPECT_FALSE(log.Has("302(2,0)"));
  EXPECT_LT(log.IndexOf("86(0)"), log.IndexOf("384(100)"));
  EXPECT_EQ(log.CountPrefix("300("), 0);  // every output in stereo
  EXPECT_EQ(MultitrackPlayerMap().Players[12], 15);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(AudioSetupTest, SafeModeSkipsPlayersThreeToTwenty) {
  AudioRun().SafeMode = true;
  InitAudioEngine();
  const auto& log = ctl.log;
  EXPECT_TRUE(log.Has("5(3,500,0,0,-1,0)"));
  EXPECT_EQ(log.CountPrefix("79.1("), 0);
  EXPECT_EQ(log.CountPrefix("302("), 0);
  EXPECT_FALSE(log.Has("125(3,1,0)"));
  EXPECT_TRUE(log.Has("408(0,80,0)"));
  // The calls of the 16 track players still go out.
  EXPECT_EQ(log.CountPrefix("398("), 32);
  EXPECT_EQ(log.CountPrefix("198("), 48);
}

TEST_F(AudioSetupTest, ShortFadesBecomeZero) {
  struct Case { int in, want; };
  for (auto c : {Case{15, 0}, Case{19, 0}, Case{20, 20}, Case{300, 300}}) {
    ctl.log.calls.clear();
    Settings().Smoothin = c.in;
    InitAudioEngine();
    EXPECT_EQ(Settings().Smoothin, c.want);
    EXPECT_TRUE(ctl.log.Has("398(19,1," + std::to_string(c.want) + ",1,0)")) << c.in;
    EXPECT_TRUE(ctl.log.Has("369(1," + std::to_string(c.want) + ")")) << c.in;
  }
}

TEST_F(AudioSetupTest, OutputRoutingSetsBalancesAndFlags) {
  auto& o = Settings();
  o.Rout[1] = 2;
  o.Rout[2] = 1;
  o.Rout[3] = 0;
  InitAudioEngine();
  const auto calls = ctl.log.WithPrefix("300(");
  std::vector<std::string> want;
  for (int p : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18, 15, 16, 19, 20}) want.push_back("300(" + std::to_string(p) + ",50)");
  want.push_back("300(2,-50)");
  EXPECT_EQ(calls, want);
  EXPECT_TRUE(AudioState().SongRouted);
  EXPECT_TRUE(AudioState().CueRouted);
  EXPECT_FALSE(AudioState().SecondTrackRouted);
  // A second run with output 2 back in stereo clears its flag and leaves player 2 alone.
  ctl.log.calls.clear();
  o.Rout[2] = 0;
  InitAudioEngine();
  EXPECT_FALSE(AudioState().CueRouted);
  EXPECT_EQ(ctl.log.CountPrefix("300("), 0);  // the balances are already there
}

TEST_F(AudioSetupTest, AsioWithoutDriversFallsBackWithOneMessage) {
  Settings().AsioDriver = true;
  ctl.devices.count = 0;
  InitAudioEngine();
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"Warning!|ASIO drivers not found|OK"});
  EXPECT_FALSE(Settings().AsioDriver);
  EXPECT_LT(ctl.log.IndexOf("319(1)"), ctl.log.IndexOf("130()"));
  EXPECT_LT(ctl.log.IndexOf("130()"), ctl.log.IndexOf("319(0)"));
  EXPECT_TRUE(ctl.log.Has("5(21,500,0,0,-1,0)"));
}

TEST_F(AudioSetupTest, AsioDevicePass) {
  auto& o = Settings();
  o.AsioDriver = true;
  o.TSEDevice = 1;
  ctl.devices.count = 3;
  ctl.devices.separateDevice = 2;
  InitAudioEngine();
  const auto& log = ctl.log;
  EXPECT_TRUE(log.Has("318.4(2)"));                 // separate channels: opened
  EXPECT_TRUE(log.Has("318.3(0,0,0,0)"));           // used by output 1
  EXPECT_TRUE(log.Has("318.3(1,0,0,0)"));           // used by the synth
  EXPECT_FALSE(log.Has("318.3(2,0,0,0)"));          // used by no output
  EXPECT_EQ(AsioOutputNumber(), 6);
  for (int p : {0, 1, 13}) EXPECT_TRUE(log.Has("302(" + std::to_string(p) + ",6)"));
  // Output 1 on a standard device: players 0, 1 and 13 keep their devices.
  ctl.log.calls.clear();
  o.AsioDriver = false;
  InitAudioEngine();
  EXPECT_FALSE(ctl.log.Has("302(0,6)"));
  EXPECT_FALSE(ctl.log.Has("318.14(0)"));
}

TEST_F(AudioSetupTest, MissingDeviceIsReportedOnce) {
  ctl.lastError = audioctl::AudioControl::kNoDeviceError;
  InitAudioEngine();
  InitAudioEngine();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_NE(dialogs.shown[0].find("No audio output device"), std::string::npos);
}

TEST_F(AudioSetupTest, ExclusiveDevicesStartWithTheSetUp) {
  Settings().Wasapi = true;
  Settings().WasBuff = 40;
  ctl.exclusive.codes = {0, 0};
  InitAudioEngine();
  EXPECT_TRUE(ctl.log.Has("319(4)"));
  EXPECT_TRUE(ctl.log.Has("394.4(0,44100,2,40,10)"));
  EXPECT_TRUE(ctl.log.Has("394.4(1,44100,2,40,10)"));
}

class Waiting : public WaitingView {
 public:
  void ShowWaiting(const std::string& title, const std::string&, int mode, bool) override {
    modes.push_back(title + ":" + std::to_string(mode));
  }
  bool IsWaitingShown() const override { return false; }
  std::vector<std::string> modes;
};

TEST_F(AudioSetupTest, ReinitStopsTheSynthAndClosesFirst) {
  Waiting waiting;
  SetWaitingView(&waiting);
  Settings().Wasapi = true;
  ctl.exclusive.codes = {0};
  ReinitAudioEngine();
  SetWaitingView(nullptr);
  EXPECT_EQ(waiting.modes, (std::vector<std::string>{"Please wait...:0", ":-1"}));
  EXPECT_LT(ctl.log.IndexOf("394.5(0,0,1)"), ctl.log.IndexOf("130()"));
  EXPECT_TRUE(tse.log.Has("Stop(0)"));
  EXPECT_LT(ctl.log.IndexOf("130()"), ctl.log.IndexOf("5(21,500,0,0,-1,0)"));
}

}  // namespace
}  // namespace tb
