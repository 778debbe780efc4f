/*
 * Checks RestoreChannel by setting up song events and a disturbed channel, then comparing both the
 * channel table and the messages sent. Sent messages are text with the port, a colon and hex
 * bytes, so "0:B1 07 5A" is volume 90 on channel 2. The three cases cover the full message order,
 * a bank with one byte locked, and the drum channel under the synth.
 */
#include "midi/channel_restore.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "midi/midi_test_fakes.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

class ChannelRestoreTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    UsePortsAtBaseVolume();
  }
  static SongEvent Ev(int32_t time, uint8_t status, uint8_t d1, uint8_t d2) {
    SongEvent e;
    e.EventTime = time, e.EventStatus = status, e.EventData1 = d1, e.EventData2 = d2;
    return e;
  }
  ChannelEntry& Ch(int c) { return Channels().ChannelState[size_t(c)]; }
};

TEST_F(ChannelRestoreTest, TheSongsOwnMessagesUpToThePositionComeBackAfterTheDefaults) {
  // Three events must leave no trace on channel 2: controller 1 is not among those chased, status
  // 0xB0 belongs to channel 1, and time 500 lies beyond position 200.
  SetEvents({Ev(0, 0xC1, 5, 0), Ev(0, 0xB1, 7, 90), Ev(100, 0xB1, 10, 30), Ev(100, 0xB1, 1, 99),
             Ev(100, 0xB0, 10, 1), Ev(500, 0xC1, 7, 0)});
  Song().SongPosition = 200;
  // A reference into the channel table, so the checks after the call see the restored values.
  ChannelEntry& e = Ch(2);
  e.ProgramLock = e.MfxLock = true;
  e.Cutoff = 10, e.KeyShift = 3, e.ChannelVolumePercent = 20, e.Controller85 = 50, e.NoTranspose = true;
  e.OutputChannel = 5;
  RestoreChannel(2);
  EXPECT_FALSE(e.ProgramLock);
  EXPECT_FALSE(e.MfxLock);
  EXPECT_EQ(e.ChannelProgram, 5);
  EXPECT_EQ(e.ChannelVolume, 90);
  EXPECT_EQ(e.ChannelPan, 30);
  EXPECT_EQ(e.Cutoff, 64);
  EXPECT_EQ(e.KeyShift, 0);
  // With 75 percent the fader message expected below is 90 * 75 / 100 = 67.5, sent as 67, hex 43.
  EXPECT_EQ(e.ChannelVolumePercent, 75);
  EXPECT_EQ(e.Controller85, 0);
  EXPECT_TRUE(e.Controller85Lock);
  EXPECT_FALSE(e.NoTranspose);
  EXPECT_EQ(e.OutputChannel, 2);
  // The song's volume first as the song has it, then the fader's scaled one, which stays; the
  // key's reset and the end release the channel's notes.
  EXPECT_THAT(Sent(), ElementsAre("0:C1 05", "0:B1 07 5A", "0:B1 0A 1E", "0:B1 07 43", "0:B1 47 40", "0:B1 4A 40",
                                  "0:B1 49 40", "0:B1 48 40", "0:B1 4B 40", "0:B1 4D 40", "0:B1 4C 40", "0:B1 78 00",
                                  "0:B1 55 00", "0:B1 78 00"));
  // Channel 2 arrives as index 1.
  EXPECT_THAT(fakes_.sounds.mfx, ElementsAre(std::pair{1, 0}));
}

TEST_F(ChannelRestoreTest, ALockedBankAndAnUnchangedProgramStay) {
  SetEvents({Ev(0, 0xB2, 0, 8), Ev(0, 0xB2, 32, 2)});
  Song().SongPosition = 0;  // at the start only the events at time 0 count
  ChannelEntry& e = Ch(3);
  // Only the MSB is locked, so the song's bank 8 is dropped while its LSB 2 passes.
  e.BankMsbFixed = true, e.BankMsb = 5, e.ChannelProgram = 40;
  RestoreChannel(3);
  EXPECT_EQ(e.BankMsb, 5);
  EXPECT_EQ(e.BankLsb, 2);
  EXPECT_EQ(e.ChannelProgram, 40);
  EXPECT_THAT(Sent(), Not(Contains("0:B2 00 08")));
  EXPECT_THAT(Sent(), Contains("0:B2 20 02"));
  // The song has no program change here, so none may be sent; the first four characters hold port
  // and status.
  for (const std::string& m : Sent()) EXPECT_NE(m.substr(0, 4), "0:C2") << m;
}

TEST_F(ChannelRestoreTest, TheSynthsDrumChannelKeepsItsEffectsUnsent) {
  // Both settings are needed before the drum channel's reverb and chorus are held back.
  Settings().SoundFonts = true;
  Settings().drmeffmode = 1;
  // The pan of 70, hex 46, is the counterpart that must still go out.
  SetEvents({Ev(0, 0xB9, 91, 40), Ev(0, 0xB9, 93, 20), Ev(0, 0xB9, 10, 70)});
  RestoreChannel(10);
  EXPECT_EQ(Ch(10).ReverbSend, 40);
  EXPECT_EQ(Ch(10).ChorusSend, 20);
  const auto sent = Sent();
  // Hex 5B and 5D are controllers 91 and 93; searching inside the text leaves the port open.
  EXPECT_TRUE(std::none_of(sent.begin(), sent.end(), [](const std::string& m) {
    return m.find("B9 5B") != std::string::npos || m.find("B9 5D") != std::string::npos;
  }));
  EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const std::string& m) { return m.find("B9 0A 46") != std::string::npos; }));
}

}  // namespace
}  // namespace tb::testing
