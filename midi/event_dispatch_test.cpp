/*
 * Plays single events through DispatchEvent and checks the messages sent and the channel and song
 * state left behind. Play overwrites slot 1 and dispatches it at once, so the events of a test run
 * in order and state carries over from one to the next. Expected strings hold an output prefix and
 * the message bytes in hexadecimal.
 */
#include "midi/event_dispatch.h"

#include <gmock/gmock.h>

#include "midi/midi_test_fakes.h"
#include "midi/note_release.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DispatchTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    UsePorts();
  }
  // Plays one event through slot 1.
  void Play(uint8_t s, uint8_t d1, uint8_t d2, std::string text = {}) {
    Song().SongEventList[1] = Ev(0, s, d1, d2, std::move(text));
    DispatchEvent(1);
  }
  ChannelEntry& Ch(int c) { return Channels().ChannelState[c]; }
};

TEST_F(DispatchTest, TransposedKeyIsLimitedAndItsNoteOffClearsIt) {
  // 120 + 12 is past the range, so both messages carry 127 (7F).
  Song().Transpose = 12;
  Play(0x90, 120, 100);
  Play(0x80, 120, 0);
  EXPECT_THAT(Sent(), ElementsAre("0:90 7F 64", "0:90 7F 00"));
  EXPECT_FALSE(Channels().Sounding(1, 127));
}

TEST_F(DispatchTest, NoteOffGoesToTheKeyItsNoteOnUsed) {
  Play(0x90, 60, 100);
  // From here key 60 maps to 60 + 2 + 1 = 63 (3F), yet the first release must still go to 3C.
  Song().Transpose = 2;  // changed while the note sounds
  Ch(1).KeyShift = 1;
  Play(0x80, 60, 0);
  Play(0x90, 60, 90);
  Play(0x90, 60, 0);  // a note-on with velocity 0 ends it too
  EXPECT_THAT(Sent(), ElementsAre("0:90 3C 64", "0:90 3C 00", "0:90 3F 5A", "0:90 3F 00"));
  // Scans every key, so a mark left on either the old or the new note would show.
  for (int n = 0; n < 128; ++n) EXPECT_FALSE(Channels().Sounding(1, n)) << n;
}

TEST_F(DispatchTest, MutedChannelLightsButSendsNothingAndStillReleasesWhatSounds) {
  Ch(2).ChannelMute = true;
  Play(0x91, 60, 100);
  // The activity flag is set before the mute is tested, so it changes although nothing is sent.
  EXPECT_TRUE(Ch(2).ChannelActivity);
  Play(0x81, 60, 0);
  EXPECT_FALSE(Ch(2).ChannelActivity);
  EXPECT_THAT(Sent(), IsEmpty());
  // Muted after its note-on: the note is still ended, never left hanging.
  Ch(2).ChannelMute = false;
  Play(0x91, 62, 100);
  Ch(2).ChannelMute = true;
  Play(0x81, 62, 0);
  EXPECT_THAT(Sent(), ElementsAre("0:91 3E 64", "0:91 3E 00"));
}

TEST_F(DispatchTest, VelocityOffsetScaleAndLimits) {
  struct Case { int velocity, offset; double scale; bool limit; int want; };
  // The wanted values in order: 100 - 24, 100 - 64, 30 - 34 cut to 0, 10 raised to the lower
  // limit, 120 cut to the upper, 0 left silent, half of 100, and 127 + 36 capped.
  for (auto c : {Case{100, 40, 1.0, false, 76}, Case{100, 0, 1.0, false, 36},
                 Case{30, 30, 1.0, false, 0}, Case{10, 64, 1.0, true, 50},
                 Case{120, 64, 1.0, true, 100}, Case{0, 64, 1.0, true, 0},
                 Case{100, 64, 0.5, false, 50}, Case{127, 100, 1.0, false, 127}}) {
    Clear();
    // Clears the note the previous case left sounding, which a silent note-on would otherwise
    // release.
    Channels().reset();
    Ch(1).VelocityOffset = static_cast<uint8_t>(c.offset);
    Ch(1).VelocityScale = c.scale;
    Settings().midiComp = c.limit;
    Play(0x90, 60, static_cast<uint8_t>(c.velocity));
    char want[16];
    std::snprintf(want, sizeof want, "0:90 3C %02X", c.want);
    EXPECT_THAT(Sent(), ElementsAre(want)) << c.velocity << " " << c.offset;
    EXPECT_EQ(Channels().Sounding(1, 60), c.want != 0);
  }
  // A velocity product past 255 drops the event.
  Clear();
  // 100 * 3 is 300, past the 255 at which the event is given up.
  Ch(1).VelocityScale = 3;
  Play(0x90, 61, 100);
  EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(DispatchTest, NoteOffFormsByMidiOptimize) {
  Play(0x93, 60, 100);
  Play(0x83, 60, 64);
  // From here the release keeps its own status 0x83 and its velocity 64 (40).
  Settings().MidiOptimize = false;
  Play(0x93, 61, 100);
  Play(0x83, 61, 64);
  EXPECT_THAT(Sent(), ElementsAre("0:93 3C 64", "0:93 3C 00", "0:93 3D 64", "0:83 3D 40"));
  EXPECT_FALSE(Channels().Sounding(4, 61));
}

TEST_F(DispatchTest, DrumsThroughTheMapsAndPartSwitches) {
  ChannelTables& t = Channels();
  // Incoming 36 becomes kit note 35, which goes out as 40 (28). The sounding mark belongs to 35,
  // as the checks below confirm.
  t.DrumMap[36] = 35;
  t.KitNoteMap[35] = 40;
  Play(0x99, 36, 100);
  Play(0x99, 36, 90);  // already sounding: released first, then struck again
  EXPECT_THAT(Sent(), ElementsAre("0:99 28 64", "0:99 28 00", "0:99 28 5A"));
  EXPECT_TRUE(t.Sounding(10, 35));
  EXPECT_FALSE(t.Sounding(10, 40));
  EXPECT_EQ(t.DrumHit[36], 255);
  Clear();
  Play(0x89, 36, 0);
  EXPECT_THAT(Sent(), ElementsAre("0:99 28 00"));
  EXPECT_FALSE(t.Sounding(10, 35));
  Clear();
  // Note 49 is in class 4. Its note-on still goes out, with velocity 0, while LastVelocity keeps
  // the 100 from before the switch.
  t.DrumPartSwitch[4] = 0;  // cymbals off
  Play(0x99, 49, 100);
  EXPECT_THAT(Sent(), ElementsAre("0:99 31 00"));
  EXPECT_EQ(Ch(10).LastVelocity, 100);
  // Drum volume and the user kit's volume, halves to even.
  Clear();
  t.DrumNoteVolume[38] = 50;
  // A program above 127 is what brings UserKitVolume into play.
  Ch(10).ChannelProgram = 130;
  t.UserKitVolume[38] = 50;
  Play(0x99, 38, 101);  // 50.5 -> 50, then 25
  EXPECT_THAT(Sent(), ElementsAre("0:99 26 19"));
  // The style player owns channel 10.
  Clear();
  // Notes, programs and controllers of channel 10 must all be swallowed while the style runs.
  styleBarLines.running = true;
  Play(0x99, 38, 100);
  Play(0xC9, 1, 0);
  Play(0xB9, 7, 100);
  EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(DispatchTest, DrumPartClasses) {
  struct Case { int kit, part; };
  // The cases sit at the edges of the classes; 34 and 82 lie just outside the listed notes.
  for (auto [kit, part] : {Case{35, 0}, Case{40, 1}, Case{41, 2}, Case{50, 2}, Case{42, 3},
                           Case{59, 4}, Case{58, 5}, Case{68, 5}, Case{69, 6}, Case{81, 6},
                           Case{34, 7}, Case{82, 7}}) {
    EXPECT_EQ(DrumPartClass(kit), part) << kit;
  }
}

TEST_F(DispatchTest, ProgramChangesRemapLockAndBanks) {
  sounds.remapFrom = 5;
  // 130 - 127 gives user sound 3 on channel 1.
  sounds.remapTo = 130;
  Play(0xC0, 5, 0);
  EXPECT_THAT(sounds.userSounds, ElementsAre(std::pair{1, 3}));
  EXPECT_TRUE(Ch(1).ProgramRemapped);
  EXPECT_EQ(Ch(1).ChannelProgram, 130);
  EXPECT_THAT(Sent(), IsEmpty());  // no program byte past 127 leaves the router
  sounds.remapFrom = 7;
  sounds.remapTo = 9;
  // Bank 8 differs from the stored bank, so it is sent first. The fixed bank of channel 3 follows,
  // and the program of channel 2 comes last.
  sounds.remapBank = 8;
  Ch(3).BankMsbFixed = true;
  Ch(3).FixedBankMsb = 2;
  Play(0xC1, 7, 0);
  EXPECT_THAT(Sent(), ElementsAre("0:B1 00 08", "0:B2 00 02", "0:C1 09"));
  Clear();
  Ch(1).ProgramLock = true;
  Play(0xC0, 1, 0);
  // The program lock also refuses bank selects, so neither event sends anything.
  Play(0xB0, 0, 5);
  EXPECT_THAT(Sent(), IsEmpty());
  Settings().XlightDrm = true;
  // Kit 45 goes out as program 40 (28), after both bank bytes are set to 0.
  Play(0xC9, 45, 0);
  EXPECT_THAT(Sent(), ElementsAre("0:B9 00 00", "0:B9 20 00", "0:C9 28"));
}

TEST_F(DispatchTest, ControllersVolumeLocksAndSelection) {
  Ch(1).ChannelVolumePercent = 50;
  // 100 * 0.5 * 0.5 gives 25 (19), while the channel keeps the unscaled 100.
  Song().MasterMidiVolume = 50;
  Play(0xB0, 7, 100);
  EXPECT_EQ(Ch(1).ChannelVolume, 100);
  Ch(2).PanLock = true;
  Play(0xB1, 10, 10);
  Play(0xB1, 74, 20);
  Settings().mfxDelay = false;
  Play(0xB1, 85, 30);
  Settings().SelMidiCTRL = true;
  Play(0xB1, 2, 40);   // unknown: not sent while only known controllers go
  Play(0xB1, 64, 127);
  EXPECT_THAT(Sent(), ElementsAre("0:B0 07 19", "0:B1 4A 14", "0:B1 40 7F"));
  // The locked pan keeps its former value, whereas controller 85 is stored although it was not
  // sent.
  EXPECT_EQ(Ch(2).ChannelPan, 64);
  EXPECT_EQ(Ch(2).Cutoff, 20);
  EXPECT_EQ(Ch(2).Controller85, 30);
  // Channel 10's reverb stays out while the synth plays with a drum effect mode.
  Clear();
  Settings().SoundFonts = true;
  // Brings the values derived from SoundFonts up to date; the expected prefix changes with them.
  DeriveRoutingSettings();
  Play(0xB9, 91, 60);
  Play(0xB8, 91, 60);
  EXPECT_THAT(Sent(), ElementsAre("S3:B8 5B 3C"));
  EXPECT_EQ(Ch(10).ReverbSend, 60);
}

TEST_F(DispatchTest, LightEventAndUnsentStatuses) {
  RunFlags().MidiRecordingOn = true;
  Play(0xE0, 0, 64);
  // Any value other than 0 holds pitch bends back, so only the first bend is sent.
  Settings().LightEvent = -1;
  Play(0xE0, 0, 65);
  Play(0xA0, 60, 10);  // aftertouch: never sent, recorded
  EXPECT_THAT(Sent(), ElementsAre("0:E0 00 40"));
  // The bend that was held back leaves no record; the two are the sent bend and the aftertouch.
  ASSERT_EQ(recorder.events.size(), 2u);
  EXPECT_EQ(recorder.events[1].bytes, (Bytes{0xA0, 60, 10}));
}

TEST_F(DispatchTest, RhythmSysExMakesASecondDrumChannelThatIsNeverTransposed) {
  Settings().ignorereset = true;
  Play(0xF0, 0, 0, std::string("\xF0\x41\x10\x42\x12\x40\x00\x7F\x00\x41\xF7", 11));  // a reset
  EXPECT_THAT(Sent(), IsEmpty());
  Play(0xF0, 0, 0, std::string("\xF0\x41\x10\x42\x12\x40\x1A\x15\x02\x0F\xF7", 11));
  EXPECT_EQ(Song().SecondDrumChannel, 11);
  Clear();
  Song().Transpose = 5;
  Ch(11).KeyShift = 2;
  // Status 9A is channel 11: 36 + 2 gives 38 (26) without the transposition, while channel 1 plays
  // 60 + 5 = 65 (41).
  Play(0x9A, 36, 100);
  Play(0x90, 60, 100);
  EXPECT_THAT(Sent(), ElementsAre("0:9A 26 64", "0:90 41 64"));
}

TEST_F(DispatchTest, TempoEventsApplyTheMapUpToTheLastPlayableEntry) {
  SongModel& m = Song();
  m.Ppqn = 480;
  // Every entry gets its own tempo, so the final SongBpm shows which one was applied last.
  for (int i = 0; i < kTempoEntries; ++i) m.TempoBpm[i] = 60 + i * 0.01;
  // More events than playable entries: the surplus must neither move the index nor change the
  // tempo.
  for (int i = 0; i < 2100; ++i) Play(0xFF, 0x51, 0);
  EXPECT_EQ(m.TempoIndex, kTempoPlayable);
  EXPECT_DOUBLE_EQ(m.SongBpm, 60 + 2047 * 0.01);
  EXPECT_DOUBLE_EQ(m.UnitsPerMs, m.SongBpm * 480 / 60000.0);
}

TEST_F(DispatchTest, TimeSignatureEvents) {
  SongModel& m = Song();
  // Two beats do not fill the bar, so this signature counts none; the next one arrives on beat 3
  // of 3 and does.
  m.BeatInBar = 2;
  Play(0xFF, 0x58, 0, "3/4");
  EXPECT_EQ(m.BarCount, 0);
  EXPECT_EQ(m.BeatsPerBar, 3);
  EXPECT_EQ(m.BeatInBar, 0);
  m.BeatInBar = 3;
  Play(0xFF, 0x58, 0, "6/8");
  EXPECT_EQ(m.BarCount, 1);
  EXPECT_EQ(m.BeatDenominator, 8);
  Play(0xFF, 0x58, 0, "0/8");
  EXPECT_EQ(m.BeatsPerBar, 4);
  EXPECT_EQ(m.BeatDenominator, 4);
  Play(0xFF, 0x58, 0, "300/4");  // a number past a byte drops the event
  EXPECT_EQ(m.BeatsPerBar, 4);
}

}  // namespace
}  // namespace tb::testing
