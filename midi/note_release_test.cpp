/*
 * Checks the release, bank, drum kit and reset routines by the exact messages they put out. A test
 * sets channel tables or options, calls a routine and reads Sent(), which gives the messages as
 * port and hex bytes; Clear empties that log between steps. The fixture turns the synth off, so
 * messages show under a port number unless a test routes them to the synth.
 */
#include "midi/note_release.h"

#include <gmock/gmock.h>

#include "core/ui_state.h"
#include "midi/channel_resets.h"
#include "midi/midi_test_fakes.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ReleaseTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    UsePorts();
  }
};

TEST_F(ReleaseTest, ChannelReleaseByNoteOffMode) {
  for (int mode : {1, 0}) {
    Clear();
    Settings().ModalitaNoteOff = static_cast<uint8_t>(mode);
    Channels().SetSounding(5, 60, true);
    Channels().SetSounding(5, 64, true);
    ReleaseChannelNotes(5);
    if (mode == 1) {
      // Hex 78 is controller 120, All Sound Off; B4 is channel 5, as channels count from 1 here
      // and from 0 in the status byte.
      EXPECT_THAT(Sent(), ElementsAre("0:B4 78 00"));
    } else {
      EXPECT_THAT(Sent(), ElementsAre("0:94 3C 00", "0:94 40 00"));
    }
    EXPECT_FALSE(Channels().Sounding(5, 60));
    EXPECT_FALSE(Channels().Sounding(5, 64));
  }
}

TEST_F(ReleaseTest, ReleaseAllGoesNoteByNoteThenChannel) {
  Channels().SetSounding(1, 60, true);
  Channels().SetSounding(2, 60, true);
  Channels().SetSounding(3, 40, true);
  Channels().SetSounding(4, 140, true);  // outside 0..127: never scanned
  ReleaseAllNotes();
  // The outer loop runs over the notes, so key 40 on channel 3 comes before key 60 on channels 1
  // and 2.
  EXPECT_THAT(Sent(), ElementsAre("0:92 28 00", "0:90 3C 00", "0:91 3C 00"));
  EXPECT_TRUE(Channels().Sounding(4, 140));
}

TEST_F(ReleaseTest, AllNotesOffOnAnEmptyTable) {
  Settings().ModalitaNoteOff = 0;
  AllNotesOff();
  EXPECT_THAT(Sent(), IsEmpty());
  Settings().ModalitaNoteOff = 1;
  AllNotesOff();
  const auto sent = Sent();
  // All Sound Off goes to each of the 16 channels even though no note was sounding.
  ASSERT_EQ(sent.size(), 16u);
  EXPECT_EQ(sent[0], "0:B0 78 00");
  EXPECT_EQ(sent[15], "0:BF 78 00");
}

TEST_F(ReleaseTest, FixedBanksAreSentAgain) {
  ChannelEntry& c = Channels().ChannelState[2];
  c.BankMsbFixed = true;
  c.FixedBankMsb = 8;
  c.BankLsbFixed = true;
  c.FixedBankLsb = 3;
  ApplyFixedBanks();
  EXPECT_THAT(Sent(), ElementsAre("0:B1 00 08", "0:B1 20 03"));
  EXPECT_EQ(c.BankMsb, 8);
  EXPECT_EQ(c.BankLsb, 3);
}

TEST_F(ReleaseTest, DrumKitFamilies) {
  struct Case { int program, kit; };
  // 50 and 127 belong to no family and pass unchanged; 130 is beyond the range and falls back to
  // 0.
  for (auto [program, kit] : {Case{45, 40}, Case{130, 0}, Case{9, 8}, Case{31, 25},
                              Case{126, 56}, Case{50, 50}, Case{127, 127}, Case{52, 48}}) {
    Clear();
    MapDrumKitFamily(program);
    char want[16];
    std::snprintf(want, sizeof want, "0:C9 %02X", kit);  // two bytes on the wire
    EXPECT_THAT(Sent(), ElementsAre("0:B9 00 00", "0:B9 20 00", want)) << program;
    EXPECT_EQ(Channels().ChannelState[10].ChannelProgram, kit);
  }
}

TEST_F(ReleaseTest, ResetSysExIsAnExactMatch) {
  EXPECT_TRUE(IsResetSysEx(std::string("\xF0\x41\x10\x42\x12\x40\x00\x7F\x00\x41\xF7", 11)));
  EXPECT_TRUE(IsResetSysEx(std::string("\xF0\x43\x10\x4C\x00\x00\x7E\x00\xF7", 9)));
  EXPECT_TRUE(IsResetSysEx(std::string("\xF0\x7E\x7F\x09\x03\xF7", 6)));
  // Only the third byte differs, 11 in place of 10.
  EXPECT_FALSE(IsResetSysEx(std::string("\xF0\x41\x11\x42\x12\x40\x00\x7F\x00\x41\xF7", 11)));
  // A matching start is not enough: one byte more makes it a different message.
  EXPECT_FALSE(IsResetSysEx(std::string("\xF0\x7E\x7F\x09\x01\xF7\x00", 7)));
}

TEST_F(ReleaseTest, SoundOffAndPanic) {
  styleBarLines.running = true;
  AllSoundOff();
  auto sent = Sent();
  // Fifteen and not 16: channel 10 is left out while the style player runs.
  EXPECT_EQ(sent.size(), 15u);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "0:B9 78 00"), 0);
  Clear();
  RunFlags().MidiRecordingOn = true;
  Settings().SoundFonts = -1;
  DeriveRoutingSettings();
  PanicAllChannels();
  sent = Sent();
  // Three messages for each of 16 channels: All Sound Off, sustain pedal (hex 40) to 0 and Reset
  // All Controllers (hex 79).
  ASSERT_EQ(sent.size(), 48u);
  EXPECT_EQ(sent[0], "S128:B0 78 00");
  EXPECT_EQ(sent[1], "S128:B0 40 00");
  EXPECT_EQ(sent[2], "S128:B0 79 00");
  // Although recording is on, the panic messages do not reach the recorder.
  EXPECT_THAT(recorder.events, IsEmpty());
}

TEST_F(ReleaseTest, NotesOffChannelOnlyOnce) {
  Channels().SetSounding(3, 60, true);
  Channels().SetSounding(3, 64, true);
  NotesOffChannel(3);
  EXPECT_THAT(Sent(), ElementsAre("0:92 3C 00", "0:92 40 00"));
  Clear();
  // The first call cleared the sounding entries, so nothing is left to release.
  NotesOffChannel(3);
  EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(ReleaseTest, ControllerResetBeforeASong) {
  Channels().ChannelState[4].Controller85 = 20;
  ResetChannelControllers();
  auto sent = Sent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "0:B3 55 00"), 1);
  // Counting controller 85 (hex 55) over all channels shows that only channel 4, the one given a
  // value, has it set back to 0.
  EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                          [](const std::string& s) { return s.find(" 55 00") != std::string::npos; }),
            1);
  EXPECT_EQ(sent.back(), "0:F0 41 10 42 12 40 00 7F 00 41 F7");  // the GS reset of port 0
  // With the style panel shown no reset goes out; with every port allowed each port, 0
  // included, gets All Sound Off.
  Clear();
  Ui().DrummerPanelShown = true;
  Settings().allowMMout = true;
  ResetChannelControllers();
  sent = Sent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "0:F0 41 10 42 12 40 00 7F 00 41 F7"), 0);
  for (const char* want : {"0:B0 78 00", "1:B0 78 00", "2:B0 78 00"}) {
    EXPECT_EQ(std::count(sent.begin(), sent.end(), want), 1) << want;
  }
}

TEST_F(ReleaseTest, SongStartResetOfTheSynth) {
  Settings().SoundFonts = -1;
  DeriveRoutingSettings();
  SendSongStartReset();
  EXPECT_EQ(sounds.synthResets, 1);
  Settings().resetGSPrimaDellaSong = false;
  SendSongStartReset();
  // Still 1: with the option off, the second call does not reset the synth.
  EXPECT_EQ(sounds.synthResets, 1);
}

}  // namespace
}  // namespace tb::testing
