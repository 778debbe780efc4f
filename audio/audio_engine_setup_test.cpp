/*
 * Runs the set-up against a recording control and checks the logged calls, their order and the
 * settings left behind. The fixture registers a fake window with fixed handles, so that 500 and
 * 600 can be recognised in the log. Its base supplies the control, synth and dialog fakes. Tests
 * that run the set-up twice clear the log in between or compare counters, because some state
 * outlives a single set-up.
 */
#include "audio/audio_engine_setup.h"

#include "audio/audio_test_fixture.h"
#include "core/waiting_view.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

using testing::AudioEngineTest;

// Fixed handles make it visible which window reached which call: 500 goes to the devices, 600 to
// the meters.
class SetupView : public AudioEngineView {
 public:
  intptr_t MainWindowHandle() override { return 500; }
  intptr_t AudiometerWindow() override { return 600; }
  // Packs index and value into one number: slider 2 at value 0 is recorded as 200.
  void SetEqSlider(int index, int value) override { sliders.push_back(index * 100 + value); }
  std::vector<int> sliders;
};

class AudioSetupTest : public AudioEngineTest {
 protected:
  void SetUp() override {
    // The base comes first, so the view and the Wasapi setting are put on top of its defaults.
    AudioEngineTest::SetUp();
    SetAudioEngineView(&view);
    // Tests take the shared output unless they switch this on themselves.
    Settings().Wasapi = false;
  }
  void TearDown() override {
    // The set-up keeps a bare pointer to the view, which dies with this fixture, so it is
    // unregistered here.
    SetAudioEngineView(nullptr);
    AudioEngineTest::TearDown();
  }
  SetupView view;
};

// Follows one default set-up with 21 players and checks a sample of calls from each stage.
TEST_F(AudioSetupTest, FullSetUpInOrder) {
  InitAudioEngine();
  const auto& log = ctl.log;
  EXPECT_EQ(log.calls.front(), "SetDriverKind(0)");
  EXPECT_TRUE(log.Has("SetBufferSetting(200)"));
  // Compares positions in the log, since preparing after initialising would pass a mere presence
  // check.
  EXPECT_LT(log.IndexOf("PrepareDevices(21,500,0,0,-1,0)"), log.IndexOf("Initialise(21,500,0,0,-1,0)"));
  for (int p : {0, 1, 2}) EXPECT_TRUE(log.Has("SetSeekStep(" + std::to_string(p) + ",3000)"));
  EXPECT_TRUE(log.Has("SetVolume(0,80,0)"));  // "AudioVol" 80 x "AudioMVOL" 100 %
  for (int p : {0, 1, 17}) EXPECT_TRUE(log.Has("Meters.Attach(" + std::to_string(p) + ",600)"));
  // 16 track players with a fade-in and a fade-out each make 32; three bands each make the 48
  // below.
  EXPECT_EQ(log.CountPrefix("SetAutoFade("), 32);
  EXPECT_EQ(log.CountPrefix("AddEqBand("), 48);
  EXPECT_TRUE(log.Has("AddEqBand(20,10000,24,0)"));
  // Sliders 0, 1 and 2, each set to 0.
  EXPECT_EQ(view.sliders, (std::vector<int>{0, 100, 200}));
  EXPECT_TRUE(log.Has("SetGainSwitch(2,1)"));
  EXPECT_TRUE(log.Has("SetGainSwitch(0,1)"));  // "canGain"
  EXPECT_TRUE(log.Has("SetVolume(17,100,0)"));
  EXPECT_TRUE(log.Has("SetVolume(18,50,0)"));
  EXPECT_TRUE(log.Has("SwitchEffect(3,1,0)"));  // the pads' compressor, off
  EXPECT_TRUE(log.Has("RoutePlayer(13,0)"));
  EXPECT_TRUE(log.Has("RoutePlayer(20,0)"));
  // The cue player's device goes in through Initialise, here as -1; the routing loop starts at
  // player 3.
  EXPECT_FALSE(log.Has("RoutePlayer(2,0)"));
  EXPECT_EQ(log.CountPrefix("SetBalance("), 0);  // every output in stereo
  // Track 12 skips players 13 and 14.
  EXPECT_EQ(MultitrackPlayerMap().Players[12], 15);
  EXPECT_TRUE(dialogs.shown.empty());
}

// The control is opened with three players, so meters, routes and pad effects must stay away from
// the higher ones.
TEST_F(AudioSetupTest, SafeModeSkipsPlayersThreeToTwenty) {
  AudioRun().SafeMode = true;
  InitAudioEngine();
  const auto& log = ctl.log;
  EXPECT_TRUE(log.Has("Initialise(3,500,0,0,-1,0)"));
  EXPECT_EQ(log.CountPrefix("Meters.Attach("), 0);
  EXPECT_EQ(log.CountPrefix("RoutePlayer("), 0);
  EXPECT_FALSE(log.Has("SwitchEffect(3,1,0)"));
  // In safe mode the volume leaves through a different call of the control.
  EXPECT_TRUE(log.Has("SetVolumeSafeMode(0,80,0)"));
  // The calls of the 16 track players still go out.
  EXPECT_EQ(log.CountPrefix("SetAutoFade("), 32);
  EXPECT_EQ(log.CountPrefix("AddEqBand("), 48);
}

// 19 and 20 sit on either side of the limit. The corrected value must show in the setting as well
// as in the calls.
TEST_F(AudioSetupTest, ShortFadesBecomeZero) {
  struct Case { int in, want; };
  for (auto c : {Case{15, 0}, Case{19, 0}, Case{20, 20}, Case{300, 300}}) {
    // Without this, a call from the case before could satisfy the checks.
    ctl.log.calls.clear();
    Settings().Smoothin = c.in;
    InitAudioEngine();
    EXPECT_EQ(Settings().Smoothin, c.want);
    EXPECT_TRUE(ctl.log.Has("SetAutoFade(19,1," + std::to_string(c.want) + ",1,0)")) << c.in;
    EXPECT_TRUE(ctl.log.Has("SetStartFade(1," + std::to_string(c.want) + ")")) << c.in;
  }
}

// Output 1 gets routing 2 and so balance 50, output 2 gets routing 1 and so -50, and output 3
// stays in stereo with its flag off.
TEST_F(AudioSetupTest, OutputRoutingSetsBalancesAndFlags) {
  auto& o = Settings();
  o.Rout[1] = 2;
  o.Rout[2] = 1;
  o.Rout[3] = 0;
  InitAudioEngine();
  const auto calls = ctl.log.WithPrefix("SetBalance(");
  std::vector<std::string> want;
  // Spelled out in calling order, with player 18 ahead of 15, because the whole vector is
  // compared.
  for (int p : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18, 15, 16, 19, 20}) want.push_back("SetBalance(" + std::to_string(p) + ",50)");
  want.push_back("SetBalance(2,-50)");
  EXPECT_EQ(calls, want);
  EXPECT_TRUE(AudioState().SongRouted);
  EXPECT_TRUE(AudioState().CueRouted);
  EXPECT_FALSE(AudioState().SecondTrackRouted);
  // A second run with output 2 back in stereo clears its flag and leaves player 2 alone.
  ctl.log.calls.clear();
  o.Rout[2] = 0;
  InitAudioEngine();
  EXPECT_FALSE(AudioState().CueRouted);
  EXPECT_EQ(ctl.log.CountPrefix("SetBalance("), 0);  // the balances are already there
}

// No ASIO device makes the set-up warn once, turn the setting off, close, and carry on with the
// standard driver to a full Initialise.
TEST_F(AudioSetupTest, AsioWithoutDriversFallsBackWithOneMessage) {
  Settings().AsioDriver = true;
  ctl.devices.count = 0;
  InitAudioEngine();
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"Warning!|ASIO drivers not found|OK"});
  EXPECT_FALSE(Settings().AsioDriver);
  EXPECT_LT(ctl.log.IndexOf("SetDriverKind(1)"), ctl.log.IndexOf("CloseAll()"));
  EXPECT_LT(ctl.log.IndexOf("CloseAll()"), ctl.log.IndexOf("SetDriverKind(0)"));
  EXPECT_TRUE(ctl.log.Has("Initialise(21,500,0,0,-1,0)"));
}

TEST_F(AudioSetupTest, AsioDevicePass) {
  auto& o = Settings();
  o.AsioDriver = true;
  // Device 1 is what the routing loop gives player 13; its route to 6 below therefore shows that
  // the ASIO pass had its say afterwards.
  o.TSEDevice = 1;
  ctl.devices.count = 3;
  InitAudioEngine();
  const auto& log = ctl.log;
  EXPECT_EQ(AsioOutputNumber(), 6);
  for (int p : {0, 1, 13}) EXPECT_TRUE(log.Has("RoutePlayer(" + std::to_string(p) + ",6)"));
  // Output 1 on a standard device: players 0, 1 and 13 keep their devices.
  ctl.log.calls.clear();
  o.AsioDriver = false;
  InitAudioEngine();
  EXPECT_FALSE(ctl.log.Has("RoutePlayer(0,6)"));
  // The number is not even asked for when the song device is not ASIO.
  EXPECT_FALSE(ctl.log.Has("Devices.OutputNumber(0)"));
}

// The set-up in the middle shows that it does not re-arm the message. The flag lasts for the whole
// process, so no earlier test in the same run may have reported a missing device.
TEST_F(AudioSetupTest, MissingDeviceIsReportedOnce) {
  ReportMissingAudioOutput();
  InitAudioEngine();
  ReportMissingAudioOutput();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_NE(dialogs.shown[0].find("No audio output device"), std::string::npos);
}

TEST_F(AudioSetupTest, ExclusiveDevicesStartWithTheSetUp) {
  Settings().Wasapi = true;
  Settings().WasBuff = 40;
  // One entry per exclusive device: two entries lead to starts of devices 0 and 1.
  ctl.exclusive.codes = {0, 0};
  InitAudioEngine();
  EXPECT_TRUE(ctl.log.Has("SetDriverKind(4)"));
  EXPECT_TRUE(ctl.log.Has("Exclusive.Start(0,44100,2,40,10)"));
  EXPECT_TRUE(ctl.log.Has("Exclusive.Start(1,44100,2,40,10)"));
}

TEST_F(AudioSetupTest, ExclusiveDevicesCountedAheadOnAThreadOfTheirOwnForOneSetUp) {
  Settings().Wasapi = true;
  Settings().WasBuff = 40;
  ctl.exclusive.codes = {0, 0};
  ListAudioDevicesAhead();
  InitAudioEngine();
  EXPECT_EQ(ctl.exclusive.counts, 1);
  // Proves that the count came from the thread started ahead and not from the set-up itself.
  EXPECT_NE(ctl.exclusive.countedOn, std::this_thread::get_id());
  EXPECT_EQ(ctl.log.CountPrefix("Exclusive.Start("), 2);
  // A device plugged in since: the next set-up counts again.
  ctl.exclusive.codes = {0, 0, 0};
  InitAudioEngine();
  EXPECT_EQ(ctl.exclusive.counts, 2);
  // With the early result used up, the second set-up counts on its own thread and finds device 2.
  EXPECT_EQ(ctl.exclusive.countedOn, std::this_thread::get_id());
  EXPECT_TRUE(ctl.log.Has("Exclusive.Start(2,44100,2,40,10)"));
}

// Wasapi is off from SetUp, so neither the early listing nor the set-up may probe the exclusive
// devices.
TEST_F(AudioSetupTest, TheSharedOutputCountsNoExclusiveDevices) {
  ListAudioDevicesAhead();
  InitAudioEngine();
  EXPECT_EQ(ctl.exclusive.counts, 0);
}

// Records each call as "title:mode", which lets one comparison cover both the opening and the
// closing call.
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
  // The view is a local object, so it is unregistered before the test leaves its scope.
  SetWaitingView(nullptr);
  EXPECT_EQ(waiting.modes, (std::vector<std::string>{"Please wait...:0", ":-1"}));
  // The exclusive device has to stop before the control closes, and the control has to close
  // before it is initialised again.
  EXPECT_LT(ctl.log.IndexOf("Exclusive.Stop(0,0,1)"), ctl.log.IndexOf("CloseAll()"));
  EXPECT_TRUE(tse.log.Has("Stop(0)"));
  EXPECT_LT(ctl.log.IndexOf("CloseAll()"), ctl.log.IndexOf("Initialise(21,500,0,0,-1,0)"));
}

}  // namespace
}  // namespace tb
