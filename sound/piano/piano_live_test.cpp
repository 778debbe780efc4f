/*
 * Plays messages into the MIDI input callback and checks what reaches the synth with the piano
 * panel shown. The input reads its part settings from the UI state, so a test that edits the COMBI
 * calls Share before it plays. Program changes are tested through their whole path, from the input
 * over Qt's event loop to the tick.
 */
#include "sound/piano/piano_live.h"

#include <gmock/gmock.h>

#include <QCoreApplication>

#include "midi/midi_events.h"
#include "midi/midi_input.h"
#include "midi/midi_test_fakes.h"
#include "sound/piano/combi.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;

class PianoLiveTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    OpenAllPorts();  // the synth engine on: direct messages reach it unchanged
    for (Combi& c : CombiBank()) ResetCombiLayout(c, 1);
    ResetCombi(1);
    Ui().PianoPanelShown = true;
  }
  // The UI state outlives the test, and a panel still marked as shown would send later tests'
  // input through the piano parts.
  void TearDown() override {
    Ui().PianoPanelShown = false;
    MidiEngineTest::TearDown();
  }
  void Share() {
    for (int p = 0; p < kCombiParts; ++p) Ui().PianoParts[p] = PianoPartInput(CurrentCombi(), p);
    Ui().PianoInputChannel = CurrentCombi().MidiInChannel;
  }
  void Key(uint8_t status, uint8_t note, uint8_t velocity) {
    // The message is packed as in a short MIDI message, status in the lowest byte: 0x90, 48, 100
    // becomes 0x643090.
    MidiInCallback(0, 0, 0, status | note << 8 | velocity << 16, 0);
  }
};

TEST_F(PianoLiveTest, ALiveNoteReachesTheSynthOnTheLayeredSplitAndTransposedChannels) {
  Combi& c = CurrentCombi();
  c.KeyTo[0] = 59;  // the left hand, an octave down
  c.Transpose[0] = 52;
  for (int p : {1, 2}) {  // two layered parts on the right
    c.Muted[p] = false;
    c.KeyFrom[p] = 60;
  }
  c.Channel[2] = 5;
  c.Transpose[2] = 76;
  c.VelFrom[2] = 64;  // sounds only when played hard
  Share();
  ports->Clear();
  Key(0x90, 48, 100);
  Key(0x90, 60, 100);
  Key(0x90, 62, 40);
  Key(0x90, 62, 0);  // a release passes the velocity range
  // Key 48 falls to part 0, 12 semitones down to 36 (24 hex). Key 60 sounds on both right-hand
  // parts, as 60 on channel 2 and as 72 on channel 5. Velocity 40 is below part 2's limit of 64,
  // so that part stays out, yet it still gets the release; otherwise a hard-played note could
  // hang.
  EXPECT_THAT(Sent(), ElementsAre("S128:90 24 64", "S128:91 3C 64", "S128:94 48 64", "S128:91 3E 28",
                                  "S128:91 3E 00", "S128:94 4A 00"));
}

TEST_F(PianoLiveTest, InputChannelFilterAndHeldTransposition) {
  struct Case { int inChannel, status, note, transpose; std::vector<std::string> want; };
  // Input channel 3 hears status 0x92 and ignores 0x93, and 0 hears all channels. Transposed notes
  // are held at the ends of the range: 20 - 24 gives 0 and 120 + 12 gives 127.
  for (const Case& k : {Case{3, 0x93, 60, 64, {}}, Case{3, 0x92, 60, 64, {"S128:90 3C 64"}},
                        Case{0, 0x9B, 20, 40, {"S128:90 00 64"}}, Case{0, 0x90, 120, 76, {"S128:90 7F 64"}}}) {
    CurrentCombi().MidiInChannel = static_cast<uint8_t>(k.inChannel);
    CurrentCombi().Transpose[0] = static_cast<uint8_t>(k.transpose);
    Share();
    ports->Clear();
    Key(static_cast<uint8_t>(k.status), static_cast<uint8_t>(k.note), 100);
    EXPECT_EQ(Sent(), k.want) << k.inChannel << " " << k.note;
  }
}

TEST_F(PianoLiveTest, OnlyTheLastProgramChangeOfATickChangesTheCombi) {
  SetCombiName(CombiBank()[9], "Nine");
  ListenForPianoRequests();
  Key(0xC0, 4, 0);
  Key(0xC0, 9, 0);
  // Lets queued signals arrive, so that both program changes are noted before the tick takes the
  // last one.
  QCoreApplication::processEvents();
  TakePendingCombiChange();
  EXPECT_EQ(CurrentCombiNumber(), 9);
  EXPECT_EQ(CurrentCombi().Name.substr(0, 4), "Nine");
  // The edit is in the current COMBI and not in the bank, so loading slot 9 again would wipe it
  // out and fail the last check.
  SetCombiName(CurrentCombi(), "Edited");
  TakePendingCombiChange();  // nothing new: the edit stays
  EXPECT_EQ(CurrentCombi().Name.substr(0, 6), "Edited");
}

TEST_F(PianoLiveTest, HidingSendsAllNotesOffOnEveryChannel) {
  ports->Clear();
  PianoHide();
  std::vector<std::string> want;
  for (int ch = 0; ch < 16; ++ch) {
    char b[20];
    // 7B is controller 123, all notes off; the full comparison also fixes the order and allows no
    // other message.
    std::snprintf(b, sizeof b, "S128:%02X 7B 00", 0xB0 + ch);
    want.push_back(b);
  }
  EXPECT_EQ(Sent(), want);
}

}  // namespace
}  // namespace tb::testing
