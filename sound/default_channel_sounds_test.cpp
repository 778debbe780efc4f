/*
 * Checks which MIDI messages a cover style sends, which channel state it leaves, when the
 * automatic multi-effect is applied and what the mixer strips are labelled. The fixture builds on
 * the MIDI engine's test fakes, whose record of sent messages is compared as text. The label test
 * listens to the raised event and gathers one refresh in a map by strip. It changes the settings
 * step by step, so its later parts rest on what the earlier ones left set.
 */
#include "sound/default_channel_sounds.h"

#include <gtest/gtest.h>

#include <QObject>

#include <map>

#include "audio/audio_output_names.h"
#include "audio/audio_song_state.h"
#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "midi/midi_test_fakes.h"
#include "midi/output_router.h"

namespace tb::testing {
namespace {

class DefaultSoundsTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    UsePorts();
  }
  // A sent message reads like "0:C0 04", so character 2 is the first hex digit of the status; a C
  // there is a program change. Cutting two characters drops the port.
  std::vector<std::string> ProgramChanges() const {
    std::vector<std::string> out;
    for (const std::string& m : Sent())
      if (m[2] == 'C') out.push_back(m.substr(2));
    return out;
  }
};

TEST_F(DefaultSoundsTest, ACoverStyleLocksEveryChannelOnItsProgramsAndKeepsTheBanks) {
  // Set beforehand to show that a style leaves the bank alone.
  Channels().ChannelState[3].BankMsb = 8;
  SendDefaultChannelSounds(8);  // Live band
  // The style's ten-and-six programs in hex: 34 on channel 2 is 22, 87 on channel 4 is 57.
  const std::vector<std::string> expected = {"C0 04", "C1 22", "C2 04", "C3 57", "C4 02", "C5 07",
                                             "C6 32", "C7 33", "C8 59", "C9 08", "CA 05", "CB 00",
                                             "CC 1A", "CD 1E", "CE 1B", "CF 1D"};
  EXPECT_EQ(ProgramChanges(), expected);
  EXPECT_EQ(Sent().size(), 16u);  // no bank selects
  for (int c = 1; c <= 16; ++c) EXPECT_TRUE(Channels().ChannelState[c].ProgramLock) << c;
  EXPECT_EQ(Channels().ChannelState[10].ChannelProgram, 8);
  EXPECT_EQ(Channels().ChannelState[3].BankMsb, 8);
}

TEST_F(DefaultSoundsTest, TheNormalStyleSendsTheSongsProgramsUpToThePosition) {
  // All locks start on, so the check below shows that style 0 clears them.
  for (int c = 1; c <= 16; ++c) Channels().ChannelState[c].ProgramLock = true;
  // The note at 100 is passed over. The change at 600 is the first event past position 500, and
  // the one at 700 comes after the scan has ended.
  SetEvents({Ev(0, 0xC0, 5), Ev(0, 0xCF, 7), Ev(100, 0x90, 60, 90), Ev(600, 0xC1, 9), Ev(700, 0xC2, 11)});
  Song().SongPosition = 500;
  SendDefaultChannelSounds(0);
  // The first program change beyond the position goes too; the one after it does not.
  EXPECT_EQ(ProgramChanges(), (std::vector<std::string>{"C0 05", "CF 07", "C1 09"}));
  EXPECT_EQ(Channels().ChannelState[16].ChannelProgram, 7);
  EXPECT_EQ(Channels().ChannelState[2].ChannelProgram, 9);
  for (int c = 1; c <= 16; ++c) EXPECT_FALSE(Channels().ChannelState[c].ProgramLock) << c;
  Clear();
  SendDefaultChannelSounds(11);  // no such style: nothing sent, no lock changed
  EXPECT_TRUE(Sent().empty());
  EXPECT_FALSE(Channels().ChannelState[1].ProgramLock);
}

TEST_F(DefaultSoundsTest, TheAutomaticMultiEffectFollowsTheSoundWhereItApplies) {
  // The first case meets all the conditions. Each of the others breaks one: channel 10, synth off,
  // or the automatic option off.
  struct Case { int channel; bool synth, automatic; size_t applied; };
  for (const Case c : {Case{1, true, true, 1}, Case{10, true, true, 0}, Case{1, false, true, 0},
                       Case{1, true, false, 0}}) {
    // The fake adds up its calls, so each case starts from an empty list.
    sounds.mfx.clear();
    Settings().SoundFonts = c.synth;
    Settings().mfxAuto = c.automatic;
    Channels().ChannelState[c.channel].ChannelProgram = 16;
    ApplyChannelSound(c.channel);
    EXPECT_EQ(sounds.mfx.size(), c.applied) << c.channel << c.synth << c.automatic;
  }
}

// The strips' labels as RefreshDeviceOutLabels shows them: strip -> "caption|tip".
std::map<int, std::string> ShownDeviceLabels() {
  std::map<int, std::string> shown;
  // The connection ends when context is destroyed on return. It is declared after the map, so it
  // goes first and no later event can reach a dead map.
  QObject context;
  QObject::connect(&midi::Events(), &midi::MidiEvents::DeviceOutLabelShown, &context,
                   [&](int strip, const std::string& caption, const std::string& tip) {
                     shown[strip] = caption + "|" + tip;
                   });
  RefreshDeviceOutLabels();
  return shown;
}

TEST_F(DefaultSoundsTest, TheOutputLabelsNameWhereEachStripSounds) {
  ListMidiOutDevices();
  // Port 2 is listed as entry 3, and the caption is the first 7 characters of "3: Null MIDI 2".
  Channels().ChannelState[3].OutputPort = 2;
  auto labels = ShownDeviceLabels();
  ASSERT_EQ(labels.size(), 16u);
  EXPECT_EQ(labels[3], "3: Null|Midi out device 3: Null MIDI 2");
  // A strip without a port of its own shows "-" though others have one.
  EXPECT_EQ(labels[1], "-|Midi out device : Default Midi Out Port");

  struct Case { bool synth, midiToo, vsti; const char* label; };
  // The second case has the synth and the instrument on together: the synth's label wins.
  for (const Case c : {Case{true, true, false, "TSE+MIDI|'Tamboro Vivod Engine' + Midi Out"},
                       Case{true, false, true, "TSE|Midi out device 'Tamboro Vivod Engine' on Default Audio Device"},
                       Case{false, false, true, "VSTi|VSTi /plugins/piano.dll"}}) {
    Settings().SoundFonts = c.synth;
    Settings().midiTse = c.midiToo;
    Settings().vstiout = c.vsti;
    Settings().vstiDLL = "/plugins/piano.dll";
    labels = ShownDeviceLabels();
    EXPECT_EQ(labels.size(), 16u);
    EXPECT_EQ(labels[16], c.label);
  }

  // A multitrack song names each track's audio output, with its ASIO channels.
  AudioState().MultitrackLoaded = true;
  // Strip 5 reads track index 4. Its output 2 is shown as 3, which is also the index of the name
  // and of the ASIO channel, where 4 becomes 5-6.
  AudioOutputNames()[3] = "Speakers";
  MultitrackTrack()[4].TrackOutput = 2;
  Settings().AsioDriver = true;
  Settings().Asout[3] = 4;
  labels = ShownDeviceLabels();
  EXPECT_EQ(labels[5], "OUT :3|Audio out device :Speakers(5-6)");
  EXPECT_EQ(labels[1].substr(0, 7), "OUT :1|");
  // Multitrack labels come before the others, so this must be off for the lock to be reached at
  // all.
  AudioState().MultitrackLoaded = false;

  // With the channel output lock on and neither the synth nor the instrument, nothing changes.
  Settings().SoundFonts = false;
  Settings().vstiout = false;
  Ui().CheckLock = true;
  EXPECT_TRUE(ShownDeviceLabels().empty());
}

}  // namespace
}  // namespace tb::testing
