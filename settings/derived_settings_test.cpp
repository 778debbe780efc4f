/*
 * Checks the derived values against Settings() fields that the tests write by hand. The fixture
 * loads the test defaults before each test and resets the shared object after it, so no value set
 * here reaches the next test.
 */
#include "settings/derived_settings.h"

#include <gtest/gtest.h>

#include "settings/program_settings.h"
#include "settings/test_defaults.h"

namespace tb {
namespace {

class DerivedSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::UseDefaultSettings(); }
  void TearDown() override { Settings().reset(); }
};

// A hand-edited "RisTimer" of 0 or less still runs the clock and moves the song on.
TEST_F(DerivedSettingsTest, ClockPeriodIsRisTimerButNeverBelowOneMs) {
  EXPECT_EQ(ClockPeriodMs(), 5);
  // The first element names its type, which lets the others be bare braces.
  for (auto [ris, want] : {std::pair{12, 12}, {1, 1}, {0, 1}, {-40, 1}}) {
    Settings().RisTimer = ris;
    EXPECT_EQ(ClockPeriodMs(), want) << ris;
  }
}

TEST_F(DerivedSettingsTest, AudioOutputsNameTheirDeviceRows) {
  ProgramSettings& s = Settings();
  s.TSEDevice = 7;
  s.AudioDevice0ForDefault = 1;
  s.AudioDeviceSec1ForNoUse = -1;
  s.n2ndtrakAudio = 3;
  s.n4thOut = 4;
  // All five values differ, so two swapped outputs would show.
  const int16_t want[] = {7, 1, -1, 3, 4};
  for (int n = 0; n < 5; ++n) EXPECT_EQ(AudioOutputDevice(n), want[n]) << n;
  EXPECT_EQ(AudioOutputDevice(5), -1);
}

TEST_F(DerivedSettingsTest, BackgroundCropComesFromTheTableAndIsZeroPastIt) {
  // 255 is the largest value the cast to uint8_t leaves unchanged.
  for (auto [crop, want] : {std::pair{0, 0}, {1, 53}, {3, 75}, {4, 53}, {10, 0}, {11, 0}, {255, 0}}) {
    Settings().ImageCrop = static_cast<uint8_t>(crop);
    EXPECT_EQ(BackgroundCropPercent(), want) << crop;
  }
}

}  // namespace
}  // namespace tb
