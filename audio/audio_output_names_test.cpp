#include "audio/audio_output_names.h"

#include "audio/audio_test_fixture.h"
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
  bool ended = false;
  SetProgramEndForTests([&] { ended = true; });
  ctl.exclusive.codes = {0, -184, -7};
  dialogs.answer = 1;  // Yes: go on
  StartWasapiDevices(3);
  ASSERT_EQ(dialogs.texts.size(), 2u);
  EXPECT_EQ(dialogs.texts[0],
            "Device hw1 failed to start because already started in exclusive mode by another process - Do you want "
            "to continue?");
  EXPECT_EQ(dialogs.texts[1], "Device hw2 failed to start due to error -7 - Do you want to continue?");
  EXPECT_EQ(dialogs.shown[0].substr(dialogs.shown[0].size() - 7), "|Yes|No");
  EXPECT_FALSE(ended);
  dialogs.answer = 2;  // No: the program ends at once
  dialogs.shown.clear();
  StartWasapiDevices(3);
  EXPECT_TRUE(ended);
  EXPECT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(ctl.log.CountPrefix("394.4(2"), 1);  // the third device is not tried again
  SetProgramEndForTests(nullptr);
  ctl.log.calls.clear();
  StopWasapiDevices();
  EXPECT_EQ(ctl.log.calls, (std::vector<std::string>{"394.5(0,0,1)", "394.5(1,0,1)", "394.5(2,0,1)"}));
}

}  // namespace
}  // namespace tb
