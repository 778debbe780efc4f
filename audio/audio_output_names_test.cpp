#include "audio/audio_output_names.h"

#include "audio/audio_engine_setup.h"
#include "audio/audio_test_fixture.h"
#include "audio/audio_transport.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

using testing::AudioEngineTest;

TEST_F(AudioEngineTest, DeviceNamesFollowTheChosenIndexes) {
  auto& o = Settings();
  ctl.devices.count = 2;
  ctl.driver = 1;  // ASIO
  o.TSEDevice = 1;
  o.AudioDevice0ForDefault = 0;
  o.Rout[1] = 1;
  o.AudioDeviceSec1ForNoUse = -1;  // unused: stays empty
  o.n2ndtrakAudio = 2;             // the device count: empties the entry
  o.n4thOut = 3;                   // above the count: keeps its text
  o.Rout[4] = 2;
  GetAudioDeviceNames();
  EXPECT_EQ(AudioOutputNames(), (std::array<std::string, 5>{"Device1[ASIO]", "Device0[ASIO](left)", "", "",
                                                            "(right)"}));
  // A second call keeps one side mark and picks up changed indexes.
  ctl.driver = 4;
  o.n4thOut = 1;
  o.n2ndtrakAudio = 3;
  GetAudioDeviceNames();
  EXPECT_EQ(AudioOutputNames()[1], "[OSX]Device0(left)");
  EXPECT_EQ(AudioOutputNames()[3], "");
  EXPECT_EQ(AudioOutputNames()[4], "[OSX]Device1(right)");
  ctl.driver = 0;
  GetAudioDeviceNames();
  EXPECT_EQ(AudioOutputNames()[0], "Device1");
}

TEST_F(AudioEngineTest, FailedExclusiveDeviceAsksWhetherToGoOn) {
  ctl.exclusive.codes = {0, -184, -7};
  dialogs.answer = 1;  // Yes: go on
  EXPECT_TRUE(StartWasapiDevices(3));
  ASSERT_EQ(dialogs.texts.size(), 2u);
  EXPECT_EQ(dialogs.texts[0],
            "Device hw1 failed to start because already started in exclusive mode by another process - Do you want "
            "to continue?");
  EXPECT_EQ(dialogs.texts[1], "Device hw2 failed to start due to error -7 - Do you want to continue?");
  EXPECT_EQ(dialogs.shown[0].substr(dialogs.shown[0].size() - 7), "|Yes|No");
  dialogs.answer = 2;  // No: the started device is given back, the shared output goes on
  dialogs.shown.clear();
  ctl.log.calls.clear();
  EXPECT_FALSE(StartWasapiDevices(3));
  EXPECT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(ctl.log.CountPrefix("Exclusive.Start(2"), 0);  // the third device is not tried
  EXPECT_TRUE(ctl.log.Has("Exclusive.Stop(0,0,1)"));
  ctl.log.calls.clear();
  StopWasapiDevices();
  EXPECT_EQ(ctl.log.calls, (std::vector<std::string>{"Exclusive.Stop(0,0,1)", "Exclusive.Stop(1,0,1)", "Exclusive.Stop(2,0,1)"}));
}

// No to a failed exclusive device: the set-up goes on with the shared driver and the program
// keeps running, so it can only end through its exit.
TEST_F(AudioEngineTest, NoToAFailedExclusiveDeviceFallsBackToTheSharedOutput) {
  Settings().Wasapi = true;
  ctl.exclusive.codes = {-7};
  dialogs.answer = 2;
  InitAudioEngine();
  EXPECT_TRUE(AudioRun().SharedOutputFallback);
  EXPECT_EQ(ctl.driver, int(audioctl::kStandardDriver));
  EXPECT_GT(ctl.log.IndexOf("SetDriverKind(0)"), ctl.log.IndexOf("SetDriverKind(4)"));
  EXPECT_FALSE(ExclusiveOutputInUse());
  dialogs.answer = 1;
  InitAudioEngine();
  EXPECT_FALSE(AudioRun().SharedOutputFallback);
  EXPECT_TRUE(ExclusiveOutputInUse());
}

}  // namespace
}  // namespace tb
